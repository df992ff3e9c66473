/*
 * Runs each figure type through a round. startRound empties every type and scatters its opening
 * figures along the landscape. updateLayer is called per layer and frame; it updates each type on
 * that layer, then draws the layer's effects and popups over the figures. For each type,
 * updateType may first add one figure at the side its motion mode enters from, then moves,
 * animates and draws every figure and drops those that have left the bounds. Positions come from
 * figurepath, out of each figure's stored start ticks and the tick passed in. Spawn timing is kept
 * per type in lastSpawnTick, which startRound resets.
 */
#include <cstdint>
#include <iterator>

#include "world/figure_path.h"
#include "world/figure_world.h"

namespace {

// Ticks between two spawn attempts of one type; trySpawn both compares against it and advances
// lastSpawnTick by it.
constexpr std::uint32_t kSpawnInterval = 200;
// How far outside its layer a figure may go before it is retired.
constexpr std::int32_t kBoundMargin = 200;
// Figures entering from the left start here, inside the 200-unit margin, so they are not retired
// at once.
constexpr std::int32_t kLeftStartX = -150;
// Limits on a figure's drawn y; a figure beyond either one is retired in moveFigures.
constexpr std::int32_t kTopBound = -200;
constexpr std::int32_t kBottomBound = 680;

std::int32_t figureLimit(const FigureType& type) {
    // The smaller of the type's own maxCount and FigureWorld's per-type cap.
    return type.maxCount < FigureWorld::kMostFiguresPerType ? type.maxCount : FigureWorld::kMostFiguresPerType;
}

std::int32_t openingCount(const FigureType& type) {
    // A tenth of maxCount, but at least one for any type that may have figures: maxCount 25 gives
    // 2, 5 gives 1 instead of 0, and 0 gives 0; the result is then capped like figureLimit.
    std::int32_t n = type.maxCount / 10;
    if (type.maxCount > 0 && n == 0) n = 1;
    return n < FigureWorld::kMostFiguresPerType ? n : FigureWorld::kMostFiguresPerType;
}

std::int32_t countOf(const FigureType& type) { return static_cast<std::int32_t>(type.figures.size()); }

}  // namespace

std::int32_t FigureWorld::spreadAround(std::int32_t base, std::int32_t s) {
    std::int64_t value = base;
    // The sum is taken in 64 bits so it cannot overflow. For example, base 100, s 20 and a draw of
    // 3 give 100 + 3 - 10 = 93. A negative result is lifted to 0, and s 0 draws no random number
    // at all.
    if (s != 0) value += static_cast<std::int64_t>(randomBelow(s)) - s / 2;
    return value < 0 ? 0 : figurepath::narrow(value);
}

// The start jitter draws a random number before the tick is read.
Figure FigureWorld::newFigure(std::int32_t startX) {
    Figure figure;
    figure.startX = startX;
    // The animation clock starts now, while the motion clock starts the jitter later, so figures
    // made in one tick may begin moving at different ticks.
    figure.animationStart = clock_.tickCount();
    const auto jitter = static_cast<std::uint32_t>(randomBelow(10));
    figure.motionStart = jitter + clock_.tickCount();
    return figure;
}

void FigureWorld::setSpeedAndHeight(Figure& figure, const FigureType& type) {
    figure.speed = spreadAround(type.baseSpeed, type.speedSpread);
    figure.homeY = spreadAround(type.baseY, type.ySpread);
}

void FigureWorld::startRound() {
    popups_.clear();
    // Every type is emptied before any is filled, so the opening fill below starts from zero
    // figures.
    for (const auto& type : types_) {
        type->lastSpawnTick = clock_.tickCount();
        type->figures.clear();
    }
    for (const auto& type : types_) {
        const std::int32_t n = openingCount(*type);
        while (countOf(*type) < n) {
            // Opening figures are spread along a stretch starting at x = -150 rather than entering
            // from a side; speed and height are spread like a spawned figure's.
            const std::int32_t startX = randomBelow(3000) - 150;
            Figure figure = newFigure(startX);
            setSpeedAndHeight(figure, *type);
            type->figures.push_back(figure);
        }
        // The spawn mark is set again after filling, so the first spawn attempt comes one interval
        // after the round begins.
        type->lastSpawnTick = clock_.tickCount();
    }
}

void FigureWorld::updateLayer(std::int32_t layer, std::uint32_t now, float factor, std::int32_t scroll,
                              platform::VideoSurface* target, platform::Rect* rect, std::int32_t widest,
                              std::int32_t viewWidth, const Font& font) {
    for (const auto& type : types_) {
        // Types on other layers wait for their own layer's call.
        if (type->layer == layer) updateType(*type, now, factor, scroll, target, rect, widest, viewWidth);
    }
    // Effects and popups come after the figures, so they are drawn over them.
    drawEffects(target, rect, scroll, factor, layer);
    drawPopups(target, rect, scroll, factor, layer, font);
}

