/*
 * Shows a rectangle of a surface in a window, either through an accelerated renderer's texture or,
 * when that renderer would draw on the processor anyway, by scaling straight into the window
 * surface. show checks the part, records the caller's changed rectangle, may drop early frames
 * when unpaced, takes one of the two paths and then paces. Both paths keep a copy of the last
 * shown pixels (shown_) along with the window size and part geometry, so a later frame of the same
 * geometry is compared and skipped when nothing differs. The window-surface path also scales and
 * sends only the changed areas. An event watch marks the copy stale on exposure, restore or
 * resize, which forces a full redraw.
 */
#include "platform/sdl/sdl_video_presenter.h"

#include <cstddef>
#include <cstring>

namespace platform {
namespace {

constexpr int kFallbackRefreshRate = 60;
// The glGetString query for the renderer's name string.
constexpr unsigned kGlRenderer = 0x1F01;

// True when the renderer draws on the processor: SDL's software renderer or
// OpenGL on a software rasteriser.
bool rendersOnProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Unreadable info counts as processor rendering, so create falls back to the window surface.
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0) return true;
    // Accelerated backends other than OpenGL are taken as hardware without further checks.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    // Fetched through SDL, so no OpenGL linking is needed; a missing function or string counts as
    // hardware.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software") ||
           std::strstr(name, "swrast");
}

// Function-local statics shared by every presenter. create reads this flag to decide vsync, but
// show and pace read it on each frame, so it also changes the pacing of presenters that already
// exist.
bool& unpacedFlag() {
    static bool unpaced = false;
    return unpaced;
}

SdlVideoPresenter::RectSender& rectSender() {
    static SdlVideoPresenter::RectSender sender = nullptr;
    return sender;
}

// A sender that was handed in replaces SDL's rectangle update entirely.
bool sendRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    if (rectSender()) return rectSender()(window, rects, count);
    return SDL_UpdateWindowSurfaceRects(window, rects, count) == 0;
}

bool sendWhole(SDL_Window* window, const SDL_Surface* screen) {
    // With a sender, the whole window surface goes out as one rectangle.
    if (!rectSender()) return SDL_UpdateWindowSurface(window) == 0;
    const SDL_Rect whole{0, 0, screen->w, screen->h};
    return rectSender()(window, &whole, 1);
}

