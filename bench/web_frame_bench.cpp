// The busiest play frame in the browser: the scene of bench_world (every
// figure type at its most, spread over the view), drawn by the same code
// compiled to WebAssembly and timed by the browser's clock, beside a copy of
// one frame's pixels timed the same way. Prints one line for the page:
//   web-frame-bench busiest_frame_us=... memcpy_frame_us=...
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "busy_world.h"

namespace {

// The browser's clock is coarse (a tenth of a millisecond in some
// browsers): each sample times a batch, and the median of the samples counts.
constexpr int kBatch = 20;
constexpr int kSamples = 15;
constexpr int kWarmUpFrames = 200;

template <typename Work>
double medianMicroseconds(Work work) {
    std::vector<double> samples;
    for (int s = 0; s < kSamples; ++s) {
        const double start = emscripten_get_now();
        for (int i = 0; i < kBatch; ++i) work();
        samples.push_back((emscripten_get_now() - start) * 1000.0 / kBatch);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

int main() {
    busyworld::World w("/shooter.zip");
    busyworld::spreadInView(w);
    std::uint32_t now = busyworld::kStartTick;
    w.frame(now);  // records where every figure was drawn
    // The browser first runs the module's code from a quick compile and swaps
    // in optimised code for what runs often: a game played for minutes runs
    // the latter, so it is what is timed.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        now += 16;
        w.frame(now);
    }
    const double frame = medianMicroseconds([&] {
        now += 16;  // the animations move on; the spawn clocks find every type full
        w.frame(now);
    });
    std::vector<std::uint8_t> from(640 * 480 * 2, 0x5A);
    std::vector<std::uint8_t> to(from.size());
    const double copy = medianMicroseconds([&] {
        std::memcpy(to.data(), from.data(), from.size());
        from[to[7] % from.size()] ^= 1;  // keeps the copy from being left out
    });
    std::printf("web-frame-bench busiest_frame_us=%.1f memcpy_frame_us=%.1f\n", frame, copy);
    return 0;
}
