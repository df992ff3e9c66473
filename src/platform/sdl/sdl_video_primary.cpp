/*
 * Two visible surfaces live here. One shows frames in a window through a shared SdlVideoPresenter,
 * turning a plain copy or a flip into a show call that carries the source surface's changed
 * rectangle, so the presenter can skip unchanged pixels. The other forwards everything to a memory
 * screen and flips by exchanging pixels with its back buffer.
 */
#include "platform/sdl/sdl_video_primary.h"

#include <utility>

namespace platform {

SdlWindowPrimary::SdlWindowPrimary(std::shared_ptr<SdlVideoPresenter> presenter, const PixelFormat& format,
                                   std::int32_t width, std::int32_t height,
                                   std::unique_ptr<SdlVideoSurface> backBuffer)
    : presenter_(std::move(presenter)),
      format_(format),
      width_(width),
      height_(height),
      backBuffer_(std::move(backBuffer)) {}

bool SdlWindowPrimary::blt(const Rect* destRect, VideoSurface& source, const Rect* sourceRect,
                           std::uint32_t flags) {
    auto* from = dynamic_cast<SdlVideoSurface*>(&source);
    // Only unlocked SdlVideoSurface sources with plain copies are accepted, so no colour key or
    // other flags apply.
    if (!from || from->isLocked() || flags != kBltPlain) return false;
    SDL_Rect part{0, 0, from->width(), from->height()};
    if (sourceRect && !toSdlRect(*sourceRect, part)) return false;
    SDL_Rect dest{0, 0, part.w, part.h};
    // destRect is only checked; the part always fills the whole window viewport.
    if (destRect && !toSdlRect(*destRect, dest)) return false;
    // The window shows one picture: the copied part becomes the whole frame.
    width_ = part.w;
    height_ = part.h;
    // The changed rectangle is taken only after every check has passed.
    const SDL_Rect changed = from->takeChanged();
    return presenter_->show(from->sdlSurface(), part, &changed);
}

bool SdlWindowPrimary::flip() {
    if (!backBuffer_ || backBuffer_->isLocked()) return false;
    // A flip shows the back buffer without exchanging, so the back buffer keeps its pixels.
    const SDL_Rect changed = backBuffer_->takeChanged();
    return presenter_->show(backBuffer_->sdlSurface(), SDL_Rect{0, 0, backBuffer_->width(), backBuffer_->height()},
                            &changed);
}

bool SdlWindowPrimary::setClipper(VideoClipper* clipper) {
    clipper_ = clipper;
    return true;
}

SdlMemoryPrimary::SdlMemoryPrimary(std::unique_ptr<SdlVideoSurface> screen,
                                   std::unique_ptr<SdlVideoSurface> backBuffer)
    : screen_(std::move(screen)), backBuffer_(std::move(backBuffer)) {}

bool SdlMemoryPrimary::blt(const Rect* destRect, VideoSurface& source, const Rect* sourceRect,
                           std::uint32_t flags) {
    // Copies go straight into the memory screen, where tests can read them back.
    return screen_->blt(destRect, source, sourceRect, flags);
}

bool SdlMemoryPrimary::flip() {
    if (!backBuffer_) return false;
    // A flip exchanges the two buffers: the back buffer then holds the frame
    // shown before, as on a real flip chain.
    return screen_->exchangePixels(*backBuffer_);
}

}  // namespace platform
