#pragma once

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <vector>

#include "sound/pcm_queue.h"
#include "sound/sound_source.h"

class ArchiveStream;

// A sound record's Ogg Vorbis stream, kept compressed in memory and decoded
// into 16-bit PCM on demand: whole for an effect, about a second ahead for
// the music, from the beginning again when a looping source runs out.
class OggVorbisSound final : public SoundSource {
public:
    // No effect decodes to more than this; the rest of a longer one is cut.
    static constexpr std::uint32_t kMostDecodedSeconds = 60;
    // Decoding feeds the synchroniser this much at a time and puts at most
    // this many samples into one chunk.
    static constexpr std::int32_t kFeedBytes = 4096;
    static constexpr std::int32_t kChunkSamples = 4096;

    // head holds the first headBytes of the record at which stream stands;
    // the rest of the record is read behind them.
    OggVorbisSound(const std::uint8_t* head, std::int32_t headBytes, ArchiveStream& stream);
    // The whole record at once.
    explicit OggVorbisSound(std::vector<std::uint8_t> record);
    ~OggVorbisSound() override;
    OggVorbisSound(const OggVorbisSound&) = delete;
    OggVorbisSound& operator=(const OggVorbisSound&) = delete;

    std::int32_t lengthMs() const override { return lengthMs_; }
    void copyFormat(platform::AudioFormat* out) const override;
    std::int32_t decodedBytes() override;
    std::int32_t read(std::uint8_t* destination, std::int32_t length) override;
    std::int32_t prefetch(std::uint32_t minimum, bool loop) override;
    std::int32_t readAvailable(std::uint8_t* destination, std::int32_t length) override;
    bool rewind(std::int32_t ms) override;

    // The float-to-sample conversion of the decoder.
    static std::int16_t toSample(float s);
    // The "Length: " comment's number as atoi reads it, saturated to 32 bits.
    static std::int32_t parseLength(const char* text);

private:
    void start();
    bool openStream();
    void decode(std::int32_t limit);
    void decodeAll();
    std::int32_t feed(std::int32_t n);
    void closeStream();
    void clearDecoder();
    bool restartFromBeginning();
    std::int32_t lengthFromComments() const;
    void appendFrames(float** pcm, std::int32_t frames, std::int32_t channels);

    ogg_sync_state syncState_{};
    ogg_stream_state streamState_{};
    ogg_page page_{};
    ogg_packet packet_{};
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dspState_{};
    vorbis_block block_{};
    bool synthesis_ = false;  // dspState_ and block_ are set up
    PcmQueue pcm_;
    platform::AudioFormat format_;
    std::int32_t lengthMs_ = kDefaultLengthMs;
    std::int32_t consumed_ = 0;
    std::vector<std::uint8_t> data_;
    std::size_t cursor_ = 0;
};