bool sameViewport(const Viewport& a, const Viewport& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

void SdlVideoPresenter::setUnpaced(bool unpaced) { unpacedFlag() = unpaced; }
void SdlVideoPresenter::setRectSender(RectSender sender) { rectSender() = sender; }

std::unique_ptr<SdlVideoPresenter> SdlVideoPresenter::create(SDL_Window* window) {
    if (!window) return nullptr;
    // Asked once per run: a window that had a surface cannot always get one
    // back after a renderer came and went.
    static bool rendererWorthIt = true;
    // When unpaced, vsync is not requested, so presenting never blocks on the display.
    SDL_Renderer* renderer = rendererWorthIt
                   ? SDL_CreateRenderer(window, -1,
                                        SDL_RENDERER_ACCELERATED | (unpacedFlag() ? 0 : SDL_RENDERER_PRESENTVSYNC))
                   : nullptr;
    // A software renderer costs more than scaling into the window surface, so it is discarded.
    if (renderer && rendersOnProcessor(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) {
        // Once any window ends up without a renderer, every later create in this run skips trying
        // one.
        rendererWorthIt = false;
        // SDL would back the window's pixels with a renderer of its own, the
        // same software rasteriser: ask for the plain shared-memory image.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Without a renderer the window must yield a surface, or no presenter is made.
    if (!renderer && !SDL_GetWindowSurface(window)) return nullptr;
    return std::unique_ptr<SdlVideoPresenter>(new SdlVideoPresenter(window, renderer));
}

SdlVideoPresenter::SdlVideoPresenter(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {
    SDL_RendererInfo info;
    // vsync_ records what the driver granted, not what was asked; pace relies on it.
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    // The watch holds this pointer until the destructor removes it.
    SDL_AddEventWatch(&SdlVideoPresenter::watchWindow, this);
}

int SdlVideoPresenter::watchWindow(void* presenter, SDL_Event* event) {
    auto* self = static_cast<SdlVideoPresenter*>(presenter);
    // Event watches see the events of every window, so the ID check keeps only this one.
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(self->window_)) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // Each of these may have wiped or resized the window's pixels, so the next show
                // redraws in full and clears the bars.
                self->windowChanged_ = true;
                break;
            default:
                break;
        }
    }
    return 1;
}

// True only when shown_ can stand for what the window holds: no window event since, the same
// window size, the same part and row width, and a matching buffer size. For example, a 320 by 200
// part at 2 bytes per pixel needs 640-byte rows and 128000 bytes.
bool SdlVideoPresenter::sameGeometryAsShown(const SDL_Surface* picture, const SDL_Rect& part) const {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const int rowBytes = part.w * picture->format->BytesPerPixel;
    return !windowChanged_ && windowW == shownWindowW_ && windowH == shownWindowH_ && rowBytes == shownRowBytes_ &&
           part.x == shownPart_.x && part.y == shownPart_.y && part.w == shownPart_.w && part.h == shownPart_.h &&
           shown_.size() == static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(part.h);
}

const std::uint8_t* SdlVideoPresenter::firstPixel(const SDL_Surface* picture, const SDL_Rect& part) {
    // The ptrdiff_t casts keep y times pitch out of int arithmetic on tall surfaces.
    return static_cast<const std::uint8_t*>(picture->pixels) + static_cast<std::ptrdiff_t>(part.y) * picture->pitch +
           static_cast<std::ptrdiff_t>(part.x) * picture->format->BytesPerPixel;
}

std::vector<PixelArea> SdlVideoPresenter::changedSinceShown(const SDL_Surface* picture, const SDL_Rect& part) const {
    // The compared region is in part coordinates and starts as the whole part.
    SDL_Rect region{0, 0, part.w, part.h};
    if (unshownKnown_ && picture == shownPicture_) {
        // Only where the picture was written can it differ.
        const SDL_Rect inPart{unshown_.x - part.x, unshown_.y - part.y, unshown_.w, unshown_.h};
        // An empty accumulator means nothing was written since the last show, and a region outside
        // the part cannot show a difference; either way nothing changed.
        if (unshown_.w <= 0 || unshown_.h <= 0 || !SDL_IntersectRect(&inPart, &region, &region)) return {};
    }
    const int bytesPerPixel = picture->format->BytesPerPixel;
    // Both buffers start at the region's top-left, each with its own stride: the picture's pitch
    // and the packed rows of shown_.
    std::vector<PixelArea> areas =
        changedAreas(firstPixel(picture, part) + static_cast<std::ptrdiff_t>(region.y) * picture->pitch +
                         static_cast<std::ptrdiff_t>(region.x) * bytesPerPixel,
                     picture->pitch,
                     shown_.data() + static_cast<std::ptrdiff_t>(region.y) * shownRowBytes_ +
                         static_cast<std::ptrdiff_t>(region.x) * bytesPerPixel,
                     shownRowBytes_, region.w, region.h, bytesPerPixel);
    // Results are shifted back to part coordinates, which rememberArea and scale565 expect.
    for (PixelArea& a : areas) {
        a.x += region.x;
        a.y += region.y;
    }
    return areas;
}

void SdlVideoPresenter::noteChanges(const SDL_Surface* picture, const SDL_Rect* changed) {
    // Without a rectangle, with a different picture, or with changes already unknown, tracking
    // stays off until the next complete show, so the whole part is compared.
    if (!changed || picture != shownPicture_ || !unshownKnown_) {
        unshownKnown_ = false;
        return;
    }
    // An empty rectangle means nothing was written, so what is known stays.
    if (changed->w <= 0 || changed->h <= 0) return;
    // Rectangles accumulate across frames dropped by unpaced mode, since only a show that
    // completes resets them. For example, {0,0,10,10} joined with {20,5,5,5} gives {0,0,25,10}.
    if (unshown_.w <= 0 || unshown_.h <= 0) {
        unshown_ = *changed;
    } else {
        const SDL_Rect before = unshown_;
        SDL_UnionRect(&before, changed, &unshown_);
    }
}

// Runs after every show that succeeds, including skipped unchanged ones, and starts tracking
// changes afresh for this picture.
void SdlVideoPresenter::shownAll(const SDL_Surface* picture) {
    shownPicture_ = picture;
    unshown_ = SDL_Rect{0, 0, 0, 0};
    unshownKnown_ = true;
}

// Runs after a full draw: it copies the whole part into shown_ and records the geometry that
// sameGeometryAsShown checks. Clearing windowChanged_ here ties staleness to the last complete
// draw.
void SdlVideoPresenter::remember(const SDL_Surface* picture, const SDL_Rect& part) {
    const int rowBytes = part.w * picture->format->BytesPerPixel;
    shown_.resize(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(part.h));
    shownPart_ = part;
    shownRowBytes_ = rowBytes;
    rememberArea(picture, part, PixelArea{0, 0, part.w, part.h});
    SDL_GetWindowSize(window_, &shownWindowW_, &shownWindowH_);
    windowChanged_ = false;
    shownAll(picture);
}

// Copies one area, given in part coordinates, row by row into shown_; shown_ must already be sized
// for the part.
void SdlVideoPresenter::rememberArea(const SDL_Surface* picture, const SDL_Rect& part, const PixelArea& area) {
    const int bytesPerPixel = picture->format->BytesPerPixel;
    const std::uint8_t* first = firstPixel(picture, part);
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::memcpy(&shown_[static_cast<std::size_t>(y) * static_cast<std::size_t>(shownRowBytes_) +
                            static_cast<std::size_t>(area.x) * static_cast<std::size_t>(bytesPerPixel)],
                    first + static_cast<std::ptrdiff_t>(y) * picture->pitch +
                        static_cast<std::ptrdiff_t>(area.x) * bytesPerPixel,
                    static_cast<std::size_t>(area.w) * static_cast<std::size_t>(bytesPerPixel));
    }
}

