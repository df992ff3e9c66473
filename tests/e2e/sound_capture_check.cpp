// Checks what the game mixed, captured by SDL's disk audio driver (16-bit
// mono at 44100 Hz): the music from the end of loading, sample for sample
// across its loop point up to the first shot, and each shot's effect on top
// of it, starting soon after its click.
//   sound_capture_check CAPTURE MUSIC.ogg CLICKS EFFECT.ogg...
// CLICKS holds the capture's size in bytes at each click, taken right after
// the capture grew, when its size is what was mixed so far (to within one
// write of the driver). Every shot must be heard after its click; how soon
// is printed, not judged: most of that delay is the click reaching the game,
// which the machine's load decides.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ogg_codec.h"
#include "sound/ogg_vorbis_sound.h"

namespace {

using Samples = std::vector<std::int32_t>;

constexpr long kRate = 44100;
constexpr std::int32_t kTolerance = 2;  // rounding in the output conversion
constexpr long kEstimateError = kRate / 40;  // 25 ms: one write of the driver and then some

Samples decodeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const datatools::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const datatools::DecodedOgg decoded = datatools::decodeOgg(bytes);
    Samples out;
    for (float s : decoded.samples) out.push_back(OggVorbisSound::toSample(s));
    return out;
}

Samples readCapture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Samples out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return out;
}

// The capture's sample at each click: one size in bytes a line.
std::vector<long> clickSamples(const std::string& path) {
    std::ifstream in(path);
    std::vector<long> out;
    long bytes = 0;
    while (in >> bytes) out.push_back(bytes / 2);
    return out;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "FAIL: %s\n", why.c_str());
    return 1;
}

double ms(long samples) { return static_cast<double>(samples) * 1000.0 / kRate; }

struct Heard {
    double correlation = -1;
    long at = 0;
    long length = 0;
    std::string name;
};

// The effect whose first 50 ms best match what is left beside the music,
// starting somewhere in [from, to).
Heard findEffect(const Samples& rest, const std::vector<std::pair<std::string, Samples>>& effects, long from,
                 long to) {
    Heard best;
    for (const auto& [name, effect] : effects) {
        const long window = std::min<long>(static_cast<long>(effect.size()), kRate / 20);
        double energy = 0;
        for (long i = 0; i < window; ++i) energy += static_cast<double>(effect[i]) * effect[i];
        for (long at = std::max(from, 0L); at < to && at + window <= static_cast<long>(rest.size()); ++at) {
            double dot = 0, own = 0;
            for (long i = 0; i < window; ++i) {
                dot += static_cast<double>(rest[at + i]) * effect[i];
                own += static_cast<double>(rest[at + i]) * rest[at + i];
            }
            const double r = own > 0 && energy > 0 ? dot / std::sqrt(own * energy) : 0;
            if (r > best.correlation) best = Heard{r, at, static_cast<long>(effect.size()), name};
        }
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return fail("usage: sound_capture_check CAPTURE MUSIC CLICKS EFFECT...");
    const Samples capture = readCapture(argv[1]);
    const Samples music = decodeFile(argv[2]);
    const std::vector<long> clicks = clickSamples(argv[3]);
    std::vector<std::pair<std::string, Samples>> effects;
    for (int e = 4; e < argc; ++e) effects.emplace_back(argv[e], decodeFile(argv[e]));
    const long length = static_cast<long>(music.size());
    const long size = static_cast<long>(capture.size());
    if (clicks.empty()) return fail("no click times");

    // The music starts where the capture stops being silent, less the
    // music's own silent beginning.
    long firstSound = 0;
    while (firstSound < size && capture[firstSound] == 0) ++firstSound;
    long lead = 0;
    while (lead < length && music[lead] == 0) ++lead;
    const long start = firstSound - lead;
    if (firstSound == size || start < 0 || start + kRate > size) return fail("the capture holds no music");
    for (long i = 0; i < kRate; ++i) {
        if (std::abs(capture[start + i] - music[i]) > kTolerance)
            return fail("the first second after loading is not the music (sample " + std::to_string(i) + ")");
    }
    std::printf("music starts at %.0f ms of the capture\n", ms(start));

    // What is not the music. Up to the first shot there is nothing else,
    // across the loop point too.
    Samples rest(capture.size(), 0);
    for (long p = start; p < size; ++p) rest[p] = capture[p] - music[(p - start) % length];
    const long loop = start + length;
    if (clicks.front() < loop + kRate / 2) return fail("the first shot came before the music looped");
    for (long p = start; p < clicks.front() - kRate / 10; ++p) {
        if (std::abs(rest[p]) > kTolerance)
            return fail("the music is out of step at " + std::to_string(static_cast<long>(ms(p))) +
                        " ms (it loops at " + std::to_string(static_cast<long>(ms(loop))) + " ms)");
    }
    std::printf("the music loops seamlessly at %.0f ms\n", ms(loop));

    double fastest = 1e9;
    long previousEnd = 0;
    for (long click : clicks) {
        long onset = std::max(click - kRate / 10, previousEnd);
        while (onset < size && std::abs(rest[onset]) <= kTolerance) ++onset;
        const Heard h = findEffect(rest, effects, onset - kRate / 100, onset + 10);
        std::printf("click at %.0f ms: %s %.1f ms after it (correlation %.3f)\n", ms(click), h.name.c_str(),
                    ms(h.at - click), h.correlation);
        if (h.correlation < 0.99) return fail("a click was not followed by one of the effects");
        if (h.at < click - kEstimateError) return fail("an effect came before its click");
        fastest = std::min(fastest, ms(h.at - click));
        previousEnd = h.at + h.length;
    }
    std::printf("the soonest shot was heard %.1f ms after its click\n", fastest);

    return 0;
}
