#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/changed_areas.h"
#include "platform/sdl/viewport.h"

namespace platform {

// Shows the game's picture in a real window, inside the picture viewport of
// the window's current size (whole factor when framed, letterboxed in full
// screen). With a graphics card the picture goes through a texture and
// presenting waits for the display's refresh. Where rendering would run on
// the processor anyway (virtual X servers, software GL), the picture is scaled
// straight into the window's own pixels, which costs a fraction of a software
// renderer's time, and presenting sleeps to the refresh rate instead.
class SdlVideoPresenter {
public:
    static std::unique_ptr<SdlVideoPresenter> create(SDL_Window* window);
    // For a replay as fast as the machine can: presenting waits for nothing,
    // and a frame that comes sooner than the display could show it is drawn
    // but not sent. For presenters created from then on.
    static void setUnpaced(bool unpaced);
    // How rectangles of the window's own pixels reach the screen: SDL's
    // window-surface update unless a platform hands in its own (the
    // browser's SDL sends the whole canvas for any rectangle). True when sent.
    using RectSender = bool (*)(SDL_Window* window, const SDL_Rect* rects, int count);
    static void setRectSender(RectSender sender);
    ~SdlVideoPresenter();
    SdlVideoPresenter(const SdlVideoPresenter&) = delete;
    SdlVideoPresenter& operator=(const SdlVideoPresenter&) = delete;

    SDL_Window* window() const { return window_; }
    bool usesRenderer() const { return renderer_ != nullptr; }
    // Shows part of picture as the whole frame. Of a frame in the same window
    // as the last one only what changed is scaled and sent (a still screen
    // costs the desktop nothing), unless the window was uncovered, restored or
    // resized since; the pacing to the refresh rate stays. changed, when
    // known, is where the picture's pixels may differ from what they were
    // at the picture's last show; only there is it compared with what the
    // window shows.
    bool show(SDL_Surface* picture, const SDL_Rect& part, const SDL_Rect* changed = nullptr);

private:
    SdlVideoPresenter(SDL_Window* window, SDL_Renderer* renderer);
    static int watchWindow(void* presenter, SDL_Event* event);
    static const std::uint8_t* firstPixel(const SDL_Surface* picture, const SDL_Rect& part);
    bool sameGeometryAsShown(const SDL_Surface* picture, const SDL_Rect& part) const;
    std::vector<PixelArea> changedSinceShown(const SDL_Surface* picture, const SDL_Rect& part) const;
    void remember(const SDL_Surface* picture, const SDL_Rect& part);
    // Where the picture changed since its last show, as the caller tells it.
    void noteChanges(const SDL_Surface* picture, const SDL_Rect* changed);
    // The window shows all of the picture as it is now.
    void shownAll(const SDL_Surface* picture);
    void rememberArea(const SDL_Surface* picture, const SDL_Rect& part, const PixelArea& area);
    bool showWithRenderer(SDL_Surface* picture, const SDL_Rect& part);
    bool showInWindowSurface(SDL_Surface* picture, const SDL_Rect& part);
    bool ensureTexture(std::uint32_t format, int width, int height);
    void prepareScaling(const SDL_Surface* screen, const SDL_Rect& part, const Viewport& v);
    // Scales the area of the part into the viewport; returns the window
    // pixels it wrote.
    SDL_Rect scale565(const SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* screen, const Viewport& v,
                      const PixelArea& area);
    void pace(std::uint64_t presentStart);
    std::uint64_t refreshPeriod() const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t textureFormat_ = 0;
    int textureW_ = 0;
    int textureH_ = 0;
    bool vsync_ = false;
    std::uint64_t lastFrame_ = 0;

    // What the window shows now: the picture's pixels, their place and the
    // window's size; stale once the window was uncovered or changed.
    std::vector<std::uint8_t> shown_;
    SDL_Rect shownPart_{0, 0, 0, 0};
    int shownRowBytes_ = 0;
    int shownWindowW_ = 0;
    int shownWindowH_ = 0;
    bool windowChanged_ = true;
    // Which picture the window shows, and where that picture changed since
    // (in its own coordinates) when every change was told.
    const SDL_Surface* shownPicture_ = nullptr;
    SDL_Rect unshown_{0, 0, 0, 0};
    bool unshownKnown_ = false;

    // Window-surface path: 5-6-5 to the window's 32-bit pixels, the source
    // column of every target column, and what the bars were last cleared for.
    std::vector<std::uint32_t> colourOf565_;
    std::uint32_t colourFormat_ = 0;
    std::vector<int> sourceColumn_;
    SDL_Surface* clearedScreen_ = nullptr;
    Viewport clearedFor_;
};

}  // namespace platform
