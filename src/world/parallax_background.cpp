/*
 * Loads the landscape's layers from archive records and draws them, each scrolled at its own rate.
 * scrollFactor and layerOffset turn one scroll value into each layer's shift; every draw, hit test
 * and cover test uses them. beginFrame works out, for one frame's layers drawn in order, from
 * which row each one is hidden in full by a nearer layer. drawLayer then leaves those rows out
 * once, and only for the same rect and scroll. drawLayer also records the scroll that layerAt
 * tests against, and solidFrom_ is built lazily from the loaded layers.
 */
#include "world/parallax_background.h"

#include <algorithm>
#include <cstdint>

#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "image/jpeg_decoder.h"
#include "image/mask_decoder.h"
#include "platform/game_error.h"

namespace {

// Cuts one axis of the view to size; centring keeps the cut-off parts even.
void trimAxis(std::int32_t& low, std::int32_t& high, std::int32_t size, bool centre) {
    // Only an extent larger than size is cut. For example, low 0, high 800 and size 640 give
    // 0..640, or 80..720 when centred, with the 160 spare split evenly.
    const std::int32_t extent = high - low;
    if (extent <= size) return;
    high = low + size;
    if (centre) {
        const std::int32_t shift = (extent - size) / 2;
        low += shift;
        high += shift;
    }
}

}  // namespace

bool ParallaxBackground::load(ArchiveStream* stream, platform::VideoDevice* device) {
    // The derived tables and the failure text are reset, but layers from an earlier load stay, and
    // new ones are appended behind them.
    failureText_.clear();
    solidFrom_.clear();
    frameCut_.clear();
    if (!stream || !device) return false;
    try {
        std::int32_t started = 0;
        for (;;) {
            char tag[2];
            if (!stream->beginRecord(tag)) {
                // When no further record can be begun, the load ends: it succeeds if at least one
                // picture record was met, and fails otherwise.
                if (started > 0) return true;
                throw GameError("could not start block");
            }
            if (tagEquals(tag, dataformat::tag::kJpeg)) {
                // The layer is added and counted before decoding, so a picture that fails to
                // decode still leaves its layer in place.
                layers_.push_back(std::make_unique<Surface>());
                ++started;
                if (!decodeJpeg(stream, layers_.back().get(), device)) throw GameError();
            } else if (tagEquals(tag, dataformat::tag::kMask) && stream->recordLength() > 0) {
                // The mask belongs to the layer this load started last, never
                // to one left from an earlier load.
                if (started == 0 || !decodeMask(stream, layers_.back().get())) throw GameError();
            }
            // Records with other tags, and empty mask records, are passed over by closing them
            // unread.
            if (!stream->endRecord()) throw GameError();
        }
    } catch (const GameError& e) {
        // The reason is kept for failureText, and layers added so far stay.
        failureText_ = e.what();
        return false;
    }
}

const Surface* ParallaxBackground::layer(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= layers_.size()) return nullptr;
    return layers_[static_cast<std::size_t>(index)].get();
}

std::int32_t ParallaxBackground::widestLayerWidth() const {
    std::int32_t widest = 0;
    // 0 when there are no layers.
    for (const auto& l : layers_) widest = std::max(widest, l->width());
    return widest;
}

float ParallaxBackground::scrollFactor(std::int32_t width, std::int32_t viewWidth) const {
    const std::int32_t range = widestLayerWidth() - viewWidth;
    // A landscape no wider than the view cannot scroll: nothing moves.
    if (range <= 0) return 0.0f;
    // For example, widest 1920 and view 640 give a 1280-wide layer a factor of 640 / 1280 = 0.5.
    // The widest layer gets 1, and a layer narrower than the view gets a negative factor.
    return static_cast<float>(width - viewWidth) / static_cast<float>(range);
}

std::int32_t ParallaxBackground::layerOffset(std::int32_t width, std::int32_t scroll, std::int32_t viewWidth) const {
    // Scroll 1000 at factor 0.5 shifts the layer 500 pixels left.
    const float shift = static_cast<float>(scroll) * scrollFactor(width, viewWidth);
    // Only a scroll far outside the landscape gets here; the cast must not overflow.
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    return static_cast<std::int32_t>(std::clamp(shift, -kLimit, kLimit));
}

float ParallaxBackground::drawOne(const Surface& layer, platform::VideoSurface* target, const platform::Rect& rect,
                                  std::int32_t viewWidth, std::int32_t cut) const {
    const std::int32_t offset = layerOffset(layer.width(), scroll_, viewWidth);
    // A cut inside the rect draws only the rows above it; a cut at or past the bottom, such as
    // INT32_MAX, draws the layer whole.
    if (cut < rect.bottom) {
        layer.drawAbove(target, &rect, rect.left - offset, rect.top, true, cut);
    } else {
        layer.draw(target, &rect, static_cast<float>(rect.left - offset), static_cast<float>(rect.top), true, 100.0f);
    }
    return scrollFactor(layer.width(), viewWidth);
}