void FigureWorld::updateType(FigureType& type, std::uint32_t now, float factor, std::int32_t scroll,
                             platform::VideoSurface* target, platform::Rect* rect, std::int32_t widest,
                             std::int32_t viewWidth) {
    // How far this layer scrolls in all; for a landscape layer its width less the view.
    const float range = static_cast<float>(widest - viewWidth) * factor;
    // Entry point for figures from the right: the view, plus the layer's scroll range, plus the
    // margin. For example, view 640 and range 640 give 1480.
    const std::int32_t rightStartX =
        figurepath::narrow(static_cast<double>(static_cast<float>(viewWidth) + range + kBoundMargin));
    // Spawning happens even for a type without an animation or with a negative id; that type's
    // figures are then neither moved, drawn nor retired.
    trySpawn(type, now, rightStartX);

    const FigureAnimation* look = findAnimation(type.id);
    if (look == nullptr || type.id < 0) return;
    moveFigures(type, look->animation, now, factor, scroll, range, target, rect, viewWidth);
}

void FigureWorld::trySpawn(FigureType& type, std::uint32_t now, std::int32_t rightStartX) {
    // The clock runs in fixed steps: a slow frame catches up by one attempt per frame.
    if (now - type.lastSpawnTick <= kSpawnInterval) return;
    // The mark moves by one interval, not to now. With mark 1000 and now 1450, this frame tries
    // and sets 1200; a frame at 1460 tries again and sets 1400; then it waits. The unsigned
    // difference stays right when the tick wraps.
    type.lastSpawnTick += kSpawnInterval;
    // A full type, a failed chance or an unknown mode still uses up this attempt.
    if (countOf(type) >= figureLimit(type)) return;
    // A spawn happens only when the draw is below spawnChance.
    if (randomBelow(100) >= type.spawnChance) return;
    // A mode the game does not know has no side to enter from.
    if (!figurepath::isKnownMode(type.motionMode)) return;
    Figure figure = newFigure(figurepath::entersFromLeft(type.motionMode) ? kLeftStartX : rightStartX);
    setSpeedAndHeight(figure, type);
    // Spawned figures take the type's hit points.
    figure.hitPoints = type.hitPoints;
    type.figures.push_back(figure);
}

void FigureWorld::moveFigures(FigureType& type, const SpriteAnimation& look, std::uint32_t now, float factor,
                              std::int32_t scroll, float range, platform::VideoSurface* target,
                              platform::Rect* rect, std::int32_t viewWidth) {
    // One full animation cycle in ticks; 0 leaves every figure on frame 0.
    const auto loop = static_cast<std::uint32_t>(look.totalDuration());
    const float rightBound = static_cast<float>(viewWidth + kBoundMargin);
    for (auto it = type.figures.begin(); it != type.figures.end();) {
        Figure& figure = *it;
        const std::uint32_t e = now - figure.animationStart;
        std::int32_t frame = 0;
        if (loop > 0) {
            // Moving the start one cycle forward per frame keeps the elapsed time from growing
            // without limit, and the modulo picks the same frame either way.
            if (e > loop) figure.animationStart += loop;
            frame = look.frameAt(static_cast<std::int32_t>(e % loop));
        }
        const std::int32_t x = figurepath::x(figure, type.motionMode, now);
        const std::int32_t y = figurepath::y(figure, type.motionMode, type.ySpread, now);
        const std::int32_t sx = figurepath::screenX(x, scroll, factor);
        // Drawing comes before the bounds test, so a figure is still shown in the frame it is
        // retired.
        look.draw(target, rect, sx, y, frame, type.mirrored);
        // The drawn place and frame are kept on the figure after this update.
        figure.screenX = sx;
        figure.worldX = x;
        figure.drawnY = y;
        figure.frameIndex = frame;

        // For the positive factors of real layers (x + 200) / factor < 0 means
        // x < -200; a zero or negative factor takes the same bound rather than
        // a division by zero or a flipped test.
        const bool pastLeft = static_cast<std::int64_t>(x) + kBoundMargin < 0;
        // The scroll range is removed before the right test. A figure at rightStartX has x - range
        // = viewWidth + 200, which is not past the bound, so it is kept.
        const bool pastRight = static_cast<float>(x) - range > rightBound;
        const bool pastVertical = y < kTopBound || y > kBottomBound;
        // erase hands back the next figure, so the loop neither skips a figure nor visits one
        // twice.
        it = (pastLeft || pastRight || pastVertical) ? type.figures.erase(it) : std::next(it);
    }
}
