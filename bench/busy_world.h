#pragma once

// The landscape and figures of a packed game, loaded by the game's own
// loaders, and the play frame drawn of them: the scene the frame benchmarks
// of every platform draw (natively and in the browser).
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
#include "platform/game_error.h"
#include "platform/sdl/sdl_video_offscreen_device.h"
#include "platform/sequence_random_source.h"
#include "platform/system_clock.h"
#include "platform/video_system.h"
#include "world/figure_world.h"
#include "world/parallax_background.h"
#include "world/score_keeper.h"

namespace busyworld {

constexpr std::int32_t kView = 640;
constexpr std::int32_t kScroll = 777;
constexpr std::uint32_t kStartTick = 100000;

struct World {
    // Exits with a message when the packed game cannot be read.
    explicit World(const char* packed) {
        ArchiveLocator locator;
        Archive archive;
        try {
            if (locator.open(packed) == nullptr) throw GameError();
        } catch (const GameError&) {
            std::fprintf(stderr, "cannot open the packed game %s\n", packed);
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
        if (!background.beginFrame(rect, kScroll, 5, kView, 480)) Surface::fillGrey(back.get(), &rect);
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
    // The frames bring their own ticks; the clock only stamps the types as they load.
    platform::SystemClock clock;
    platform::SequenceRandomSource random;
    FigureWorld world{clock, random};
    Font font;
};

// Figures spread over the view of their layer at the benchmark's scroll.
inline void spreadInView(World& w) {
    w.fill([&w](const FigureType& type, std::int32_t k, Figure& f) {
        const auto shift = static_cast<std::int32_t>(static_cast<float>(kScroll) * w.factorOf(type.layer));
        f.startX = shift + 60 + (k * 211 + type.id * 37) % 520;
        f.homeY = type.baseY;
    });
}

}  // namespace busyworld
