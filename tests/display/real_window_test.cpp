// The game's frame in a real window on a virtual X server: the test runs
// itself again under its own `xvfb-run -a`, shows a test picture windowed and
// full screen, photographs the X screen and checks where the picture landed.
// The screenshots stay in the build folder (real_window/) to be looked at.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/surface.h"
#include "fakes/told_messages.h"
#include "platform/system_clock.h"
#include "platform/sdl/sdl_video_system.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/sdl/viewport.h"

namespace {

// Set only in the copy of this process started under xvfb-run; without it, the test launches that
// copy and checks its exit status.
const char* const kChildFlag = "SHOOTER_REAL_WINDOW_CHILD";
// Screenshots and the child's log are kept here after the run.
const std::string kShotDir = std::string(SHOOTER_BINARY_DIR) + "/real_window";

struct Rgb {
    int r, g, b;
};

// The test picture: four quadrants of clear colours; a keyed crosshair goes on top.
Rgb quadrantColour(int x, int y) {
    // The sampled points in expectPicture lie well inside each quadrant, away from the crosshair
    // and the borders.
    if (y < 240) return x < 320 ? Rgb{248, 0, 0} : Rgb{0, 252, 0};
    return x < 320 ? Rgb{0, 0, 248} : Rgb{248, 252, 0};
}

void paintQuadrants(Surface& s, platform::VideoDevice* device) {
    ASSERT_TRUE(s.create(640, 480, device));
    ASSERT_TRUE(s.lock());
    // Rows are written as blue, green, red per pixel, three bytes each.
    std::vector<std::uint8_t> row(640 * 3);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Rgb c = quadrantColour(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(c.b);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(c.g);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(c.r);
        }
        ASSERT_TRUE(s.writeRow(row.data(), y, true));
    }
    ASSERT_TRUE(s.unlock());
}

void paintCrosshair(Surface& s, platform::VideoDevice* device) {
    ASSERT_TRUE(s.create(30, 30, device));
    ASSERT_TRUE(s.lock());
    // Every pixel is white; the mask decides which ones the keyed draw keeps.
    std::vector<std::uint8_t> row(30 * 3, 255);
    std::vector<std::uint8_t> mask(30);
    for (int y = 0; y < 30; ++y) {
        // Mask 0 falls on columns 14 and 15 and rows 14 and 15, a two-pixel cross through the
        // middle. The white found at picture x 320 (cursor column 15) shows that cells with mask 0
        // are the ones drawn.
        for (int x = 0; x < 30; ++x) mask[static_cast<std::size_t>(x)] = (x / 2 == 7 || y / 2 == 7) ? 0 : 1;
        ASSERT_TRUE(s.writeRow(row.data(), y, true));
        ASSERT_TRUE(s.applyMaskRow(mask.data(), y));
    }
    ASSERT_TRUE(s.unlock());
}

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(int x, int y) const {
        // Three bytes per pixel, rows stored one after another with no padding, as read with
        // stride 0.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Writes the PNG under kShotDir, then reads it back as 8-bit RGB. Returns false if import fails or
// libpng cannot read the file.
bool takeScreenshot(const std::string& name, Screenshot& shot) {
    const std::string path = kShotDir + "/" + name + ".png";
    const std::string command = "/usr/bin/import -window root " + path;
    if (std::system(command.c_str()) != 0) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    shot.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr) != 0;
}

