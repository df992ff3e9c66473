/*
 * Gives tests a video system with no screen. Each device wraps an offscreen memory device and
 * forwards every call to it. It writes two things into state it shares with HeadlessVideo: the
 * primary surface it made, and how often the display mode was restored. pixelAt reads one pixel
 * back from any surface.
 */
#include "fakes/headless_video.h"

#include <cstring>
#include <utility>

#include "platform/sdl/sdl_video_offscreen_device.h"

namespace {

// Passes everything to a memory device and remembers what the tests look at.
class HeadlessDevice : public platform::VideoDevice {
public:
    HeadlessDevice(std::unique_ptr<platform::VideoDevice> inner, std::shared_ptr<platform::VideoSurface*> screen,
                   std::shared_ptr<int> modeRestores)
        : inner_(std::move(inner)), screen_(std::move(screen)), modeRestores_(std::move(modeRestores)) {}
    // Empties the shared slot, so the screen seen through HeadlessVideo is null once its device is
    // gone.
    ~HeadlessDevice() override { *screen_ = nullptr; }

    platform::PixelFormat displayFormat() const override { return inner_->displayFormat(); }
    bool setCooperativeLevel(platform::WindowHandle window, bool exclusive) override {
        return inner_->setCooperativeLevel(window, exclusive);
    }
    bool setDisplayMode(std::int32_t w, std::int32_t h, std::int32_t bits) override {
        return inner_->setDisplayMode(w, h, bits);
    }
    void restoreDisplayMode() override {
        // Counted before forwarding, so every restore shows even if the inner device ignores it.
        ++*modeRestores_;
        inner_->restoreDisplayMode();
    }
    std::unique_ptr<platform::VideoSurface> createPrimarySurface(std::int32_t backBufferCount) override {
        auto primary = inner_->createPrimarySurface(backBufferCount);
        *screen_ = primary.get();
        return primary;
    }
    std::unique_ptr<platform::VideoSurface> createSurface(std::int32_t w, std::int32_t h) override {
        return inner_->createSurface(w, h);
    }
    std::unique_ptr<platform::VideoClipper> createClipper() override { return inner_->createClipper(); }
    void clientToScreen(platform::WindowHandle window, std::int32_t& x, std::int32_t& y) override {
        inner_->clientToScreen(window, x, y);
    }

private:
    std::unique_ptr<platform::VideoDevice> inner_;
    std::shared_ptr<platform::VideoSurface*> screen_;
    std::shared_ptr<int> modeRestores_;
};

}  // namespace

HeadlessVideo::HeadlessVideo(const platform::PixelFormat& format, Availability availability)
    : format_(format), availability_(availability) {}

std::unique_ptr<platform::VideoDevice> HeadlessVideo::createDevice() {
    // Refused when not Ready or when failDevice_ is set; only devices actually made are counted.
    if (availability_ != Availability::Ready || failDevice_) return nullptr;
    ++devicesCreated_;
    return std::make_unique<HeadlessDevice>(platform::createOffscreenDevice(format_), screen_, modeRestores_);
}

std::uint32_t pixelAt(platform::VideoSurface& surface, std::int32_t x, std::int32_t y) {
    platform::LockedPixels locked;
    if (!surface.lockReadOnly(locked)) return 0xDEADBEEF;
    const std::uint32_t bytes = locked.format.bitCount / 8;
    std::uint32_t value = 0;
    // Copies bitCount/8 bytes at row y and column x into the first bytes of value, the rest
    // staying zero; e.g. 16-bit, x=3, y=2 reads 2 bytes at 2*pitch+6. A surface that can't be
    // locked gives a fixed marker instead.
    std::memcpy(&value, locked.pixels + locked.pitch * y + static_cast<std::int32_t>(bytes) * x, bytes);
    surface.unlock();
    return value;
}
