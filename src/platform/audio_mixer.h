#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_system.h"

namespace platform {

// One buffer of 16-bit samples as the mixer plays it: a play cursor that
// advances at the buffer's own rate, once to the end or round and round.
class MixerVoice {
public:
    MixerVoice(const AudioFormat& format, std::uint32_t bytes, bool globalFocus);

    std::uint32_t size() const { return static_cast<std::uint32_t>(data_.size()); }
    std::uint8_t* data() { return data_.data(); }
    const AudioFormat& format() const { return format_; }

    void play(bool looping);
    void stop() { playing_ = false; }
    bool playing() const { return playing_; }
    bool looping() const { return looping_; }
    // False for a position at or behind the end; a position inside a frame
    // starts at that frame.
    bool setPosition(std::uint32_t bytes);
    std::uint32_t position() const { return frame_ * format_.blockAlign; }

    bool lost() const { return lost_; }
    void setLost(bool lost) { lost_ = lost; }
    bool globalFocus() const { return globalFocus_; }

    // Adds the next frames of this voice, converted to the output's channels
    // and rate, into acc, and moves the cursor past them. A voice that is not
    // audible moves on all the same.
    void mixInto(std::int32_t* acc, std::uint32_t frames, std::uint16_t outChannels, std::uint32_t outRate,
                 bool audible);

private:
    std::int32_t sample(std::uint32_t frame, std::uint16_t channel) const;

    AudioFormat format_;
    std::vector<std::uint8_t> data_;
    std::uint32_t frames_;
    std::uint32_t frame_ = 0;
    std::uint32_t fraction_ = 0;  // of the next frame, in 1/65536
    bool playing_ = false;
    bool looping_ = false;
    bool lost_ = false;
    bool globalFocus_;
};

// Mixes every playing voice into 16-bit output, clipping where the sum leaves
// the range. It knows no threads: whoever shares it with the output locks.
class AudioMixer {
public:
    static constexpr std::uint32_t kLowestRate = 8000;
    static constexpr std::uint32_t kHighestRate = 192000;

    // True for the formats a voice can have: 16-bit PCM, 1 or 2 channels,
    // kLowestRate to kHighestRate.
    static bool playable(const AudioFormat& format);

    // Null for a format that is not playable or fewer bytes than one frame.
    std::shared_ptr<MixerVoice> addVoice(const AudioFormat& format, std::uint32_t bytes, bool globalFocus);
    void removeVoice(const MixerVoice* voice);
    const std::vector<std::shared_ptr<MixerVoice>>& voices() const { return voices_; }

    // Output channels (1 or 2) and rate; false and unchanged otherwise.
    bool setOutput(std::uint16_t channels, std::uint32_t rate);
    void setForeground(bool foreground) { foreground_ = foreground; }

    // Fills frames of interleaved output and advances every playing voice.
    void mix(std::int16_t* out, std::uint32_t frames);

private:
    std::vector<std::shared_ptr<MixerVoice>> voices_;
    std::vector<std::int32_t> sum_;
    std::uint16_t outChannels_ = 1;
    std::uint32_t outRate_ = 44100;
    bool foreground_ = true;
};

}  // namespace platform
