/*
 * Drives Display through the headless video fake and, in one test, the SDL video system, checking
 * what the game sees after each step. It covers a refusal when the video library is missing or
 * outdated: one message box, no device, and calls that stay harmless afterwards. It covers the
 * windowed back buffer, which follows the client area; present and copyToAllBuffers in both modes;
 * the full-screen flip chain and the mode restore on release; and the release of everything after
 * a failed create. ShownBoxes records each message box as one "title|text" string.
 */
#include "display/display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/surface.h"
#include "fakes/headless_video.h"
#include "fakes/told_messages.h"
#include "platform/sdl/sdl_video_system.h"

namespace {

using Availability = platform::VideoSystem::Availability;
// Any non-zero handle works with the fake; the create failure test passes 0 to mean "no window".
constexpr platform::WindowHandle kWindow = 7;
const platform::Rect kClient{0, 0, 640, 480};

TEST(DisplayLibrary, MissingOrOldVideoLibraryIsToldOnceAndCreateFails) {
    struct Case {
        Availability availability;
        const char* start;
    };
    // Only the start of each text is pinned; the second line, checked below, is common to both
    // cases.
    const Case cases[] = {{Availability::Missing, "DirectX ist nicht auf diesem Computer installiert. F\xFCr"},
                          {Availability::Outdated, "Eine \xE4ltere Version von DirectX ist auf"}};
    for (const Case& c : cases) {
        ShownBoxes boxes;
        HeadlessVideo video(platform::kFormat565, c.availability);
        // Creation fails, and the fit and present that follow must do nothing rather than touch a
        // device that was never made.
        Display display(&video, boxes);
        EXPECT_FALSE(display.create(kWindow, false, 640, 480));
        display.fitBackBuffer(kClient);
        display.present();
        EXPECT_EQ(display.backBuffer(), nullptr);
        ASSERT_EQ(boxes.shown.size(), 1u);
        // rfind(..., 0) == 0 is a prefix test: the box title and the start of the text must open
        // the string.
        EXPECT_EQ(boxes.shown[0].rfind(std::string("Fehler|") + c.start, 0), 0u) << boxes.shown[0];
        EXPECT_NE(boxes.shown[0].find("\nwird eine DirectX Version ab 7.0 ben\xF6tigt."), std::string::npos);
        // The refusal comes from the availability check alone, before any device is requested.
        EXPECT_EQ(video.devicesCreated(), 0);
    }
}

TEST(DisplayLibrary, SdlVideoThatCannotStartCountsAsMissing) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // The old value is copied out, because the pointer from getenv may not stay valid once setenv
    // changes the variable.
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    ShownBoxes boxes;
    {
        // The inner block destroys the video system and the display before the environment
        // variable is restored below.
        platform::SdlVideoSystem video([](platform::WindowHandle) { return nullptr; });
        EXPECT_EQ(video.availability(), Availability::Missing);
        Display display(&video, boxes);
        EXPECT_FALSE(display.create(kWindow, false, 640, 480));
    }
    if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].rfind("Fehler|", 0), 0u);
}

TEST(DisplayWindowed, BackBufferFollowsTheClientArea) {
    HeadlessVideo video;
    ShownBoxes boxes;
    Display display(&video, boxes);
    ASSERT_TRUE(display.create(kWindow, false, 640, 480));
    // Windowed, create makes no back buffer; only the first fitBackBuffer does, with the client
    // size.
    EXPECT_EQ(display.backBuffer(), nullptr);  // made by the first fit
    display.fitBackBuffer(kClient);
    platform::VideoSurface* first = display.backBuffer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 640);
    EXPECT_EQ(first->height(), 480);
    display.fitBackBuffer(kClient);
    // A fit to an unchanged client area keeps the same surface rather than making a new one.
    EXPECT_EQ(display.backBuffer(), first);

    // A zero or negative size drops the back buffer, and present without one must be a no-op.
    display.fitBackBuffer(platform::Rect{0, 0, 0, 0});  // minimised
    EXPECT_EQ(display.backBuffer(), nullptr);
    display.present();
    display.fitBackBuffer(platform::Rect{0, 0, -5, 10});
    EXPECT_EQ(display.backBuffer(), nullptr);
}