SdlVideoPresenter::~SdlVideoPresenter() {
    // The watch is removed first, so no event reaches a presenter being destroyed; the texture
    // goes before its renderer.
    SDL_DelEventWatch(&SdlVideoPresenter::watchWindow, this);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool SdlVideoPresenter::show(SDL_Surface* picture, const SDL_Rect& part, const SDL_Rect* changed) {
    // The part must lie wholly inside the picture.
    if (!picture || part.w <= 0 || part.h <= 0 || part.x < 0 || part.y < 0 ||
        part.x + part.w > picture->w || part.y + part.h > picture->h) {
        return false;
    }
    // Changes are noted before the unpaced skip, so a dropped frame's writes still count at the
    // next show.
    noteChanges(picture, changed);
    const std::uint64_t start = SDL_GetPerformanceCounter();
    if (unpacedFlag()) {
        // A frame within one refresh period of the last sent one is dropped but reported as shown.
        // For example, with a 1,000,000 Hz counter at 60 Hz, frames under 16,666 ticks apart are
        // dropped.
        if (lastFrame_ != 0 && start - lastFrame_ < refreshPeriod()) return true;
        lastFrame_ = start;
    }
    const bool shown = renderer_ ? showWithRenderer(picture, part) : showInWindowSurface(picture, part);
    if (!shown) windowChanged_ = true;  // try in full next time
    // Paced mode sleeps after presenting; unpaced mode already timed itself above.
    if (!unpacedFlag()) pace(start);
    return shown;
}

bool SdlVideoPresenter::ensureTexture(std::uint32_t format, int width, int height) {
    // The streaming texture is reused while its format and size match. If creation fails, texture_
    // stays null and the next call tries again.
    if (texture_ && format == textureFormat_ && width == textureW_ && height == textureH_) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
    // Whole-factor scaling must keep the pixels sharp.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureFormat_ = format;
    textureW_ = width;
    textureH_ = height;
    return true;
}

bool SdlVideoPresenter::showWithRenderer(SDL_Surface* picture, const SDL_Rect& part) {
    // The skip happens only when nothing differs; any change uploads the whole part, because this
    // path has no partial update.
    if (sameGeometryAsShown(picture, part) && changedSinceShown(picture, part).empty()) {
        shownAll(picture);
        return true;
    }
    if (!ensureTexture(picture->format->format, part.w, part.h)) return false;
    const auto* first = static_cast<const std::uint8_t*>(picture->pixels) +
                        static_cast<std::ptrdiff_t>(part.y) * picture->pitch +
                        static_cast<std::ptrdiff_t>(part.x) * picture->format->BytesPerPixel;
    // The texture is exactly the part's size, filled from the part's first pixel at the picture's
    // pitch.
    if (SDL_UpdateTexture(texture_, nullptr, first, picture->pitch) != 0) return false;
    int outW = 0;
    int outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return false;
    const Viewport v = pictureViewport(outW, outH, part.w, part.h);
    const SDL_Rect dest{v.x, v.y, v.w, v.h};
    // The whole output is cleared to black each frame, so the bars around the viewport stay black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
    // shown_ is updated only after a present that succeeds.
    remember(picture, part);
    return true;
}

void SdlVideoPresenter::prepareScaling(const SDL_Surface* screen, const SDL_Rect& part, const Viewport& v) {
    // The table from each 5-6-5 value to the screen's native pixel is rebuilt only when the screen
    // format changes.
    if (colourOf565_.empty() || colourFormat_ != screen->format->format) {
        colourOf565_.resize(65536);
        for (std::uint32_t p = 0; p < 65536; ++p) {
            // Each channel is widened to 8 bits by repeating its top bits, so full intensity maps
            // to 255: r 31 gives 248 | 7 = 255.
            const std::uint32_t r = (p >> 11) & 0x1F;
            const std::uint32_t g = (p >> 5) & 0x3F;
            const std::uint32_t b = p & 0x1F;
            colourOf565_[p] = SDL_MapRGB(screen->format, static_cast<Uint8>((r << 3) | (r >> 2)),
                                         static_cast<Uint8>((g << 2) | (g >> 4)), static_cast<Uint8>((b << 3) | (b >> 2)));
        }
        colourFormat_ = screen->format->format;
    }
    sourceColumn_.resize(static_cast<std::size_t>(v.w));
    for (int x = 0; x < v.w; ++x) {
        // Nearest neighbour: viewport column x takes part column x * part.w / v.w, in 64 bits,
        // with part.x added. For example, a 320-wide part in a 960-wide viewport sends column 4 to
        // column 1.
        sourceColumn_[static_cast<std::size_t>(x)] =
            part.x + static_cast<int>(static_cast<std::int64_t>(x) * part.w / v.w);
    }
}

SDL_Rect SdlVideoPresenter::scale565(const SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* screen,
                                     const Viewport& v, const PixelArea& area) {
    // The window pixels whose nearest picture pixel lies in the area: the
    // same pixels, computed the same way, as when the whole picture is scaled.
    const auto firstCovering = [](int source, int pictureSize, int viewSize) {
        // Gives ceil(source * viewSize / pictureSize), the first viewport index whose floored
        // source index reaches source. For example, 320 to 960 with area x 10 to 12 gives x0 30
        // and x1 36.
        return static_cast<int>((static_cast<std::int64_t>(source) * viewSize + pictureSize - 1) / pictureSize);
    };
    const int x0 = firstCovering(area.x, part.w, v.w);
    const int x1 = firstCovering(area.x + area.w, part.w, v.w);
    const int y0 = firstCovering(area.y, part.h, v.h);
    const int y1 = firstCovering(area.y + area.h, part.h, v.h);
    const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    int lastSourceRow = -1;
    const std::uint32_t* lastRow = nullptr;
    for (int y = y0; y < y1; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(screen->pixels) +
                                                     static_cast<std::ptrdiff_t>(v.y + y) * screen->pitch) +
                    v.x;
        // sourceRow includes part.y. Viewport rows that map to the same source row are copied from
        // the previous output row instead of being converted again.
        const int sourceRow = part.y + static_cast<int>(static_cast<std::int64_t>(y) * part.h / v.h);
        if (sourceRow == lastSourceRow) {
            std::memcpy(out + x0, lastRow + x0, rowBytes);
            continue;
        }
        const auto* in = reinterpret_cast<const std::uint16_t*>(static_cast<const std::uint8_t*>(picture->pixels) +
                                                                static_cast<std::ptrdiff_t>(sourceRow) * picture->pitch);
        // Relies on sourceColumn_ and colourOf565_ built by prepareScaling.
        for (int x = x0; x < x1; ++x) out[x] = colourOf565_[in[sourceColumn_[static_cast<std::size_t>(x)]]];
        lastSourceRow = sourceRow;
        lastRow = out;
    }
    return SDL_Rect{v.x + x0, v.y + y0, x1 - x0, y1 - y0};
}