const std::vector<std::int32_t>& ParallaxBackground::solidRows() const {
    // Rebuilt whenever its size no longer matches the layer count.
    if (solidFrom_.size() != layers_.size()) {
        solidFrom_.clear();
        for (const auto& l : layers_) solidFrom_.push_back(l->solidRowsFrom());
    }
    return solidFrom_;
}

bool ParallaxBackground::beginFrame(const platform::Rect& rect, std::int32_t scroll, std::int32_t lastIndex,
                                    std::int32_t viewWidth, std::int32_t viewHeight) {
    // Cleared first, so a frame that returns early below leaves every layer to be drawn whole.
    frameCut_.clear();
    platform::Rect r = rect;
    trimAxis(r.left, r.right, viewWidth, false);
    trimAxis(r.top, r.bottom, viewHeight, false);
    // drawLayer must match this trimmed rect and this scroll to use the cuts.
    frameRect_ = r;
    frameScroll_ = scroll;
    // A lastIndex beyond the loaded layers is held to the last one.
    const std::int32_t last = std::min(lastIndex, layerCount() - 1);
    if (last < 0 || r.right <= r.left || r.bottom <= r.top) return false;
    const std::vector<std::int32_t>& solid = solidRows();
    // Where each drawn layer begins to cover the rect in full: a layer wide
    // enough at its offset, tall enough, opaque from solid[i] down.
    std::vector<std::int32_t> coverFrom(static_cast<std::size_t>(last) + 1, r.bottom);
    for (std::int32_t i = 0; i <= last; ++i) {
        const Surface& l = *layers_[static_cast<std::size_t>(i)];
        const std::int32_t offset = layerOffset(l.width(), scroll, viewWidth);
        // A layer covers only when its shifted picture spans the rect's full width and height. It
        // is then opaque from solid[i] rows below the top, so top 0 and solid 300 give row 300.
        if (offset >= 0 && l.width() - offset >= r.right - r.left && l.height() >= r.bottom - r.top) {
            coverFrom[static_cast<std::size_t>(i)] = std::min(r.bottom, r.top + solid[static_cast<std::size_t>(i)]);
        }
    }
    frameCut_.assign(static_cast<std::size_t>(last) + 1, r.bottom);
    std::int32_t nearest = r.bottom;
    // Walking from the nearest layer back, each layer's cut is the highest cover among the layers
    // nearer than it. For example, with bottom 480 and only layer 2 covering from row 300, layers
    // 0, 1 and 2 get cuts 300, 300 and 480.
    for (std::int32_t i = last; i >= 0; --i) {
        frameCut_[static_cast<std::size_t>(i)] = nearest;
        nearest = std::min(nearest, coverFrom[static_cast<std::size_t>(i)]);
    }
    // nearest now holds every drawn layer's cover, so it equals the top only when some layer
    // covers the rect from its first row. The rect must also be untrimmed for this to hold for the
    // caller's whole rect.
    return nearest == r.top && r == rect;
}

float ParallaxBackground::drawLayer(platform::VideoSurface* target, platform::Rect* rect, std::int32_t scroll,
                                    bool centre, std::int32_t index, std::int32_t viewWidth,
                                    std::int32_t viewHeight) {
    // The scroll is recorded even when nothing is drawn, because layerAt uses it.
    scroll_ = scroll;
    if (!target || !rect) return 0.0f;
    trimAxis(rect->left, rect->right, viewWidth, centre);
    trimAxis(rect->top, rect->bottom, viewHeight, centre);
    if (index == -1) {
        float factor = 1.0f;
        // Drawing all layers uses no cuts and returns the nearest layer's factor, or 1.0 when
        // there are no layers.
        for (const auto& l : layers_) factor = drawOne(*l, target, *rect, viewWidth, rect->bottom);
        return factor;
    }
    const Surface* chosen = layer(index);
    if (!chosen) return 1.0f;
    std::int32_t cut = rect->bottom;
    const auto i = static_cast<std::size_t>(index);
    // Cuts apply only to the rect and scroll beginFrame saw, and never to a centred draw, since
    // beginFrame trims without centring.
    if (i < frameCut_.size() && scroll == frameScroll_ && !centre && rect->left == frameRect_.left &&
        rect->top == frameRect_.top && rect->right == frameRect_.right && rect->bottom == frameRect_.bottom) {
        cut = frameCut_[i];
    }
    // One use: a layer drawn again outside the frame is drawn whole.
    if (i < frameCut_.size()) frameCut_[i] = INT32_MAX;
    return drawOne(*chosen, target, *rect, viewWidth, cut);
}

std::int32_t ParallaxBackground::layerAt(std::int32_t x, std::int32_t y) const {
    // Points outside the fixed picture hit nothing.
    if (x < 0 || x >= kPictureWidth || y < 0 || y >= kPictureHeight) return -1;
    for (std::int32_t i = layerCount() - 1; i >= 0; --i) {
        const Surface& l = *layers_[static_cast<std::size_t>(i)];
        // Searched nearest first; the point is shifted by the layer's offset as computed for a
        // 640-wide view.
        if (l.isOpaqueAt(x + layerOffset(l.width(), scroll_, kPictureWidth), y)) return i;
    }
    return -1;
}