bool near(const Rgb& a, const Rgb& b) {
    // Up to 8 per channel allows for rounding on the way through the 565 surfaces and any scaling.
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

// windowProcedure is a plain function and cannot capture, so it reaches the fixture's window
// system through this pointer, set in SetUp and cleared in TearDown.
platform::SdlWindowSystem* windowSystem = nullptr;

platform::MessageResult windowProcedure(platform::WindowHandle window, std::uint32_t id, platform::WParam wParam,
                                        platform::LParam lParam) {
    return windowSystem->defWindowProc(window, id, wParam, lParam);
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The parent process opens no window; it only starts the child.
        if (std::getenv(kChildFlag) == nullptr) return;
        windowSystem = &windows_;
        ASSERT_TRUE(windows_.registerClass("MainWClass", windowProcedure));
        window_ = windows_.createWindow("MainWClass", "Shooter", platform::WS_OVERLAPPEDWINDOW, 0);
        ASSERT_NE(window_, 0u);
        // The request is 640x480; the window manager and SDL may still give a larger size, which
        // the test reads back later.
        windows_.moveWindow(window_, 0, 0, 640, 480);
        windows_.showWindow(window_);
    }
    void TearDown() override {
        if (window_ != 0) windows_.destroyWindow(window_);
        windowSystem = nullptr;
    }

    // Runs frames for a while: the message queue, the fit, the picture, the
    // crosshair, present, and the game loop's 1 ms sleep.
    void runFrames(Display& display, Surface& picture, Surface& cursor, std::uint32_t milliseconds, int* frames) {
        platform::SystemClock clock;
        const std::uint32_t start = clock.tickCount();
        // Unsigned subtraction keeps the elapsed time right even if the tick count wraps during
        // the run.
        while (clock.tickCount() - start < milliseconds) {
            // All pending messages are dispatched before each frame, so resizes and style changes
            // reach clientRect first.
            while (windows_.peekMessage()) {
                platform::Message m;
                if (!windows_.getMessage(m)) break;
                windows_.dispatchMessage(m);
            }
            const platform::Rect client = windows_.clientRect(window_);
            display.fitBackBuffer(client);
            // After a fit to an empty client area there is no back buffer, and the frame is only
            // presented.
            if (platform::VideoSurface* back = display.backBuffer()) {
                Surface::fillGrey(back, &client);
                picture.draw(back, &client, 0, 0, false, 100);
                // 305,225 puts the 30x30 cursor's cross at picture x 319 to 320 and y 239 to 240.
                cursor.draw(back, &client, 305, 225, true, 100);
            }
            display.present();
            if (frames) ++*frames;
            clock.sleep(1);
        }
    }

    // The picture must fill the viewport of the window at (wx, wy) of size
    // (ww, wh), with black bars around it.
    void expectPicture(const Screenshot& shot, int wx, int wy, int ww, int wh) {
        const platform::Viewport v = platform::pictureViewport(ww, wh, 640, 480);
        for (const auto& p : {std::pair<int, int>{100, 100}, {500, 100}, {100, 400}, {500, 400}, {10, 470}}) {
            // Maps a picture point into the screenshot: the window origin, plus the viewport
            // offset, plus the point scaled by viewport width over 640. For example, 100 in a
            // viewport 1280 wide lands at 200.
            const int sx = wx + v.x + p.first * v.w / 640;
            const int sy = wy + v.y + p.second * v.h / 480;
            if (sx >= shot.width || sy >= shot.height) continue;  // the window may reach past the screen
            const Rgb c = quadrantColour(p.first, p.second);
            EXPECT_TRUE(near(shot.at(sx, sy), c)) << "picture " << p.first << "," << p.second << " at " << sx << ","
                                                  << sy;
        }
        // The crosshair's white bar crosses the middle.
        EXPECT_TRUE(near(shot.at(wx + v.x + 320 * v.w / 640, wy + v.y + 235 * v.h / 480), Rgb{248, 252, 248}));
        // A left bar exists only when the viewport is narrower than the window; its midpoint, at
        // half height, must be black.
        if (v.x > 0) {
            EXPECT_TRUE(near(shot.at(wx + v.x / 2, wy + wh / 2), Rgb{0, 0, 0})) << "left bar";
        }
    }

    platform::SdlWindowSystem windows_;
    platform::WindowHandle window_ = 0;
};

