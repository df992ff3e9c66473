// The figure world on the game's own data: the busiest play frame, the search
// of one shot and the cost of figures that are alive but out of sight.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "archive/archive.h"
#include "archive/archive_locator.h"
#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "display/font.h"
#include "display/surface.h"
#include "frame_copy.h"
#include "platform/game_error.h"
#include "platform/video_system.h"
#include "world/figure_world.h"
#include "world/parallax_background.h"
#include "world/score_keeper.h"

namespace {

constexpr std::int32_t kView = 640;
constexpr std::int32_t kScroll = 777;
constexpr std::int32_t kClickX = 320;
constexpr std::int32_t kClickY = 120;
constexpr std::uint32_t kStartTick = 100000;

struct NoScore : ScoreKeeper {
    bool hasShots() const override { return true; }
    void playEmpty() override {}
    void addScore(std::int32_t) override {}
};

// The landscape and figures of the packed game, loaded by the game's loaders.
struct World {
    World() {
        ArchiveLocator locator;
        Archive archive;
        try {
            if (locator.open(SHOOTER_PACKED) == nullptr) throw GameError();
        } catch (const GameError&) {
            std::fprintf(stderr, "cannot open the packed game %s\n", SHOOTER_PACKED);
            std::exit(1);
        }
        std::unique_ptr<ArchiveStream> stream = archive.openArchive(locator.handOver());
        if (!stream || !stream->openEntry(dataformat::kBackgroundFile) || !background.load(stream.get(), device.get())) std::exit(1);
        stream->closeEntry();
        if (!stream->openEntry(dataformat::kFiguresFile) || !world.load(stream.get(), device.get())) std::exit(1);
        stream->closeEntry();
        archive.release(std::move(stream));
    }

    // Every type at its maxCount, standing still at layer x/y given per figure.
    template <typename Place>
    std::int64_t fill(Place place) {
        world.startRound();
        std::int64_t alive = 0;
        for (std::int32_t t = 0; t < world.typeCount(); ++t) {
            FigureType& type = *world.typeAt(t);
            type.figures.clear();
            for (std::int32_t k = 0; k < type.maxCount; ++k) {
                Figure f;
                f.speed = 0;
                f.hitPoints = type.hitPoints;
                place(type, k, f);
                type.figures.push_back(f);
                ++alive;
            }
            // The benchmarks' own ticks: no spawn attempt is due.
            type.lastSpawnTick = kStartTick;
        }
        return alive;
    }

    float factorOf(std::int32_t layer) const {
        const Surface* s = background.layer(layer);
        return s ? background.scrollFactor(s->width(), kView) : 1.0f;
    }

    void frame(std::uint32_t now) {
        rect = platform::Rect{0, 0, 640, 480};
        Surface::fillGrey(back.get(), &rect);
        const std::int32_t widest = background.widestLayerWidth();
        for (std::int32_t i = 0; i <= 5; ++i) {
            const float f = background.drawLayer(back.get(), &rect, kScroll, false, i, kView, 480);
            world.updateLayer(i, now, f, kScroll, back.get(), &rect, widest, kView, font);
        }
    }

    std::unique_ptr<platform::VideoDevice> device = platform::createOffscreenDevice(platform::kFormat565);
    std::unique_ptr<platform::VideoSurface> back = device->createSurface(640, 480);
    platform::Rect rect{0, 0, 640, 480};
    ParallaxBackground background;
    FigureWorld world;
    Font font;
};

World& sharedWorld() {
    static World w;
    return w;
}

// Figures spread over the view of their layer at the benchmark's scroll.
void spreadInView(World& w) {
    w.fill([&w](const FigureType& type, std::int32_t k, Figure& f) {
        const auto shift = static_cast<std::int32_t>(static_cast<float>(kScroll) * w.factorOf(type.layer));
        f.startX = shift + 60 + (k * 211 + type.id * 37) % 520;
        f.homeY = type.baseY;
    });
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
    spreadInView(w);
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
