/*
 * Holds a sound record's Ogg Vorbis bytes in data_ and turns them into interleaved little-endian
 * 16-bit PCM in pcm_. feed hands data_ to the libogg synchroniser a slice at a time from cursor_.
 * openStream reads the three Vorbis headers and checks the format; decode turns pages into packets
 * and packets into samples; the read calls drain pcm_. openStream must succeed before decode does
 * anything, since it sets synthesis_ and format_. decodeAll decodes a whole effect once and then
 * frees the compressed data, while prefetch and rewind keep it and go back to byte 0 through
 * restartFromBeginning.
 */
#include "sound/ogg_vorbis_sound.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "archive/archive_stream.h"
#include "platform/audio_mixer.h"

OggVorbisSound::OggVorbisSound(const std::uint8_t* head, std::int32_t headBytes, ArchiveStream& stream) {
    // The buffer is at least headBytes long even when the stream reports less, so the memcpy stays
    // in bounds; bytes the read below does not reach stay zero.
    const std::int32_t size = std::max(stream.size(), headBytes);
    data_.assign(static_cast<std::size_t>(size), 0);
    std::memcpy(data_.data(), head, static_cast<std::size_t>(headBytes));
    // A record that ends early decodes as far as it goes.
    (void)stream.readExact(data_.data() + headBytes, static_cast<std::uint32_t>(size - headBytes));
    start();
}

OggVorbisSound::OggVorbisSound(std::vector<std::uint8_t> record) : data_(std::move(record)) { start(); }

void OggVorbisSound::start() {
    ogg_sync_init(&syncState_);
    openStream();
}

// closeStream clears the decoder and data_ but not the synchroniser, which is cleared last.
OggVorbisSound::~OggVorbisSound() {
    closeStream();
    ogg_sync_clear(&syncState_);
}

void OggVorbisSound::copyFormat(platform::AudioFormat* out) const {
    if (out != nullptr) *out = format_;
}

std::int32_t OggVorbisSound::feed(std::int32_t n) {
    if (n <= 0) return 0;
    const auto left = static_cast<std::int32_t>(data_.size() - cursor_);
    const std::int32_t k = std::min(n, left);
    // Room for n bytes is asked for even when fewer remain, but only k are marked written, so a
    // feed at the end of data_ adds nothing and returns 0.
    char* space = ogg_sync_buffer(&syncState_, n);
    if (space == nullptr) return 0;
    if (k > 0) std::memcpy(space, data_.data() + cursor_, static_cast<std::size_t>(k));
    cursor_ += static_cast<std::size_t>(k);
    consumed_ += k;
    ogg_sync_wrote(&syncState_, k);
    return k;
}

