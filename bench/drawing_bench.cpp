#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "display/surface.h"
#include "frame_copy.h"
#include "platform/sdl/sdl_plain_transfers.h"
#include "platform/sdl/sdl_video_offscreen_device.h"
#include "platform/sdl/sdl_video_presenter.h"
#include "platform/video_system.h"

namespace {

constexpr std::int32_t kLayerWidths[5] = {2500, 2350, 2000, 1800, 1200};
constexpr std::int32_t kWidest = 2500;

// Fills a picture with a colour ramp; keyed pictures get hills: transparent
// above a wavy line that sits lower for the front layers.
void paint(Surface& s, std::int32_t layer, bool keyed) {
    s.lock();
    std::vector<std::uint8_t> row(static_cast<std::size_t>(s.width()) * 3);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(s.width()));
    for (std::int32_t y = 0; y < s.height(); ++y) {
        for (std::int32_t x = 0; x < s.width(); ++x) {
            row[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(x);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(y + layer * 40);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(x + y);
            const std::int32_t ground = s.height() / 3 + layer * 50 + ((x / 7) % 40);
            mask[static_cast<std::size_t>(x)] = keyed && y < ground ? 1 : 0;
        }
        s.writeRow(row.data(), y, true);
        s.applyMaskRow(mask.data(), y);
    }
    s.unlock();
}

void paintSprite(Surface& s) {
    s.lock();
    std::vector<std::uint8_t> row(100 * 3, 90);
    std::vector<std::uint8_t> mask(100);
    for (std::int32_t y = 0; y < 100; ++y) {
        for (std::int32_t x = 0; x < 100; ++x) {
            mask[static_cast<std::size_t>(x)] = (x - 50) * (x - 50) + (y - 50) * (y - 50) > 45 * 45 ? 1 : 0;
        }
        s.writeRow(row.data(), y, true);
        s.applyMaskRow(mask.data(), y);
    }
    s.unlock();
}

struct PlayPicture {
    PlayPicture() {
        for (std::int32_t i = 0; i < 5; ++i) {
            layers[i].create(kLayerWidths[i], 480, device.get());
            paint(layers[i], i, i > 0);
        }
        sprite.create(100, 100, device.get());
        paintSprite(sprite);
    }

    void draw(float scroll) {
        for (std::int32_t i = 0; i < 5; ++i) {
            const float factor = static_cast<float>(kLayerWidths[i] - 640) / static_cast<float>(kWidest - 640);
            layers[i].draw(back.get(), &clip, -scroll * factor, 0.0f, i > 0, 100.0f);
        }
        for (std::int32_t k = 0; k < 30; ++k) {
            sprite.draw(back.get(), &clip, static_cast<float>((k * 97) % 560), static_cast<float>((k * 53) % 380),
                        true, 100.0f);
        }
    }

    std::unique_ptr<platform::VideoDevice> device = platform::createOffscreenDevice(platform::kFormat565);
    std::unique_ptr<platform::VideoSurface> back = device->createSurface(640, 480);
    const platform::Rect clip{0, 0, 640, 480};
    Surface layers[5];
    Surface sprite;
};

void BM_PlayPicture(benchmark::State& state) {
    PlayPicture picture;
    const float scroll = 777.0f;
    picture.draw(scroll);  // the first keyed draw prepares the fast copies
    for (auto _ : state) {
        picture.draw(scroll);
        benchmark::ClobberMemory();
    }
}

void BM_IsOpaqueAtOnLandscapeLayer(benchmark::State& state) {
    PlayPicture picture;
    picture.draw(0.0f);
    Surface& layer = picture.layers[2];
    std::int32_t x = 0;
    std::int32_t y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layer.isOpaqueAt(x, y));
        x = (x + 613) % layer.width();
        y = (y + 97) % layer.height();
    }
}

// A still screen's frame: a grey fill, a full picture copied over it, and the
// presenter's look at what changed, with SDL's own fill and copy (0) and with
// the plain row transfers the surfaces use (1).
void BM_FillCopyAndRead(benchmark::State& state) {
    const bool plainRows = state.range(0) != 0;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    std::memset(picture->pixels, 0x5A, static_cast<std::size_t>(picture->pitch) * 480);
    const std::vector<std::uint8_t> shown(static_cast<std::size_t>(frame->pitch) * 480, 0x5A);
    const SDL_Rect whole{0, 0, 640, 480};
    for (auto _ : state) {
        if (plainRows) {
            platform::fillPlainRows(frame, whole, 0x8410);
            platform::copyPlainRows(picture, whole, frame, whole);
        } else {
            SDL_FillRect(frame, nullptr, 0x8410);
            SDL_BlitSurface(picture, nullptr, frame, nullptr);
        }
        benchmark::DoNotOptimize(std::memcmp(frame->pixels, shown.data(), shown.size()));
    }
    SDL_FreeSurface(frame);
    SDL_FreeSurface(picture);
}

// The presenter scaling a whole 640x480 picture into a 1920x1080 window's
// own pixels (2.25 times, letterboxed), as in a round where everything moves.
// Two pictures shown in turn: each is another picture, sent in full. A window
// of SDL's memory-only video driver. Unpaced, the presenter sends no frame
// sooner than the display could show it: the clock stands while a refresh
// period passes between frames.
void BM_PresentWholePicture(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    platform::SdlVideoPresenter::setUnpaced(true);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1920, 1080, SDL_WINDOW_BORDERLESS);
    auto presenter = platform::SdlVideoPresenter::create(window);
    SDL_Surface* pictures[2] = {SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565),
                                SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565)};
    for (int i = 0; i < 2; ++i) {
        for (int y = 0; y < 480; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(pictures[i]->pixels) +
                                                         y * pictures[i]->pitch);
            for (int x = 0; x < 640; ++x) row[x] = static_cast<std::uint16_t>((x * 37 + y * 91 + i) ^ (x * y));
        }
    }
    const SDL_Rect part{0, 0, 640, 480};
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SDL_Delay(20);
        state.ResumeTiming();
        if (!presenter || presenter->usesRenderer() || !presenter->show(pictures[next], part)) {
            state.SkipWithError("no window-surface presenter");
            break;
        }
        next ^= 1;
    }
    presenter.reset();
    SDL_FreeSurface(pictures[0]);
    SDL_FreeSurface(pictures[1]);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

BENCHMARK(BM_MemcpyFrame);
BENCHMARK(BM_FillCopyAndRead)->Arg(0)->Arg(1)->ArgName("plainRows")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsOpaqueAtOnLandscapeLayer);
BENCHMARK(BM_PresentWholePicture)->Iterations(100)->Unit(benchmark::kMicrosecond);
