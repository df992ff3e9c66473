/*
 * Handles shots and what follows them. hitLayer finds the figure under the shot, and applyHit
 * scores it, queues a popup and a death effect, and removes dead figures. drawEffects and
 * drawPopups run once per layer pass. In every pass each of them walks its whole list, expiring or
 * stepping every entry, but draws only the entries of that layer. All timing comes from clock_.
 */
#include <cstdint>
#include <cstdio>

#include "display/font.h"
#include "world/figure_path.h"
#include "world/figure_world.h"

namespace {

// Popups are gone once their top is this far above the view.
constexpr std::int32_t kPopupVanishY = -40;

}  // namespace

bool FigureWorld::hitLayer(std::int32_t layer, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy,
                           std::int32_t blockingLayer, ScoreKeeper& screen) {
    // Scenery in front shields the whole layer; figures of the front layer never are.
    if (layer < blockingLayer) return false;
    const std::int32_t px = x - dx;
    const std::int32_t py = y - dy;
    for (auto type = types_.rbegin(); type != types_.rend(); ++type) {
        FigureType& t = **type;
        // Types with a negative id, or with no animation of their id, cannot be hit.
        if (t.layer != layer || t.id < 0 || t.figures.empty()) continue;
        const FigureAnimation* look = findAnimation(t.id);
        if (look == nullptr) continue;
        // The newest figure is drawn over the older ones, so it takes the shot.
        for (auto figure = t.figures.end(); figure != t.figures.begin();) {
            --figure;
            // The test uses the position and frame stored at the last draw, so it matches what the
            // player saw.
            if (look->animation.opaqueAt(figure->screenX, figure->drawnY, figure->frameIndex, px, py, t.mirrored)) {
                applyHit(t, figure, layer, screen);
                return true;
            }
        }
    }
    return false;
}

void FigureWorld::applyHit(FigureType& type, std::list<Figure>::iterator figure, std::int32_t layer,
                           ScoreKeeper& screen) {
    // Only the last hit point scores. A figure with 3 hit points takes three shots, and only the
    // third gives a popup and points.
    if (figure->hitPoints <= 1) {
        const std::uint32_t now = clock_.tickCount();
        ScorePopup popup;
        popup.stepTick = now;
        // The popup rises one pixel every 4 to 12 ticks.
        popup.stepInterval = 4 + random_.draw() % 9;
        popup.x = figure->worldX;
        popup.y = figure->drawnY;
        popup.points = type.points;
        popup.layer = layer;
        popups_.push_back(popup);
        screen.addScore(type.points);

        if (type.deathAnimation != nullptr && type.deathAnimation->totalDuration() > 0) {
            // Centred on c, the first death frame puts its own hotspot on the
            // hotspot of the picture the player shot.
            std::int32_t hx = figure->worldX;
            std::int32_t hy = figure->drawnY;
            const FigureAnimation* look = findAnimation(type.id);
            // Without a look, the figure's own position serves as the hotspot.
            if (look) look->animation.hotspot(figure->worldX, figure->drawnY, figure->frameIndex, type.mirrored, hx, hy);
            std::int32_t qx = hx;
            std::int32_t qy = hy;
            type.deathAnimation->hotspot(hx, hy, 0, false, qx, qy);
            HitEffect effect;
            effect.startTick = now;
            // Drawing at 2h - q moves the death frame's hotspot onto h. For example, with hx 100
            // and qx 110, x becomes 90. The wide arithmetic is clamped by narrow.
            effect.x = figurepath::narrow(2 * static_cast<std::int64_t>(hx) - qx);
            effect.y = figurepath::narrow(2 * static_cast<std::int64_t>(hy) - qy);
            effect.animation = type.deathAnimation;
            effect.layer = layer;
            effects_.push_back(effect);
        }
    }
    // The sound restarts on every hit, not only on the killing one.
    type.sound.restart();
    figure->hitPoints -= 1;
    // Erasing invalidates the iterator; hitLayer returns right after this call.
    if (figure->hitPoints <= 0) type.figures.erase(figure);
}

void FigureWorld::drawEffects(platform::VideoSurface* target, platform::Rect* rect, std::int32_t scroll, float factor,
                              std::int32_t layer) {
    if (target == nullptr || rect == nullptr) return;
    for (auto it = effects_.begin(); it != effects_.end();) {
        // Unsigned subtraction keeps the elapsed time right across a tick counter wrap.
        const std::uint32_t e = clock_.tickCount() - it->startTick;
        if (e >= static_cast<std::uint32_t>(it->animation->totalDuration())) {
            it = effects_.erase(it);
            continue;
        }
        if (it->layer == layer) {
            const std::int32_t sx = figurepath::screenX(it->x, scroll, factor);
            it->animation->draw(target, rect, sx, it->y, it->animation->frameAt(static_cast<std::int32_t>(e)), false);
        }
        ++it;
    }
}

void FigureWorld::drawPopups(platform::VideoSurface* target, platform::Rect* rect, std::int32_t scroll, float factor,
                             std::int32_t layer, const Font& font) {
    if (target == nullptr || rect == nullptr) return;
    for (auto it = popups_.begin(); it != popups_.end();) {
        // Stepped in every layer pass, so a popup rises at its own pace
        // whatever layer it is drawn in.
        const std::uint32_t elapsed = clock_.tickCount() - it->stepTick;
        // A popup steps at most one pixel per pass. stepTick advances by the interval, not to now,
        // so a delay is made up over later passes.
        if (elapsed > static_cast<std::uint32_t>(it->stepInterval)) {
            it->y -= 1;
            it->stepTick += static_cast<std::uint32_t>(it->stepInterval);
        }
        if (it->y < kPopupVanishY) {
            it = popups_.erase(it);
            continue;
        }
        if (it->layer == layer) {
            char text[16];
            // Sixteen bytes hold any int32 in decimal.
            std::snprintf(text, sizeof text, "%d", it->points);
            const std::int32_t sx = figurepath::screenX(it->x, scroll, factor);
            font.drawText(target, rect, sx - font.textWidth(text) / 2, it->y, text);
        }
        ++it;
    }
}