TEST(DisplayWindowed, PresentCopiesTheFrameAndCopyToAllBuffersDoesNothing) {
    HeadlessVideo video;
    ShownBoxes boxes;
    Display display(&video, boxes);
    ASSERT_TRUE(display.create(kWindow, false, 640, 480));
    display.fitBackBuffer(kClient);
    Surface::fillGrey(display.backBuffer(), &kClient);
    ASSERT_NE(video.screen(), nullptr);
    // Windowed, copyToAllBuffers leaves the screen alone, so the corner pixel is still 0 until
    // present copies the frame.
    display.copyToAllBuffers();
    EXPECT_EQ(pixelAt(*video.screen(), 639, 479), 0u);
    display.present();
    // 0x7BEF is the value fillGrey leaves in this 565 format.
    EXPECT_EQ(pixelAt(*video.screen(), 639, 479), 0x7BEFu);
    display.release(true);
    // A windowed release never changed the mode, so even release(true) restores nothing.
    EXPECT_EQ(video.modeRestores(), 0);
    EXPECT_EQ(display.directDraw(), nullptr);
}

TEST(DisplayFullscreen, FlipChainAndCopyToAllBuffers) {
    HeadlessVideo video;
    ShownBoxes boxes;
    Display display(&video, boxes);
    ASSERT_TRUE(display.create(kWindow, true, 640, 480));
    // Full screen, create already makes the flip chain, and back stays the same surface across
    // fits.
    platform::VideoSurface* back = display.backBuffer();
    ASSERT_NE(back, nullptr);
    display.fitBackBuffer(platform::Rect{0, 0, 100, 100});  // windowed only
    EXPECT_EQ(display.backBuffer(), back);

    Surface::fillGrey(back, &kClient);
    // After the flip, the screen holds the grey frame and back holds the older, still black
    // buffer.
    display.present();  // a flip: the grey frame is shown, the old one is behind
    EXPECT_EQ(pixelAt(*video.screen(), 5, 5), 0x7BEFu);
    EXPECT_EQ(pixelAt(*back, 5, 5), 0u);

    Surface::fillGrey(back, &kClient);
    // copyToAllBuffers puts the current frame into both buffers of the chain.
    display.copyToAllBuffers();
    EXPECT_EQ(pixelAt(*video.screen(), 5, 5), 0x7BEFu);
    EXPECT_EQ(pixelAt(*back, 5, 5), 0x7BEFu);

    // release(false) keeps the display mode; only release(true) after the second create restores
    // it, once.
    display.release(false);
    EXPECT_EQ(video.modeRestores(), 0);
    ASSERT_TRUE(display.create(kWindow, true, 640, 480));
    display.release(true);
    EXPECT_EQ(video.modeRestores(), 1);
}

TEST(DisplayCreate, FailuresReleaseEverything) {
    HeadlessVideo video;
    ShownBoxes boxes;
    Display display(&video, boxes);
    // Each failed create must leave directDraw null, and a later create with good arguments must
    // still succeed.
    video.failDeviceCreation(true);
    EXPECT_FALSE(display.create(kWindow, false, 640, 480));
    EXPECT_EQ(display.directDraw(), nullptr);
    video.failDeviceCreation(false);
    EXPECT_FALSE(display.create(0, false, 640, 480));  // no window
    EXPECT_EQ(display.directDraw(), nullptr);
    EXPECT_FALSE(display.create(kWindow, true, 640, 0));  // no such mode
    EXPECT_EQ(display.directDraw(), nullptr);
    EXPECT_EQ(display.backBuffer(), nullptr);
    EXPECT_TRUE(display.create(kWindow, true, 640, 480));
}

}  // namespace
