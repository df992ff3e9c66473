/*
 * Turns float samples into Ogg Vorbis bytes in memory and reads such bytes back into floats.
 * Encoding drives libvorbis in VBR mode: three header packets are flushed onto their own pages,
 * then the samples go in as chunks of frames, and every finished packet is paged by libogg and
 * appended to the output vector until the end-of-stream page appears. Decoding hands vorbisfile a
 * MemoryFile cursor over the byte vector through the read, seek and tell callbacks, then copies
 * the stream's comments and the first channel of every decoded block.
 */
#include "ogg_codec.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace datatools {
namespace {

constexpr const char* kProducerComment = "Producer: shooter data generator";

// A page is stored as its header bytes followed by its body bytes, which is its layout in an Ogg
// file.
void appendPage(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Read cursor over a byte vector for vorbisfile; data must outlive the OggVorbis_File that reads
// through it, and pos stays within 0..size.
struct MemoryFile {
    const Bytes* data;
    std::size_t pos;
};

// fread-style: copies at most size*count bytes from the cursor and returns whole items read, so 0
// signals the end of the data; a zero item size returns 0.
size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    const std::size_t wanted = size * count;
    const std::size_t left = file->data->size() - file->pos;
    const std::size_t n = std::min(wanted, left);
    std::memcpy(out, file->data->data() + file->pos, n);
    file->pos += n;
    return size ? n / size : 0;
}

// fseek-style: SEEK_SET counts from 0, SEEK_CUR from pos and SEEK_END from the size; a target
// outside 0..size returns -1 and leaves pos unchanged.
int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->pos);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(file->data->size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(file->data->size())) return -1;
    file->pos = static_cast<std::size_t>(target);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

}  // namespace

// Milliseconds rounded down at kSampleRate: 44100 samples give "Length: 1000\n", 22050 give
// "Length: 500\n".
std::string lengthComment(std::size_t sampleCount) {
    return "Length: " + std::to_string(sampleCount * 1000 / kSampleRate) + "\n";
}

// The default settings are one channel, so samples.size() here is the frame count passed to
// lengthComment.
Bytes encodeOgg(const std::vector<float>& samples, std::uint32_t serial) {
    OggSettings settings;
    settings.comments = {lengthComment(samples.size()), kProducerComment};
    return encodeOgg(samples, serial, settings);
}

Bytes encodeOgg(const std::vector<float>& samples, std::uint32_t serial, const OggSettings& settings) {
    const int channels = settings.channels;
    // Rejects an empty sound and any sample count that does not split into whole frames, e.g. 5
    // samples for 2 channels.
    if (samples.empty() || channels < 1 || samples.size() % static_cast<std::size_t>(channels) != 0)
        throw std::runtime_error("a sound needs whole frames of samples");
    vorbis_info info;
    vorbis_info_init(&info);
    // 0.3 is libvorbis's VBR quality on its -0.1..1 scale; a nonzero result means the channel and
    // rate pair was refused.
    if (vorbis_encode_init_vbr(&info, channels, settings.rate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("Vorbis encoder refused its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const std::string& text : settings.comments) vorbis_comment_add(&comment, text.c_str());

    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(serial));

    Bytes out;
    ogg_packet header, headerComment, headerCode;
    // The three Vorbis header packets (identification, comments, codebooks) must precede all
    // audio.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    constexpr std::size_t kChunk = 4096;
    const auto frames = samples.size() / static_cast<std::size_t>(channels);
    std::size_t pos = 0;
    bool finished = false;
    while (!finished) {
        // Frames are fed in chunks of at most 4096; e.g. 10000 frames go in as 4096, 4096 and
        // 1808, and the fourth pass sees n == 0.
        const std::size_t n = std::min(kChunk, frames - pos);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            if (channels == 1) {
                // With one channel, samples are already in the planar layout libvorbis wants, so
                // one copy suffices.
                std::memcpy(buffer[0], samples.data() + pos, n * sizeof(float));
            } else {
                // Deinterleaves: frame i, channel c lives at (pos+i)*channels+c, e.g. the right
                // channel of stereo frame 2 is sample 5.
                for (std::size_t i = 0; i < n; ++i)
                    for (int c = 0; c < channels; ++c)
                        buffer[c][i] = samples[(pos + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            pos += n;
        } else {
            // Writing zero frames tells libvorbis the input has ended, so the following blocks
            // finish the stream and mark its last packet end-of-stream.
            vorbis_analysis_wrote(&dsp, 0);
        }
        // Each full block is analysed and passed through the bitrate manager, which may hold
        // packets back; every packet it releases is paged out at once.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    // The page carrying the end-of-stream packet ends the outer loop after this
                    // pass.
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // If the end of input produced no end-of-stream page through pageout, the remaining
        // buffered packets are flushed so none are lost.
        if (n == 0 && !finished) {
            while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);
            finished = true;
        }
    }
    // Teardown runs in the reverse order of setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

DecodedOgg decodeOgg(const Bytes& data) {
    MemoryFile file{&data, 0};
    // The close callback is null because the MemoryFile lives on this stack frame and owns
    // nothing.
    ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0)
        throw std::runtime_error("not a readable Ogg Vorbis stream");
    DecodedOgg result;
    // -1 asks vorbisfile for the current logical stream's info and comments.
    const vorbis_info* info = ov_info(&vf, -1);
    result.channels = info->channels;
    result.rate = info->rate;
    const vorbis_comment* comment = ov_comment(&vf, -1);
    for (int i = 0; i < comment->comments; ++i)
        result.comments.emplace_back(comment->user_comments[i], static_cast<std::size_t>(comment->comment_lengths[i]));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // n is the number of frames decoded into pcm, one array per channel; 0 means the end of
        // the stream and a negative value a read error.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            ov_clear(&vf);
            throw std::runtime_error("Ogg Vorbis audio data is damaged");
        }
        // Only channel 0 is kept, so for a stereo stream the other channel is dropped.
        result.samples.insert(result.samples.end(), pcm[0], pcm[0] + n);
    }
    // Since one sample is kept per frame, the frame count equals the kept sample count.
    result.sampleFrames = static_cast<std::int64_t>(result.samples.size());
    ov_clear(&vf);
    return result;
}

}  // namespace datatools
