/*
 * Checks whether the video library can be used, then builds the device, primary surface, back
 * buffer and clipper for the game window, shows composed frames, and tears all of these down
 * again. The constructor sets library_, and every later call checks it first. create must run
 * before present. Windowed play also needs fitBackBuffer, because create leaves the back buffer
 * null there. release drops the objects in an order that detaches the clipper and clears the
 * borrowed back buffer before the primary surface goes.
 */
#include "display/display.h"

#include <string>

#include "display/plain_surface.h"
#include "platform/game_error.h"

namespace {

// Windows-1252 texts: \xFC is u-umlaut, \xF6 o-umlaut.
const char* const kMissingLibraryText =
    "DirectX ist nicht auf diesem Computer installiert. F\xFCr den Betrieb des Shooters\n"
    "wird eine DirectX Version ab 7.0 ben\xF6tigt. Die aktuelle Version von DirectX\n"
    "finden sie auf der Webseite von Microsoft. ";
const char* const kOutdatedLibraryText =
    "Eine \xE4ltere Version von DirectX ist auf diesem Computer installiert. F\xFCr den Betrieb des Shooters\n"
    "wird eine DirectX Version ab 7.0 ben\xF6tigt. Die aktuelle Version von DirectX\n"
    "finden sie auf der Webseite von Microsoft. ";
const char* const kVendorAddress = "http://www.microsoft.com/directx";
const char* const kErrorCaption = "Fehler";

}  // namespace

Display::Display(platform::VideoSystem* video, platform::MessageBoxes& boxes) : video_(video) {
    using Availability = platform::VideoSystem::Availability;
    // A missing video system counts as a missing library, so library_ stays false and create
    // refuses.
    const Availability availability = video_ ? video_->availability() : Availability::Missing;
    if (availability == Availability::Missing) {
        boxes.show(kErrorCaption, std::string(kMissingLibraryText) + kVendorAddress);
    } else if (availability == Availability::Outdated) {
        boxes.show(kErrorCaption, std::string(kOutdatedLibraryText) + kVendorAddress);
    } else {
        library_ = true;
    }
}

Display::~Display() { release(false); }

bool Display::create(platform::WindowHandle window, bool fullscreen, std::int32_t width, std::int32_t height) {
    if (!library_) return false;
    window_ = window;
    fullscreen_ = fullscreen;
    try {
        directDraw_ = video_->createDevice();
        if (!directDraw_) throw GameError();
        if (!directDraw_->setCooperativeLevel(window, fullscreen)) throw GameError();
        if (fullscreen && !directDraw_->setDisplayMode(width, height, 16)) throw GameError();
        // Without a visible surface, windowed frames are composed but never shown.
        primary_ = directDraw_->createPrimarySurface(fullscreen ? 1 : 0);
        if (fullscreen) {
            if (!primary_) throw GameError();
            backBuffer_ = primary_->attachedBackBuffer();
            if (!backBuffer_) throw GameError();
        }
        clipper_ = directDraw_->createClipper();
        if (!clipper_ || !clipper_->setWindow(window)) throw GameError();
        if (primary_ && !primary_->setClipper(clipper_.get())) throw GameError();
    } catch (const GameError&) {
        // Any failed step undoes the earlier ones without restoring the display mode.
        release(false);
        return false;
    }
    return true;
}

void Display::release(bool restoreDisplayMode) {
    if (fullscreen_ && restoreDisplayMode && directDraw_) directDraw_->restoreDisplayMode();
    // The clipper is taken off the primary surface before it is destroyed. backBuffer_ is cleared
    // before primary_, because full screen it points into the primary's flip chain.
    if (primary_) primary_->setClipper(nullptr);
    clipper_.reset();
    backBuffer_ = nullptr;
    ownBackBuffer_.reset();
    primary_.reset();
    directDraw_.reset();
}

void Display::fitBackBuffer(const platform::Rect& clientRect) {
    // Full screen, the flip chain's back buffer keeps its size. Windowed, a client rectangle of
    // 0,0 to 800,600 asks for an 800 by 600 buffer.
    if (!library_ || !directDraw_ || fullscreen_) return;
    const std::int32_t w = clientRect.right - clientRect.left;
    const std::int32_t h = clientRect.bottom - clientRect.top;
    if (backBuffer_) {
        const SurfaceSize size = surfaceSize(backBuffer_);
        if (size.width == w && size.height == h) return;
    }
    backBuffer_ = nullptr;
    ownBackBuffer_.reset();
    try {
        // Negative sizes (a bogus rectangle) are refused by the device.
        ownBackBuffer_ = createPlainSurface(w, h, directDraw_.get());
    } catch (const GameError&) {
        // On failure backBuffer_ ends up null, so present does nothing until a later call
        // succeeds.
        ownBackBuffer_.reset();
    }
    backBuffer_ = ownBackBuffer_.get();
}

void Display::presentWindowed() {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The client origin 0,0 becomes the window's position on screen, and the whole back buffer is
    // copied there.
    directDraw_->clientToScreen(window_, x, y);
    const SurfaceSize size = surfaceSize(backBuffer_);
    const platform::Rect dest{x, y, x + size.width, y + size.height};
    const platform::Rect source{0, 0, size.width, size.height};
    primary_->blt(&dest, *backBuffer_, &source, platform::kBltPlain);
}

void Display::present() {
    // presentWindowed needs both surfaces, and both checks happen here.
    if (!library_ || !backBuffer_ || !primary_) return;
    if (fullscreen_) {
        primary_->flip();
    } else {
        presentWindowed();
    }
}

void Display::copyToAllBuffers() {
    if (!library_ || !fullscreen_ || !backBuffer_ || !primary_) return;
    // Four rounds of copying the back buffer onto the primary surface and flipping.
    for (int i = 0; i < 4; ++i) {
        presentWindowed();
        primary_->flip();
    }
}