std::int32_t OggVorbisSound::parseLength(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    std::int64_t value = 0;
    while (*text >= '0' && *text <= '9') {
        // The value is capped at INT32_MAX + 1 so that INT32_MIN survives negation: "-2147483648"
        // gives INT32_MIN, "99999999999" stops at 2147483648 and is clamped to 2147483647, and
        // "12s" gives 12.
        value = std::min<std::int64_t>(value * 10 + (*text++ - '0'), std::int64_t{INT32_MAX} + 1);
    }
    if (negative) value = -value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::int32_t OggVorbisSound::lengthFromComments() const {
    static constexpr char kKey[] = "Length: ";
    for (int i = 0; i < comment_.comments; ++i) {
        const char* text = comment_.user_comments[i];
        // A comment shorter than the key is skipped before strncmp; the first match wins, and with
        // none the length stays the default.
        if (text == nullptr || comment_.comment_lengths[i] < 8) continue;
        if (std::strncmp(text, kKey, 8) == 0) return parseLength(text + 8);
    }
    return kDefaultLengthMs;
}

bool OggVorbisSound::openStream() {
    // The first page must come out of the first kFeedBytes, and its first packet must be the
    // identification header.
    feed(kFeedBytes);
    if (ogg_sync_pageout(&syncState_, &page_) != 1) return false;
    ogg_stream_init(&streamState_, ogg_page_serialno(&page_));
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
    if (ogg_stream_pagein(&streamState_, &page_) < 0) return false;
    if (ogg_stream_packetout(&streamState_, &packet_) != 1) return false;
    if (vorbis_synthesis_headerin(&info_, &comment_, &packet_) < 0) return false;
    // The comment and setup headers may span later pages, so pages and packets are taken until two
    // more headers are in, feeding more only when no whole page is left; a negative pageout result
    // marks skipped bytes and is passed over.
    int headers = 0;
    while (headers < 2) {
        int result = 0;
        while (headers < 2 && (result = ogg_sync_pageout(&syncState_, &page_)) != 0) {
            if (result != 1) continue;
            ogg_stream_pagein(&streamState_, &page_);
            while (headers < 2) {
                const int got = ogg_stream_packetout(&streamState_, &packet_);
                if (got == 0) break;
                if (got < 0) return false;
                // A damaged comment or setup header would leave the decoder
                // half set up: such a sound stays silent.
                if (vorbis_synthesis_headerin(&info_, &comment_, &packet_) < 0) return false;
                headers += 1;
            }
        }
        if (feed(kFeedBytes) == 0 && headers < 2) return false;
    }
    // A rate or channel count outside what the mixer plays would only size
    // buffers by a hostile number.
    const platform::AudioFormat format =
        platform::pcm16Format(static_cast<std::uint16_t>(std::clamp(info_.channels, 0, 0xFFFF)),
                              static_cast<std::uint32_t>(std::max(info_.rate, 0L)));
    // Only mono or stereo that the mixer accepts goes on; format_ keeps its old value when this
    // fails.
    if (info_.channels < 1 || info_.channels > 2 || !platform::AudioMixer::playable(format)) return false;
    // synthesis_ is still false here, so clearDecoder would not clear dspState_; a failed init is
    // cleared on the spot.
    if (vorbis_synthesis_init(&dspState_, &info_) != 0) {
        vorbis_dsp_clear(&dspState_);
        return false;
    }
    vorbis_block_init(&dspState_, &block_);
    synthesis_ = true;
    format_ = format;
    lengthMs_ = lengthFromComments();
    return true;
}

// Truncation toward zero maps 0.5 to 16383 and -1.0 to -32767; only values past the range
// saturate, and NaN, which fails the self-comparison, becomes silence.
std::int16_t OggVorbisSound::toSample(float s) {
    const float scaled = s * 32767.0f;
    if (!(scaled == scaled)) return 0;  // not a number
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    return static_cast<std::int16_t>(scaled);
}

void OggVorbisSound::appendFrames(float** pcm, std::int32_t frames, std::int32_t channels) {
    // Frames are interleaved and stored low byte first: two stereo frames give L0 R0 L1 R1, eight
    // bytes.
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) * 2);
    std::size_t at = 0;
    for (std::int32_t i = 0; i < frames; ++i) {
        for (std::int32_t c = 0; c < channels; ++c) {
            const auto v = static_cast<std::uint16_t>(toSample(pcm[c][i]));
            chunk[at++] = static_cast<std::uint8_t>(v & 0xFF);
            chunk[at++] = static_cast<std::uint8_t>(v >> 8);
        }
    }
    pcm_.append(std::move(chunk));
}