bool SdlVideoPresenter::showInWindowSurface(SDL_Surface* picture, const SDL_Rect& part) {
    // The surface is fetched on every show; comparing it with clearedScreen_ detects a new one.
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return false;
    const Viewport v = pictureViewport(screen->w, screen->h, part.w, part.h);
    if (v.w <= 0 || v.h <= 0) return false;
    // The table path covers only RGB565 pictures going into 4-byte window surfaces that need no
    // locking; all others use SDL_BlitScaled.
    const bool fastPath = picture->format->format == SDL_PIXELFORMAT_RGB565 &&
                          screen->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(screen);
    // Partial work needs the same surface, the same viewport and a still-valid shown_; otherwise
    // the frame is drawn in full below.
    const bool sameWindow = screen == clearedScreen_ && sameViewport(v, clearedFor_) &&
                            sameGeometryAsShown(picture, part);
    if (sameWindow) {
        const std::vector<PixelArea> areas = changedSinceShown(picture, part);
        if (areas.empty()) {
            shownAll(picture);
            return true;
        }
        if (fastPath) {
            // Only what changed is scaled and sent; the window's pixels keep the rest.
            std::vector<SDL_Rect> sent;
            sent.reserve(areas.size());
            for (const PixelArea& area : areas) {
                // Each area is scaled and also copied into shown_, keeping shown_ equal to the
                // window's pixels.
                sent.push_back(scale565(picture, part, screen, v, area));
                rememberArea(picture, part, area);
            }
            // If this send fails, show sets windowChanged_, so the next frame redraws in full.
            if (!sendRects(window_, sent.data(), static_cast<int>(sent.size()))) return false;
            shownAll(picture);
            return true;
        }
    }
    // A window that was resized, uncovered or restored may hold anything in its bars.
    if (windowChanged_ || screen != clearedScreen_ || !sameViewport(v, clearedFor_)) {
        // Clearing happens only when the surface or viewport changed or the window was disturbed;
        // otherwise the earlier black bars remain.
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        clearedScreen_ = screen;
        clearedFor_ = v;
    }
    if (fastPath) {
        prepareScaling(screen, part, v);
        scale565(picture, part, screen, v, PixelArea{0, 0, part.w, part.h});
    } else {
        SDL_Rect source = part;
        // SDL may clip dest, and the local copy keeps v unchanged.
        SDL_Rect dest{v.x, v.y, v.w, v.h};
        if (SDL_BlitScaled(picture, &source, screen, &dest) != 0) return false;
    }
    if (!sendWhole(window_, screen)) return false;
    // Only after the send succeeds is the new frame recorded as shown.
    remember(picture, part);
    return true;
}

