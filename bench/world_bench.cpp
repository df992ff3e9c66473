// The figure world on the game's own data: the busiest play frame, the search
// of one shot and the cost of figures that are alive but out of sight.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "busy_world.h"
#include "frame_copy.h"

namespace {

using busyworld::kScroll;
using busyworld::kStartTick;
using busyworld::kView;
using busyworld::World;

constexpr std::int32_t kClickX = 320;
constexpr std::int32_t kClickY = 120;

struct NoScore : ScoreKeeper {
    bool hasShots() const override { return true; }
    void playEmpty() override {}
    void addScore(std::int32_t) override {}
};

World& sharedWorld() {
    static World w(SHOOTER_PACKED);
    return w;
}

void BM_PlayFrameWithoutFigures(benchmark::State& state) {
    World& w = sharedWorld();
    w.fill([](const FigureType&, std::int32_t, Figure&) {});
    for (std::int32_t t = 0; t < w.world.typeCount(); ++t) w.world.typeAt(t)->figures.clear();
    const std::uint32_t now = kStartTick;
    w.frame(now);
    for (auto _ : state) {
        w.frame(now);
        benchmark::ClobberMemory();
    }
}

void BM_PlayFrameBusiest(benchmark::State& state) {
    World& w = sharedWorld();
    busyworld::spreadInView(w);
    std::uint32_t now = kStartTick;
    w.frame(now);  // records where every figure was drawn
    std::int64_t alive = 0;
    for (std::int32_t t = 0; t < w.world.typeCount(); ++t) alive += static_cast<std::int64_t>(w.world.typeAt(t)->figures.size());
    for (auto _ : state) {
        now += 16;  // the animations move on; the spawn clocks find every type full
        w.frame(now);
        benchmark::ClobberMemory();
    }
    state.counters["figures"] = static_cast<double>(alive);
}

// Puts the figure's first frame so that a transparent pixel of it lies under
// the click; false for a look without any.
bool placeUnderClick(World& w, const FigureType& type, Figure& f) {
    f.screenX = -1000;
    f.drawnY = -1000;
    const FigureAnimation* look = w.world.findAnimation(type.id);
    const AnimationFrame* frame = look ? look->animation.frame(0) : nullptr;
    if (!frame) return false;
    const std::int32_t width = frame->surface.width();
    const std::int32_t height = frame->surface.height();
    for (std::int32_t py = -height / 2; py < height - height / 2; ++py) {
        for (std::int32_t px = -width / 2; px < width - width / 2; ++px) {
            if (!look->animation.opaqueAt(0, 0, 0, px, py, type.mirrored)) {
                f.screenX = kClickX - px;
                f.drawnY = kClickY - py;
                return true;
            }
        }
    }
    return false;
}

// The worst shot: every figure's frame has a transparent pixel under the
// click, so each one is read and none is hit.
void BM_ShotFullSearch(benchmark::State& state) {
    World& w = sharedWorld();
    w.frame(kStartTick);  // draws the landscape at the benchmark's scroll for layerAt
    std::int64_t underClick = 0;
    const std::int64_t alive = w.fill([&w, &underClick](const FigureType& type, std::int32_t, Figure& f) {
        if (placeUnderClick(w, type, f)) ++underClick;
    });
    NoScore score;
    for (auto _ : state) {
        const std::int32_t blocking = w.background.layerAt(kClickX, kClickY);
        bool hit = false;
        for (std::int32_t layer = 5; layer >= 0 && !hit; --layer) {
            hit = w.world.hitLayer(layer, kClickX, kClickY, 0, 0, blocking, score);
        }
        benchmark::DoNotOptimize(hit);
    }
    state.counters["figures"] = static_cast<double>(alive);
    state.counters["underClick"] = static_cast<double>(underClick);
    state.counters["blocking"] = static_cast<double>(w.background.layerAt(kClickX, kClickY));
}

// Alive, inside the bounds, but below the view: nothing reaches the screen.
void BM_UpdateLayersNothingOnScreen(benchmark::State& state) {
    World& w = sharedWorld();
    const std::int64_t alive = w.fill([](const FigureType&, std::int32_t k, Figure& f) {
        f.startX = 100 + k * 50;
        f.homeY = 670;
    });
    const std::int32_t widest = w.background.widestLayerWidth();
    std::uint32_t now = kStartTick;
    for (auto _ : state) {
        now += 16;
        for (std::int32_t i = 0; i <= 5; ++i) {
            w.world.updateLayer(i, now, w.factorOf(i), kScroll, w.back.get(), &w.rect, widest, kView, w.font);
        }
        benchmark::ClobberMemory();
    }
    state.counters["figures"] = static_cast<double>(alive);
    state.counters["perFigure"] = benchmark::Counter(static_cast<double>(state.iterations() * alive),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_MemcpyFrame);
BENCHMARK(BM_PlayFrameWithoutFigures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameBusiest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotFullSearch);
BENCHMARK(BM_UpdateLayersNothingOnScreen);