void OggVorbisSound::decode(std::int32_t limit) {
    const std::int32_t channels = format_.channels;
    if (channels == 0 || !synthesis_) return;
    // For stereo a chunk holds at most 2048 frames, 8192 bytes.
    const std::int32_t maxFrames = kChunkSamples / channels;
    bool ended = false;
    int dryFeeds = 0;
    while (!ended) {
        int result = 0;
        while ((result = ogg_sync_pageout(&syncState_, &page_)) != 0) {
            if (result < 0) continue;
            ogg_stream_pagein(&streamState_, &page_);
            int got = 0;
            while ((got = ogg_stream_packetout(&streamState_, &packet_)) != 0) {
                if (got < 0) continue;
                if (vorbis_synthesis(&block_, &packet_) == 0) vorbis_synthesis_blockin(&dspState_, &block_);
                float** pcm = nullptr;
                int k = 0;
                while ((k = vorbis_synthesis_pcmout(&dspState_, &pcm)) > 0) {
                    const std::int32_t frames = std::min(k, maxFrames);
                    appendFrames(pcm, frames, channels);
                    vorbis_synthesis_read(&dspState_, frames);
                }
            }
            // The end-of-stream page stops decoding even when data_ holds more, such as a chained
            // stream that decodeAll opens next.
            if (ogg_page_eos(&page_)) {
                ended = true;
                break;
            }
        }
        // Without an end page, decoding stops at the second feed that finds no data; the count is
        // never reset.
        if (!ended && feed(kFeedBytes) == 0 && ++dryFeeds == 2) ended = true;
        // A limit of 0 means none; it is checked only after a full pass, so the queue can pass it
        // by what one feed decodes.
        if (limit != 0 && pcm_.count() >= limit) return;
    }
}

void OggVorbisSound::decodeAll() {
    // For 16-bit mono at 44100 Hz, 88200 bytes per second, cap is 5292000 bytes.
    const auto cap = static_cast<std::int32_t>(kMostDecodedSeconds * format_.avgBytesPerSec);
    const platform::AudioFormat first = format_;
    for (;;) {
        decode(cap);
        // closeStream empties data_, so a following stream opens only from bytes the synchroniser
        // still holds.
        closeStream();
        if (pcm_.count() >= cap || !openStream()) break;
        // A chained stream joins only when its samples have the same layout.
        if (std::memcmp(&format_, &first, sizeof first) != 0) break;
    }
    // A chained stream of another layout has already overwritten format_ in openStream, so the
    // first format is put back.
    format_ = first;
    pcm_.keepFirst(cap);
    ogg_sync_clear(&syncState_);
    ogg_sync_init(&syncState_);
}

std::int32_t OggVorbisSound::decodedBytes() {
    if (pcm_.count() == 0) decodeAll();
    return pcm_.count();
}

std::int32_t OggVorbisSound::read(std::uint8_t* destination, std::int32_t length) {
    if (destination == nullptr || length == 0) return 0;
    return pcm_.take(destination, length);
}

std::int32_t OggVorbisSound::readAvailable(std::uint8_t* destination, std::int32_t length) {
    return pcm_.take(destination, length);
}

std::int32_t OggVorbisSound::prefetch(std::uint32_t minimum, bool loop) {
    const auto limit = static_cast<std::int32_t>(std::min<std::uint32_t>(minimum, INT32_MAX));
    // minimum is clamped to fit decode's signed limit; decoding runs only when fewer bytes wait.
    if (minimum > static_cast<std::uint32_t>(pcm_.count())) decode(limit);
    if (pcm_.count() == 0 && loop) {
        restartFromBeginning();
        decode(limit);
    }
    return pcm_.count();
}

// Waiting bytes are dropped so nothing from the old position is read after the rewind; false when
// reopening fails.
bool OggVorbisSound::rewind(std::int32_t) {
    pcm_.clear();
    return restartFromBeginning();
}

void OggVorbisSound::clearDecoder() {
    // The block is cleared before the dsp state it belongs to, and only when openStream got that
    // far.
    ogg_stream_clear(&streamState_);
    if (synthesis_) {
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dspState_);
        synthesis_ = false;
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
}

bool OggVorbisSound::restartFromBeginning() {
    clearDecoder();
    // Dropping buffered bytes makes the reopened stream start at the first page of data_.
    ogg_sync_reset(&syncState_);
    cursor_ = 0;
    consumed_ = 0;
    return openStream();
}

void OggVorbisSound::closeStream() {
    clearDecoder();
    data_.clear();
    data_.shrink_to_fit();
    cursor_ = 0;
}
