/*
 * Plays 16-bit PCM buffers by summing them into one output stream. Each MixerVoice holds a zeroed
 * copy of its samples and a play cursor kept as a whole frame plus a 16-bit fraction. On each mix
 * call, AudioMixer has every playing voice add its next frames into a 32-bit sum, then clamps that
 * sum to 16 bits at the output's channels and rate.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cstring>

namespace platform {

MixerVoice::MixerVoice(const AudioFormat& format, std::uint32_t bytes, bool globalFocus)
    : format_(format), data_(bytes, 0), frames_(bytes / format.blockAlign), globalFocus_(globalFocus) {}

void MixerVoice::play(bool looping) {
    playing_ = true;
    looping_ = looping;
}

bool MixerVoice::setPosition(std::uint32_t bytes) {
    if (bytes >= size()) return false;
    // Rounds down: with blockAlign 4, byte 10 starts at frame 2.
    frame_ = bytes / format_.blockAlign;
    fraction_ = 0;
    return true;
}

std::int32_t MixerVoice::sample(std::uint32_t frame, std::uint16_t channel) const {
    const std::size_t at = (static_cast<std::size_t>(frame) * format_.channels + channel) * 2;
    // Little-endian; stereo frame 3, channel 1 starts at byte (3*2+1)*2 = 14.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8)));
}

void MixerVoice::mixInto(std::int32_t* acc, std::uint32_t frames, std::uint16_t outChannels, std::uint32_t outRate,
                         bool audible) {
    // Source frames per output frame in 16.16 fixed point: 22050 Hz into 44100 gives 32768, half a
    // frame, so the fraction alternates between 0 and 32768.
    const std::uint32_t step =
        static_cast<std::uint32_t>((static_cast<std::uint64_t>(format_.samplesPerSec) << 16) / outRate);
    const bool stereo = format_.channels == 2;
    for (std::uint32_t i = 0; i < frames && playing_; ++i) {
        if (audible) {
            std::int32_t left = sample(frame_, 0);
            std::int32_t right = stereo ? sample(frame_, 1) : left;
            if (fraction_ != 0) {
                // Between two frames: the straight line from this one to the next.
                std::uint32_t next = frame_ + 1;
                // Past the last frame, a looping voice blends toward frame 0 and a one-shot voice
                // toward its own last frame.
                if (next >= frames_) next = looping_ ? 0 : frame_;
                const std::int64_t f = fraction_;
                const std::int32_t nextLeft = sample(next, 0);
                const std::int32_t nextRight = stereo ? sample(next, 1) : nextLeft;
                // Example: 1000 toward 2000 at fraction 16384 gives 1250.
                left += static_cast<std::int32_t>((nextLeft - left) * f / 65536);
                right += static_cast<std::int32_t>((nextRight - right) * f / 65536);
            }
            if (outChannels == 1) {
                acc[i] += stereo ? (left + right) / 2 : left;
            } else {
                acc[2 * i] += left;
                acc[2 * i + 1] += right;
            }
        }
        // The cursor moves even while the voice is unheard, so once audible again it plays from
        // where it would have been.
        fraction_ += step;
        frame_ += fraction_ >> 16;
        fraction_ &= 0xFFFF;
        if (frame_ >= frames_) {
            if (looping_) {
                // addVoice refuses buffers shorter than one frame, so the voices it makes have at
                // least one frame here.
                frame_ %= frames_;
            } else {
                playing_ = false;
                frame_ = 0;
                fraction_ = 0;
            }
        }
    }
}

bool AudioMixer::playable(const AudioFormat& format) {
    return format.formatTag == kFormatPcm && format.bitsPerSample == 16 &&
           (format.channels == 1 || format.channels == 2) && format.blockAlign == format.channels * 2 &&
           format.samplesPerSec >= kLowestRate && format.samplesPerSec <= kHighestRate;
}

std::shared_ptr<MixerVoice> AudioMixer::addVoice(const AudioFormat& format, std::uint32_t bytes, bool globalFocus) {
    if (!playable(format) || bytes < format.blockAlign) return nullptr;
    auto voice = std::make_shared<MixerVoice>(format, bytes, globalFocus);
    voices_.push_back(voice);
    return voice;
}

void AudioMixer::removeVoice(const MixerVoice* voice) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [voice](const std::shared_ptr<MixerVoice>& v) { return v.get() == voice; }),
                  voices_.end());
}

bool AudioMixer::setOutput(std::uint16_t channels, std::uint32_t rate) {
    if ((channels != 1 && channels != 2) || rate < kLowestRate || rate > kHighestRate) return false;
    outChannels_ = channels;
    outRate_ = rate;
    return true;
}

void AudioMixer::mix(std::int16_t* out, std::uint32_t frames) {
    const std::size_t samples = static_cast<std::size_t>(frames) * outChannels_;
    // The 32-bit sums let overlapping voices exceed the 16-bit range until the clamp below.
    sum_.assign(samples, 0);
    for (const auto& voice : voices_) {
        if (!voice->playing()) continue;
        voice->mixInto(sum_.data(), frames, outChannels_, outRate_, foreground_ || voice->globalFocus());
    }
    for (std::size_t i = 0; i < samples; ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], -32768, 32767));
    }
}

}  // namespace platform
