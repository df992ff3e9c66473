#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/surface.h"
#include "platform/messages.h"
#include "platform/video_system.h"

class ArchiveStream;

// The landscape: a stack of wide pictures, farthest first, that scroll in
// proportion to their width, so all show their left edges at scroll 0 and
// their right edges together at the largest scroll.
class ParallaxBackground {
public:
    // The fixed picture the shot's point is measured in.
    static constexpr std::int32_t kPictureWidth = 640;
    static constexpr std::int32_t kPictureHeight = 480;

    ParallaxBackground() = default;
    ParallaxBackground(const ParallaxBackground&) = delete;
    ParallaxBackground& operator=(const ParallaxBackground&) = delete;

    // Appends a layer for every "JP" record, masked by the "PG" behind it.
    // Layers read before a failure stay.
    bool load(ArchiveStream* stream, platform::VideoDevice* device);
    void clear() {
        layers_.clear();
        solidFrom_.clear();
        frameCut_.clear();
    }
    std::int32_t layerCount() const { return static_cast<std::int32_t>(layers_.size()); }
    const Surface* layer(std::int32_t index) const;
    std::int32_t widestLayerWidth() const;
    // Why the last load failed, when the reason has a name.
    const std::string& failureText() const { return failureText_; }

    // Trims rect to the view (centred on request), draws layer index (all for
    // -1) and returns its scroll factor: 1.0 for an index without a layer,
    // 0.0 without a target.
    float drawLayer(platform::VideoSurface* target, platform::Rect* rect, std::int32_t scroll, bool centre,
                    std::int32_t index, std::int32_t viewWidth, std::int32_t viewHeight);
    // For a frame that next draws layers 0 to lastIndex in order, each once,
    // into rect (trimmed as drawLayer trims it, not centred) at this scroll:
    // each of those layers then leaves out the rows a nearer one covers in
    // full, which the nearer one would paint over anyway. True when the
    // layers cover the whole rect, so that whatever is drawn there before
    // them cannot be seen. A layer drawn otherwise is drawn whole.
    bool beginFrame(const platform::Rect& rect, std::int32_t scroll, std::int32_t lastIndex, std::int32_t viewWidth,
                    std::int32_t viewHeight);
    // The nearest layer that is opaque at the view point at the last drawn
    // scroll, or -1.
    std::int32_t layerAt(std::int32_t x, std::int32_t y) const;

    // How far a layer of width w moves relative to the widest one.
    float scrollFactor(std::int32_t width, std::int32_t viewWidth) const;
    // How far a layer of width w is shifted left at this scroll.
    std::int32_t layerOffset(std::int32_t width, std::int32_t scroll, std::int32_t viewWidth) const;

private:
    // Draws the layer into rect, leaving out the rows from cut on.
    float drawOne(const Surface& layer, platform::VideoSurface* target, const platform::Rect& rect,
                  std::int32_t viewWidth, std::int32_t cut) const;

    const std::vector<std::int32_t>& solidRows() const;

    std::vector<std::unique_ptr<Surface>> layers_;
    // Per layer: the first of the rows down to its last that are opaque
    // across its whole width; made when first needed after a load.
    mutable std::vector<std::int32_t> solidFrom_;
    // The frame begun last: its rect and scroll, and per layer the view row
    // from which a nearer layer covers it (used once).
    platform::Rect frameRect_{0, 0, 0, 0};
    std::int32_t frameScroll_ = 0;
    std::vector<std::int32_t> frameCut_;
    std::int32_t scroll_ = 0;
    std::string failureText_;
};
