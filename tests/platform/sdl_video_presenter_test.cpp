/*
 * Checks SdlVideoPresenter, which shows a 640x480 RGB565 picture letterboxed in a desktop-sized
 * borderless window. Each frame it sends the window only what changed. Every test runs on SDL's
 * dummy video driver. The fixture draws frames, tells the presenter where each frame changed (or
 * nothing) and reads the window surface back. It compares the window with what a fresh presenter
 * in a fresh window of the same size shows after one full present. Window events are pushed
 * straight into SDL, and a custom rectangle sender can be put in place of SDL's update.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_video_presenter.h"

using platform::SdlVideoPresenter;

namespace {

// The window is made this size, and the sender test expects its surface to be exactly this many
// pixels at four bytes each.
constexpr int kDesktopW = 1920;
constexpr int kDesktopH = 1080;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// A play picture in miniature: a landscape that stands, figures that move
// a little every frame, a score line that counts.
std::vector<SDL_Rect> movingParts(int frame) {
    // The first three figures move by 3, 5 and 7 pixels per frame. The fourth, the score, steps 9
    // pixels every frame and goes back every four frames.
    return {{17 + frame * 3, 40 + frame, 48, 64},
            {600 - frame * 5, 300, 33, 33},
            {310, 470 - frame * 7, 21, 50},
            {8 + (frame % 4) * 9, 2, 9, 14}};
}

void drawFrame(SDL_Surface* picture, int frame) {
    // Writes the 16-bit landscape straight into each row at the surface's pitch. The landscape is
    // the same every frame, so only the figures and the score differ between frames.
    for (int y = 0; y < 480; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < 640; ++x) row[x] = static_cast<std::uint16_t>((x * 37 + y * 91) ^ (x * y));
    }
    const std::vector<SDL_Rect> parts = movingParts(frame);
    // The three figures get colours that shift with the frame number, so even a figure that
    // overlaps its old place changes pixels.
    for (int i = 0; i < 3; ++i) SDL_FillRect(picture, &parts[i], static_cast<Uint32>(0xF800 >> i) + frame);
    SDL_FillRect(picture, &parts[3], 0xFFFF);
}

// Where frame differs from the frame before: what moved, where it was and is.
SDL_Rect changedFrom(int before, int frame) {
    // Unions all four parts of both frames, starting from the first part of the newer frame. For
    // frames 0 and 1 the first rectangles (17,40,48x64) and (20,41,48x64) give (17,40,51x65)
    // before the others are added.
    SDL_Rect all = movingParts(frame)[0];
    for (int f : {before, frame}) {
        for (const SDL_Rect& r : movingParts(f)) {
            const SDL_Rect was = all;
            SDL_UnionRect(&was, &r, &all);
        }
    }
    return all;
}

class SdlVideoPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Windows in memory: no display, no graphics library.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // This must run after the hint, because the hint picks the driver when the video subsystem
        // starts.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        picture_.reset(SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565));
        ASSERT_TRUE(picture_);
        window_ = makeWindow();
        presenter_ = SdlVideoPresenter::create(window_.get());
        ASSERT_TRUE(presenter_);
        // Tests past this point rely on the window-surface path, since its pixels can be read back
        // from SDL_GetWindowSurface.
        ASSERT_FALSE(presenter_->usesRenderer()) << "the window-surface path is the one that sends parts";
    }
    // Tears down in reverse order: the presenter before its window, and both before the video
    // subsystem quits.
    void TearDown() override {
        presenter_.reset();
        window_.reset();
        picture_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static WindowPtr makeWindow() {
        return WindowPtr(SDL_CreateWindow("presenter", 0, 0, kDesktopW, kDesktopH, SDL_WINDOW_BORDERLESS));
    }

    // Told: the presenter hears where each frame changed, as the game's
    // back buffer tells it (the whole picture the first time).
    void show(int frame) {
        drawFrame(picture_.get(), frame);
        // The first frame always counts as changed everywhere. After that the change is the union
        // from changedFrom, but it is passed on only when told_ is set. Otherwise the presenter
        // gets null and has to find the changes itself.
        const SDL_Rect changed = lastFrame_ < 0 ? SDL_Rect{0, 0, 640, 480} : changedFrom(lastFrame_, frame);
        lastFrame_ = frame;
        ASSERT_TRUE(presenter_->show(picture_.get(), SDL_Rect{0, 0, 640, 480}, told_ ? &changed : nullptr));
    }

    // Copies only the visible bytes of each row, so differences in padding never count. With no
    // window surface the result is empty.
    static std::vector<std::uint8_t> pixelsOf(SDL_Window* window) {
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        std::vector<std::uint8_t> pixels;
        if (!screen) return pixels;
        const std::size_t rowBytes = static_cast<std::size_t>(screen->w) * screen->format->BytesPerPixel;
        for (int y = 0; y < screen->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(screen->pixels) + y * screen->pitch;
            pixels.insert(pixels.end(), row, row + rowBytes);
        }
        return pixels;
    }

    // What a presenter that never saw a frame before shows for this one.
    std::vector<std::uint8_t> fullPresentOf(int frame) {
        // The comparison window is given the current size of the window under test, so that both
        // letterbox the same way after a resize.
        WindowPtr other = makeWindow();
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_.get(), &w, &h);
        SDL_SetWindowSize(other.get(), w, h);
        auto fresh = SdlVideoPresenter::create(other.get());
        if (!fresh) return {};
        // This redraws picture_ with the given frame, so picture_ holds that frame afterwards.
        drawFrame(picture_.get(), frame);
        if (!fresh->show(picture_.get(), SDL_Rect{0, 0, 640, 480})) return {};
        return pixelsOf(other.get());
    }

    // Leaves marks in the window's pixels, as a desktop that lost them would.
    void spoilWindow() {
        SDL_Surface* screen = SDL_GetWindowSurface(window_.get());
        ASSERT_TRUE(screen);
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 0, 255));
    }

    // SDL calls its event watchers while the event is pushed. The flush then takes it off the
    // queue, so it is never left for a later poll.
    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.windowID = SDL_GetWindowID(window_.get());
        SDL_PushEvent(&e);
        SDL_FlushEvent(SDL_WINDOWEVENT);
    }

    // When told_ is set, show passes the changed rectangle, and lastFrame_ of -1 makes the first
    // show count as whole.
    bool told_ = false;
    int lastFrame_ = -1;
    SurfacePtr picture_;
    WindowPtr window_;
    std::unique_ptr<SdlVideoPresenter> presenter_;
};

TEST_F(SdlVideoPresenterTest, PartialPresentsShowWhatOneFullPresentShowsInTheLetterbox) {
    // The second pass goes on from frame 11, so its first change runs from frame 11 to frame 0.
    // After twelve frames each pass must match one full present of frame 11.
    for (bool told : {false, true}) {
        told_ = told;
        for (int frame = 0; frame < 12; ++frame) show(frame);
        EXPECT_TRUE(pixelsOf(window_.get()) == fullPresentOf(11)) << told;
    }
}

// Told where a frame changed, the presenter compares only there: a mark left
// elsewhere in the picture stays unsent until the window needs all of it.
TEST_F(SdlVideoPresenterTest, ToldWhereAFrameChangedItLooksNowhereElse) {
    told_ = true;
    show(0);
    show(1);
    const std::vector<std::uint8_t> before = pixelsOf(window_.get());
    // The picture is drawn again as frame 1, so the only difference from what was shown is the
    // mark near the bottom-right corner.
    drawFrame(picture_.get(), 1);
    const SDL_Rect mark{600, 460, 4, 4};
    SDL_FillRect(picture_.get(), &mark, 0x07E0);
    // An empty change means the presenter has nothing to compare, so the window stays byte for
    // byte the same.
    const SDL_Rect nowhere{0, 0, 0, 0};
    ASSERT_TRUE(presenter_->show(picture_.get(), SDL_Rect{0, 0, 640, 480}, &nowhere));
    EXPECT_TRUE(pixelsOf(window_.get()) == before);
    ASSERT_TRUE(presenter_->show(picture_.get(), SDL_Rect{0, 0, 640, 480}, &mark));
    EXPECT_FALSE(pixelsOf(window_.get()) == before);
}

TEST_F(SdlVideoPresenterTest, OnlyWhatChangedIsDrawnAgain) {
    // Runs untold, so the presenter has to find the changes between frames 0 and 1 by itself.
    show(0);
    // The top-left window corner is a bar, the picture's centre is landscape
    // in every frame: neither is drawn again without a reason.
    SDL_Surface* screen = SDL_GetWindowSurface(window_.get());
    ASSERT_TRUE(screen);
    const SDL_Rect bar{0, 0, 8, 8};
    const SDL_Rect landscape{kDesktopW / 2, 800, 8, 8};
    SDL_FillRect(screen, &bar, SDL_MapRGB(screen->format, 255, 0, 255));
    SDL_FillRect(screen, &landscape, SDL_MapRGB(screen->format, 255, 0, 255));
    show(1);
    // The window pixels are read as 32-bit values at row 800, column kDesktopW/2. This is the spot
    // of the landscape mark.
    const auto* marked = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(screen->pixels) +
                                                                800 * screen->pitch) + kDesktopW / 2;
    EXPECT_EQ(*marked, SDL_MapRGB(screen->format, 255, 0, 255));
    show(2);
    EXPECT_FALSE(pixelsOf(window_.get()) == fullPresentOf(2)) << "the marks stayed: nothing was sent in full";
}

TEST_F(SdlVideoPresenterTest, AfterTheWindowChangedTheWholePictureIsShownAgain) {
    // Each kind of change runs twice: untold in the first three rounds and told in the last three.
    enum class Change { ModeSwitch, Expose, MinimiseAndRestore };
    for (Change change : {Change::ModeSwitch, Change::Expose, Change::MinimiseAndRestore, Change::ModeSwitch,
                          Change::Expose, Change::MinimiseAndRestore}) {
        SCOPED_TRACE(static_cast<int>(change));
        SCOPED_TRACE(told_);
        // Each round shows frames 0 to 3 from scratch. Frame 4 is shown during the change, and
        // frames 5 and 6 after it must match one full present of frame 6.
        for (int frame = 0; frame < 4; ++frame) show(frame);
        switch (change) {
            case Change::ModeSwitch:
                // A frame shown at a different window size must not let later frames send only
                // their changes at the old geometry.
                SDL_SetWindowSize(window_.get(), 1280, 1024);
                show(4);
                SDL_SetWindowSize(window_.get(), kDesktopW, kDesktopH);
                break;
            case Change::Expose:
                spoilWindow();
                windowEvent(SDL_WINDOWEVENT_EXPOSED);
                break;
            case Change::MinimiseAndRestore:
                // Frame 4 is shown while minimised, and the window is spoiled before the restore.
                // After the restore, the whole picture must be sent again.
                windowEvent(SDL_WINDOWEVENT_MINIMIZED);
                show(4);
                spoilWindow();
                windowEvent(SDL_WINDOWEVENT_RESTORED);
                break;
        }
        show(5);
        show(6);
        EXPECT_TRUE(pixelsOf(window_.get()) == fullPresentOf(6));
        // Set after the third round, so from the fourth round on, show passes changed rectangles.
        if (change == Change::MinimiseAndRestore) told_ = true;  // the second three, told
    }
}

// A platform's own sender (the browser's canvas) is handed the rectangles of
// the window that changed: the whole window first, then rectangles that hold
// every pixel that differs. A sender that fails makes the show fail.
std::vector<SDL_Rect> sentRects;
// Tests set this to false to make the sender fail even though it has recorded its rectangles.
bool senderWorks = true;
// Records every rectangle, then does SDL's own update. It returns false if the flag is off or SDL
// reports an error.
bool recordingSender(SDL_Window* window, const SDL_Rect* rects, int count) {
    sentRects.insert(sentRects.end(), rects, rects + count);
    return senderWorks && SDL_UpdateWindowSurfaceRects(window, rects, count) == 0;
}

TEST_F(SdlVideoPresenterTest, AnOwnSenderGetsEveryChangedPixel) {
    SdlVideoPresenter::setRectSender(&recordingSender);
    // The destructor puts back the default sender and the flag even when an assertion leaves the
    // test early, so later tests are not affected.
    struct Restore {
        ~Restore() {
            SdlVideoPresenter::setRectSender(nullptr);
            senderWorks = true;
        }
    } restore;
    sentRects.clear();
    show(0);
    ASSERT_EQ(sentRects.size(), 1u);
    EXPECT_TRUE(sentRects[0].x == 0 && sentRects[0].y == 0 && sentRects[0].w == kDesktopW &&
                sentRects[0].h == kDesktopH);
    // before is the window after frame 0. after is a fresh full present of frame 1, which also
    // leaves frame 1 drawn in picture_.
    const std::vector<std::uint8_t> before = pixelsOf(window_.get());
    const std::vector<std::uint8_t> after = fullPresentOf(1);
    ASSERT_EQ(before.size(), static_cast<std::size_t>(kDesktopW) * kDesktopH * 4);
    ASSERT_EQ(after.size(), before.size());
    sentRects.clear();
    show(1);
    ASSERT_FALSE(sentRects.empty());
    EXPECT_TRUE(pixelsOf(window_.get()) == after);
    // Every 4-byte window pixel that differs between the two frames must lie inside at least one
    // rectangle sent for frame 1.
    for (int y = 0; y < kDesktopH; ++y) {
        for (int x = 0; x < kDesktopW; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * kDesktopW + static_cast<std::size_t>(x)) * 4;
            if (std::memcmp(&before[at], &after[at], 4) == 0) continue;
            const SDL_Point p{x, y};
            bool sent = false;
            for (const SDL_Rect& r : sentRects) sent = sent || SDL_PointInRect(&p, &r);
            ASSERT_TRUE(sent) << x << "," << y;
        }
    }
    // The presenter must pass on the sender's failure as a failed show.
    senderWorks = false;
    drawFrame(picture_.get(), 2);
    EXPECT_FALSE(presenter_->show(picture_.get(), SDL_Rect{0, 0, 640, 480}));
}

}  // namespace