std::uint64_t SdlVideoPresenter::refreshPeriod() const {
    SDL_DisplayMode mode;
    int rate = kFallbackRefreshRate;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) rate = mode.refresh_rate;
    // Counter ticks per refresh. For example, a 1,000,000,000 Hz counter at 60 Hz gives
    // 16,666,666.
    return SDL_GetPerformanceFrequency() / static_cast<std::uint64_t>(rate);
}

void SdlVideoPresenter::pace(std::uint64_t presentStart) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t period = refreshPeriod();
    std::uint64_t now = SDL_GetPerformanceCounter();

    // A present that blocked for a good part of a refresh has waited already.
    if (vsync_ && now - presentStart >= period / 4) {
        lastFrame_ = now;
        return;
    }
    const std::uint64_t due = lastFrame_ + period;
    if (lastFrame_ != 0 && now < due) {
        // Sleeps until one period after the last frame, in milliseconds rounded down. For example,
        // 16.7 ms minus 10 ms gives 6.
        SDL_Delay(static_cast<std::uint32_t>((due - now) * 1000 / frequency));
        now = SDL_GetPerformanceCounter();
    }
    // Keep the cadence unless the game fell more than a frame behind.
    lastFrame_ = (lastFrame_ != 0 && now < due + period) ? due : now;
}

}  // namespace platform
