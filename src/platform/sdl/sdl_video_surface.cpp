#include "platform/sdl/sdl_video_surface.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "platform/sdl/sdl_plain_transfers.h"

namespace platform {
namespace {

// SDL's own limit for one surface side.
constexpr std::int32_t kMaxSide = 16384;

// A plain copy: row copies where they apply, SDL's blitter otherwise (which
// clips the rectangles it is given, hence the copies).
bool copyPixels(SDL_Surface* from, SDL_Rect part, SDL_Surface* to, SDL_Rect dest) {
    return copyPlainRows(from, part, to, dest) || SDL_BlitSurface(from, &part, to, &dest) == 0;
}

std::uint64_t nextVersion() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Pixels of a keyed part below which the plain pixels are drawn rather than the encoded copy.
constexpr std::int64_t kSmallPart = 64 * 64;

// A cap on the places remembered: a frame copies a few whole pictures.
constexpr std::size_t kMostCopies = 16;

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool isEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

SDL_Rect common(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{0, 0, 0, 0};
    return SDL_IntersectRect(&a, &b, &r) ? r : SDL_Rect{0, 0, 0, 0};
}

bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

bool toSdlRect(const Rect& rect, SDL_Rect& out) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
    out = SDL_Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    return true;
}

std::unique_ptr<SdlVideoSurface> SdlVideoSurface::create(std::int32_t width, std::int32_t height,
                                                         const PixelFormat& format) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
    if (format.bitCount != 16 && format.bitCount != 24 && format.bitCount != 32) return nullptr;
    // Rows padded to 4 bytes. calloc hands out fresh pages already zeroed, so a
    // big picture is not cleared twice before the decoder overwrites it.
    const std::size_t pitch = (static_cast<std::size_t>(width) * (format.bitCount / 8) + 3) & ~std::size_t{3};
    PixelMemory memory(std::calloc(static_cast<std::size_t>(height), pitch));
    if (!memory) return nullptr;
    SdlSurfaceHandle plain(SDL_CreateRGBSurfaceFrom(memory.get(), width, height, static_cast<int>(format.bitCount),
                                                    static_cast<int>(pitch), format.redMask, format.greenMask,
                                                    format.blueMask, 0));
    if (!plain) return nullptr;
    // Stretched transfers must not blend or filter: a key pixel has to stay a key pixel.
    SDL_SetSurfaceBlendMode(plain.get(), SDL_BLENDMODE_NONE);
    return std::unique_ptr<SdlVideoSurface>(new SdlVideoSurface(std::move(memory), std::move(plain), format));
}

void SdlVideoSurface::FreeDeleter::operator()(void* p) const { std::free(p); }

SdlVideoSurface::SdlVideoSurface(PixelMemory memory, SdlSurfaceHandle plain, const PixelFormat& format)
    : memory_(std::move(memory)),
      plain_(std::move(plain)),
      format_(format),
      version_(nextVersion()),
      changed_{0, 0, plain_->w, plain_->h} {}

void SdlVideoSurface::written(const SDL_Rect& area) {
    const SDL_Rect hit = common(area, SDL_Rect{0, 0, width(), height()});
    if (isEmpty(hit)) return;
    keyedStale_ = true;
    version_ = nextVersion();
    changed_ = joined(changed_, hit);
    for (Copy& c : copies_) c.spoilt = joined(c.spoilt, common(hit, c.dest));
}

bool SdlVideoSurface::exchangePixels(SdlVideoSurface& other) {
    if (&other == this) return true;
    if (locked_ || other.locked_ || width() != other.width() || height() != other.height() ||
        plain_->pitch != other.plain_->pitch || plain_->format->format != other.plain_->format->format) {
        return false;
    }
    std::swap(memory_, other.memory_);
    std::swap(plain_->pixels, other.plain_->pixels);
    // The versions and the copies each holds go with the pixels: a version
    // names the same picture wherever it now lies. What was made from the
    // old pixels (the encoded copy, the keyed view) is made again.
    std::swap(version_, other.version_);
    std::swap(copies_, other.copies_);
    for (SdlVideoSurface* s : {this, &other}) {
        s->keyedStale_ = true;
        s->keyedPlain_.reset();
        s->changed_ = SDL_Rect{0, 0, s->width(), s->height()};
    }
    return true;
}

SDL_Rect SdlVideoSurface::takeChanged() {
    const SDL_Rect changed = changed_;
    changed_ = SDL_Rect{0, 0, 0, 0};
    return changed;
}

bool SdlVideoSurface::fillLock(LockedPixels& out) {
    if (locked_) return false;  // busy
    locked_ = true;
    out.pixels = static_cast<std::uint8_t*>(plain_->pixels);
    out.pitch = plain_->pitch;
    out.width = plain_->w;
    out.height = plain_->h;
    out.format = format_;
    return true;
}

bool SdlVideoSurface::lock(LockedPixels& out) {
    if (!fillLock(out)) return false;
    lockedForWrite_ = true;
    return true;
}

bool SdlVideoSurface::lockReadOnly(LockedPixels& out) {
    if (!fillLock(out)) return false;
    lockedForWrite_ = false;
    return true;
}

bool SdlVideoSurface::unlock() {
    if (!locked_) return false;
    if (lockedForWrite_) {
        written(SDL_Rect{0, 0, width(), height()});
        copies_.clear();
    }
    locked_ = false;
    lockedForWrite_ = false;
    return true;
}

bool SdlVideoSurface::setColorKey(std::uint32_t key) {
    if (hasKey_ && key_ == key) return true;
    key_ = key;
    hasKey_ = true;
    if (keyed_ && SDL_SetColorKey(keyed_.get(), SDL_TRUE, key_) != 0) keyedStale_ = true;
    if (keyedPlain_ && SDL_SetColorKey(keyedPlain_.get(), SDL_TRUE, key_) != 0) keyedPlain_.reset();
    return true;
}

