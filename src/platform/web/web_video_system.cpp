/*
 * Wraps the SDL video device so every flip or blit onto the visible surface ends with
 * emscripten_sleep(0), giving the page a turn, and sums the time those yields take in one
 * process-wide counter that yieldedMs reads. Other surfaces and operations go straight to the
 * inner objects.
 */
#include "platform/web/web_video_system.h"

#include <emscripten.h>

#include <utility>

namespace platform {
namespace {

// A function-local static, so the counter exists before first use and is shared by every device
// and surface; it only grows.
double& yielded() {
    static double milliseconds = 0;
    return milliseconds;
}

void yieldToPage() {
    const double start = emscripten_get_now();
    // A zero sleep still returns to the browser's event loop; the time it takes is added, e.g.
    // start 100.0 and return at 116.7 adds 16.7.
    emscripten_sleep(0);
    yielded() += emscripten_get_now() - start;
}

// The visible surface: every operation is the inner one's; showing yields.
class YieldingPrimary final : public VideoSurface {
public:
    explicit YieldingPrimary(std::unique_ptr<VideoSurface> inner) : inner_(std::move(inner)) {}

    std::int32_t width() const override { return inner_->width(); }
    std::int32_t height() const override { return inner_->height(); }
    PixelFormat pixelFormat() const override { return inner_->pixelFormat(); }
    bool lock(LockedPixels& out) override { return inner_->lock(out); }
    bool lockReadOnly(LockedPixels& out) override { return inner_->lockReadOnly(out); }
    bool unlock() override { return inner_->unlock(); }
    bool setColorKey(std::uint32_t key) override { return inner_->setColorKey(key); }
    bool blt(const Rect* destRect, VideoSurface& source, const Rect* sourceRect, std::uint32_t flags) override {
        // The yield follows the inner transfer so the page shows the new picture; the inner result
        // is returned unchanged.
        const bool done = inner_->blt(destRect, source, sourceRect, flags);
        yieldToPage();
        return done;
    }
    // Fills do not yield: only transfers and flips count as showing.
    bool colorFill(const Rect* destRect, std::uint32_t color) override { return inner_->colorFill(destRect, color); }
    // The back buffer is the inner one, unwrapped, so drawing to it never yields.
    VideoSurface* attachedBackBuffer() override { return inner_->attachedBackBuffer(); }
    bool flip() override {
        const bool done = inner_->flip();
        yieldToPage();
        return done;
    }
    bool setClipper(VideoClipper* clipper) override { return inner_->setClipper(clipper); }

private:
    std::unique_ptr<VideoSurface> inner_;
};

class WebVideoDevice final : public VideoDevice {
public:
    explicit WebVideoDevice(std::unique_ptr<VideoDevice> inner) : inner_(std::move(inner)) {}

    PixelFormat displayFormat() const override { return inner_->displayFormat(); }
    bool setCooperativeLevel(WindowHandle window, bool exclusiveFullscreen) override {
        return inner_->setCooperativeLevel(window, exclusiveFullscreen);
    }
    bool setDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override {
        return inner_->setDisplayMode(width, height, bitsPerPixel);
    }
    void restoreDisplayMode() override { inner_->restoreDisplayMode(); }
    std::unique_ptr<VideoSurface> createPrimarySurface(std::int32_t backBufferCount) override {
        std::unique_ptr<VideoSurface> primary = inner_->createPrimarySurface(backBufferCount);
        // Only the primary surface is wrapped; a null from the inner device stays null.
        return primary ? std::make_unique<YieldingPrimary>(std::move(primary)) : nullptr;
    }
    std::unique_ptr<VideoSurface> createSurface(std::int32_t width, std::int32_t height) override {
        return inner_->createSurface(width, height);
    }
    std::unique_ptr<VideoClipper> createClipper() override { return inner_->createClipper(); }
    void clientToScreen(WindowHandle window, std::int32_t& x, std::int32_t& y) override {
        inner_->clientToScreen(window, x, y);
    }

private:
    std::unique_ptr<VideoDevice> inner_;
};

}  // namespace

// The total since the program began; nothing here resets it.
double WebVideoSystem::yieldedMs() { return yielded(); }

std::unique_ptr<VideoDevice> WebVideoSystem::createDevice() {
    std::unique_ptr<VideoDevice> device = inner_.createDevice();
    return device ? std::make_unique<WebVideoDevice>(std::move(device)) : nullptr;
}

}  // namespace platform
