/*
 * Times the game's sound work: the hand mixer rendering one second of output from a music buffer
 * and eight effects, and the decoding of every Ogg effect of the gallery. That decoding is timed
 * once through OggVorbisSound and once through libvorbisfile reading the same bytes from memory.
 * The effect files are read once into a static list that both decode benchmarks share, sorted by
 * path so each decodes them in the same order.
 */
#include <benchmark/benchmark.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fakes/hand_mixed_audio.h"
#include "sound/ogg_vorbis_sound.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The mixer's work for one second of output, pulled in device buffers of 512
// frames as the SDL callback pulls it: the music ring and eight effects.
void BM_MixOneSecondMusicAndEightEffects(benchmark::State& state) {
    HandMixedAudio audio;
    audio.open(0);
    // Mono 16-bit at 44100 Hz: one frame is one int16 sample, so out holds exactly 512 frames.
    audio.setPrimaryFormat(platform::pcm16Format(1, 44100));
    std::vector<std::unique_ptr<platform::AudioBuffer>> buffers;
    // Fills only the first region the lock hands back, with bytes i × 7 wrapping at 256, then
    // starts the buffer playing.
    const auto add = [&](std::uint32_t bytes, bool globalFocus) {
        auto buffer = audio.createBuffer(platform::pcm16Format(1, 44100), bytes, globalFocus);
        platform::AudioRegions r;
        buffer->lock(0, 0, true, r);
        for (std::uint32_t i = 0; i < r.firstSize; ++i) r.first[i] = static_cast<std::uint8_t>(i * 7);
        buffer->unlock(r.first, r.firstSize, r.second, r.secondSize);
        buffer->play(true);
        buffers.push_back(std::move(buffer));
    };
    // 88200 bytes is one second of this format (44100 × 2). The effects range from 60000 to 88000
    // bytes, so no two of them are the same length.
    add(88200, true);
    for (int i = 0; i < 8; ++i) add(60000 + 4000 * static_cast<std::uint32_t>(i), false);
    std::vector<std::int16_t> out(512);
    for (auto _ : state) {
        // Runs 87 times (0 to 44032 in steps of 512), 44544 frames: slightly more than one second.
        for (int frames = 0; frames < 44100; frames += 512) audio.render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("per second of output");
}
BENCHMARK(BM_MixOneSecondMusicAndEightEffects)->Unit(benchmark::kMillisecond);

// Every effect of our own data (the gallery's sounds but the music).
const std::vector<Bytes>& effects() {
    // Built on the first call only. Files named "music" and files that are not .ogg are left out.
    static const std::vector<Bytes> all = [] {
        std::vector<Bytes> found;
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(SHOOTER_GALLERY "/sounds"))
            if (e.path().extension() == ".ogg" && e.path().stem() != "music") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            found.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return found;
    }();
    return all;
}

void BM_DecodeEveryEffectOurs(benchmark::State& state) {
    // Skipped before the loop, the timed loop is not entered, and the label then reads "0
    // effects".
    if (effects().empty()) state.SkipWithError("no sounds in " SHOOTER_GALLERY);
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        for (const Bytes& record : effects()) {
            // The record is copied for each sound inside the timed loop, so the copy is part of
            // the measured cost.
            OggVorbisSound sound{Bytes(record)};
            out.resize(static_cast<std::size_t>(sound.decodedBytes()));
            sound.read(out.data(), static_cast<std::int32_t>(out.size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetLabel(std::to_string(effects().size()) + " effects");
}
BENCHMARK(BM_DecodeEveryEffectOurs)->Unit(benchmark::kMillisecond);

struct Memory {
    const Bytes* data;
    std::size_t pos;
};

// fread-style callback: copies at most what is left and returns whole elements. At the end it
// returns 0, which vorbisfile reads as end of file. Example: 100 bytes left, size 1, count 4096
// copies 100 and returns 100.
size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    const std::size_t n = std::min(size * count, m->data->size() - m->pos);
    std::memcpy(out, m->data->data() + m->pos, n);
    m->pos += n;
    return size ? n / size : 0;
}

// The same records through libvorbisfile into 16-bit samples, as a program
// using the library's own reading loop would decode them.
void BM_DecodeEveryEffectVorbisfile(benchmark::State& state) {
    if (effects().empty()) state.SkipWithError("no sounds in " SHOOTER_GALLERY);
    std::vector<char> out;
    for (auto _ : state) {
        for (const Bytes& record : effects()) {
            Memory memory{&record, 0};
            OggVorbis_File file;
            // Only a read callback is given; with no seek callback, vorbisfile treats the stream
            // as not seekable.
            if (ov_open_callbacks(&memory, &file, nullptr, 0, {readMemory, nullptr, nullptr, nullptr}) != 0) {
                state.SkipWithError("vorbisfile refused a sound");
                break;
            }
            out.clear();
            char chunk[8192];
            int section = 0;
            long got = 0;
            // Little-endian (0), 2-byte (2), signed (1) samples. The loop stops when ov_read
            // returns 0 at the end, or a negative error code.
            while ((got = ov_read(&file, chunk, sizeof chunk, 0, 2, 1, &section)) > 0) {
                out.insert(out.end(), chunk, chunk + got);
            }
            ov_clear(&file);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_DecodeEveryEffectVorbisfile)->Unit(benchmark::kMillisecond);

}  // namespace