// Seconds of processor time this process has used.
double processorSeconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces, so parsing starts after the last ')'. The
    // +2 skips ") ", making the first field read number 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    for (int i = 3; fields >> field; ++i) {
        // Fields 14 and 15 are user and system time in clock ticks, turned into seconds with
        // _SC_CLK_TCK.
        if (i == 14) utime = std::stoull(field);
        if (i == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TEST_F(RealWindow, ShowsTheFrameWindowedAndFullScreen) {
    if (std::getenv(kChildFlag) == nullptr) {
        if (access("/usr/bin/xvfb-run", X_OK) != 0 || access("/usr/bin/import", X_OK) != 0) {
            GTEST_SKIP() << "needs xvfb-run and ImageMagick's import";
        }
        mkdir(kShotDir.c_str(), 0755);
        // X11, Mesa and fontconfig keep memory to the end on purpose.
        const std::string command = std::string(kChildFlag) +
                                    "=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 /usr/bin/xvfb-run -a -s "
                                    "'-screen 0 1920x1080x24' /proc/" + std::to_string(getpid()) +
                                    "/exe --gtest_filter='RealWindow.*' > " + kShotDir + "/run.log 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "see " << kShotDir << "/run.log";
        return;
    }

    // SDL video finds the SDL window behind a game window handle through the fixture's window
    // system.
    platform::SdlVideoSystem video([this](platform::WindowHandle h) { return windows_.sdlWindow(h); });
    ShownBoxes boxes;
    Display display(&video, boxes);
    Surface picture;
    Surface cursor;

    ASSERT_TRUE(display.create(window_, false, 640, 480));
    paintQuadrants(picture, display.directDraw());
    paintCrosshair(cursor, display.directDraw());
    runFrames(display, picture, cursor, 700, nullptr);
    // Windowed, the client area the game sees stays 640 wide, whatever the real window size.
    EXPECT_EQ(windows_.clientRect(window_).right, 640);
    Screenshot windowed;
    ASSERT_TRUE(takeScreenshot("windowed", windowed));
    int wx = 0;
    int wy = 0;
    int ww = 0;
    int wh = 0;
    SDL_GetWindowPosition(windows_.sdlWindow(window_), &wx, &wy);
    SDL_GetWindowSize(windows_.sdlWindow(window_), &ww, &wh);
    std::printf("windowed: window at %d,%d size %dx%d\n", wx, wy, ww, wh);
    EXPECT_EQ(ww, 1280);  // twice the picture on a 1920x1080 desktop
    EXPECT_EQ(wh, 960);
    expectPicture(windowed, wx, wy, ww, wh);

    // Full screen as the game switches: styles first, then a new display.
    picture.destroy();
    cursor.destroy();
    // Surfaces made on the old device are destroyed before the display is released; the new
    // display repaints both on its own device.
    display.release(false);
    windows_.setStyle(window_, platform::WS_POPUP | platform::WS_VISIBLE);
    windows_.moveWindow(window_, 0, 0, 640, 480);
    ASSERT_TRUE(display.create(window_, true, 640, 480));
    paintQuadrants(picture, display.directDraw());
    paintCrosshair(cursor, display.directDraw());
    runFrames(display, picture, cursor, 700, nullptr);
    // Puts the last frame into both buffers of the flip chain, so the screenshot shows it
    // whichever buffer is on screen.
    display.copyToAllBuffers();
    Screenshot full;
    ASSERT_TRUE(takeScreenshot("fullscreen", full));
    SDL_GetWindowPosition(windows_.sdlWindow(window_), &wx, &wy);
    SDL_GetWindowSize(windows_.sdlWindow(window_), &ww, &wh);
    std::printf("full screen: window at %d,%d size %dx%d\n", wx, wy, ww, wh);
    // Full screen, the window covers the whole virtual screen.
    EXPECT_EQ(ww, 1920);
    EXPECT_EQ(wh, 1080);
    expectPicture(full, wx, wy, ww, wh);

    // The title screen's load on the processor, windowed: the figure goes to the log.
    picture.destroy();
    cursor.destroy();
    display.release(false);
    windows_.setStyle(window_, platform::WS_OVERLAPPEDWINDOW);
    windows_.moveWindow(window_, 0, 0, 640, 480);
    ASSERT_TRUE(display.create(window_, false, 640, 480));
    paintQuadrants(picture, display.directDraw());
    paintCrosshair(cursor, display.directDraw());
    const double cpuStart = processorSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    int frames = 0;
    // Five seconds of frames; the frame rate and processor share are only printed, with no limit
    // checked.
    runFrames(display, picture, cursor, 5000, &frames);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("title loop: %d frames in %.2f s (%.1f fps), processor %.1f %% of one core\n", frames, wall,
                frames / wall, 100.0 * (processorSeconds() - cpuStart) / wall);
}

}  // namespace