SDL_Surface* SdlVideoSurface::keyedCopy() {
    if (keyed_ && !keyedStale_) return keyed_.get();
    keyed_.reset(SDL_DuplicateSurface(plain_.get()));
    if (!keyed_) return nullptr;
    SDL_SetSurfaceBlendMode(keyed_.get(), SDL_BLENDMODE_NONE);
    if (SDL_SetColorKey(keyed_.get(), SDL_TRUE, key_) != 0 || SDL_SetSurfaceRLE(keyed_.get(), 1) != 0) {
        keyed_.reset();
        return nullptr;
    }
    keyedStale_ = false;
    return keyed_.get();
}

SDL_Surface* SdlVideoSurface::keyedPlain() {
    if (keyedPlain_) return keyedPlain_.get();
    // Shares the plain pixels, so it never goes stale.
    keyedPlain_.reset(SDL_CreateRGBSurfaceFrom(plain_->pixels, plain_->w, plain_->h, plain_->format->BitsPerPixel,
                                               plain_->pitch, plain_->format->Rmask, plain_->format->Gmask,
                                               plain_->format->Bmask, 0));
    if (!keyedPlain_) return nullptr;
    SDL_SetSurfaceBlendMode(keyedPlain_.get(), SDL_BLENDMODE_NONE);
    if (SDL_SetColorKey(keyedPlain_.get(), SDL_TRUE, key_) != 0) keyedPlain_.reset();
    return keyedPlain_.get();
}

bool SdlVideoSurface::blt(const Rect* destRect, VideoSurface& source, const Rect* sourceRect,
                          std::uint32_t flags) {
    auto* from = dynamic_cast<SdlVideoSurface*>(&source);
    if (!from || from == this || locked_ || from->locked_) return false;
    SDL_Rect src{0, 0, from->width(), from->height()};
    SDL_Rect dst{0, 0, width(), height()};
    if (sourceRect && !toSdlRect(*sourceRect, src)) return false;
    if (destRect && !toSdlRect(*destRect, dst)) return false;
    const bool keyed = (flags & kBltKeySource) != 0;
    if (keyed && !from->hasKey_) return false;
    const bool stretched = src.w != dst.w || src.h != dst.h;

    if (!keyed && !stretched) return copyAgain(*from, src, dst) || plainCopy(*from, src, dst);

    int rc = 0;
    if (!stretched) {
        // An encoded row is walked from its start whatever part of it is drawn,
        // and rows above the part are walked too: for a small part of a larger
        // picture (a glyph of a font sheet) the plain pixels with the key are
        // far cheaper. Larger parts (a landscape's view) keep the encoding.
        const std::int64_t part = static_cast<std::int64_t>(src.w) * src.h;
        const bool smallPart = part < kSmallPart && 2 * part < static_cast<std::int64_t>(from->width()) * from->height();
        SDL_Surface* pixels = smallPart ? from->keyedPlain() : from->keyedCopy();
        if (!pixels) return false;
        SDL_Rect clipped = dst;
        rc = SDL_BlitSurface(pixels, &src, plain_.get(), &clipped);
    } else {
        // The encoded copy does not scale; key the plain pixels just for this transfer.
        SDL_Surface* pixels = from->plain_.get();
        if (keyed && SDL_SetColorKey(pixels, SDL_TRUE, from->key_) != 0) return false;
        SDL_Rect clipped = dst;
        rc = SDL_BlitScaled(pixels, &src, plain_.get(), &clipped);
        if (keyed) SDL_SetColorKey(pixels, SDL_FALSE, 0);
    }
    written(dst);
    return rc == 0;
}

bool SdlVideoSurface::copyAgain(SdlVideoSurface& from, const SDL_Rect& src, const SDL_Rect& dst) {
    for (Copy& c : copies_) {
        if (c.sourceVersion != from.version_ || !sameRect(c.source, src) || !sameRect(c.dest, dst)) continue;
        // The same pixels to the same place: only what was written over since needs them again.
        if (isEmpty(c.spoilt)) return true;
        const SDL_Rect redo = c.spoilt;
        SDL_Rect part{src.x + redo.x - dst.x, src.y + redo.y - dst.y, redo.w, redo.h};
        SDL_Rect to = redo;
        const bool ok = copyPixels(from.plain_.get(), part, plain_.get(), to);
        written(redo);
        if (!ok) return false;
        // written() spoilt the copies under it, this one included, which is whole again.
        c.spoilt = SDL_Rect{0, 0, 0, 0};
        return true;
    }
    return false;
}

bool SdlVideoSurface::plainCopy(SdlVideoSurface& from, const SDL_Rect& src, const SDL_Rect& dst) {
    const bool ok = copyPixels(from.plain_.get(), src, plain_.get(), dst);
    written(dst);
    // Places this copy covered whole hold its pixels now.
    copies_.erase(std::remove_if(copies_.begin(), copies_.end(), [&](const Copy& c) { return inside(c.dest, dst); }),
                  copies_.end());
    if (ok) {
        if (copies_.size() >= kMostCopies) copies_.erase(copies_.begin());
        copies_.push_back(Copy{from.version_, src, dst, SDL_Rect{0, 0, 0, 0}});
    }
    return ok;
}

bool SdlVideoSurface::colorFill(const Rect* destRect, std::uint32_t color) {
    if (locked_) return false;
    SDL_Rect dst{0, 0, width(), height()};
    if (destRect && !toSdlRect(*destRect, dst)) return false;
    written(dst);
    return fillPlainRows(plain_.get(), dst, color) || SDL_FillRect(plain_.get(), &dst, color) == 0;
}

}  // namespace platform
