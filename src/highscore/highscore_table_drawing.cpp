/*
 * Draws the highscore screen in two phases, chosen by isUncovered. drawCurtain first repeats the
 * captured last frame. It then brings the board image up from the bottom in 10-pixel columns, each
 * following a cosine of elapsed time and lagging its neighbour, with the old frame squeezed above;
 * revealX records the columns that have reached the top. drawTable then paints grey, the keyed
 * board, the title and the rows, offering newScore once per showing and blinking it and the name
 * cursor.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/font.h"
#include "highscore/highscore_table.h"

using platform::Rect;
using platform::VideoSurface;

namespace {

constexpr std::int32_t kColumnWidth = 10;
// The number of frames, counted in revealFrames, during which the captured picture stays still.
constexpr std::int32_t kCoveredFrames = 10;

Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r;
}

}  // namespace

void HighscoreTable::draw(VideoSurface* target, const Rect* clip, platform::Clock& clock) {
    if (target == nullptr || clip == nullptr) return;
    if (isUncovered()) {
        drawTable(target, clip, clock);
    } else {
        drawCurtain(target, clip, clock);
    }
}

void HighscoreTable::drawCurtain(VideoSurface* target, const Rect* clip, platform::Clock& clock) {
    const std::int32_t width = owner_ ? owner_->pictureWidth() : 640;
    const std::int32_t height = owner_ ? owner_->pictureHeight() : 480;
    revealFrames += 1;
    if (revealFrames < kCoveredFrames) {
        // The last picture of the round stays a moment before the curtain moves.
        if (capturedFrame) target->blt(clip, *capturedFrame, clip, platform::kBltPlain);
        return;
    }
    if (revealStart == 0) revealStart = clock.tickCount();
    std::uint32_t now = clock.tickCount();
    for (std::int32_t x = 0; x < width; x += kColumnWidth) {
        // This column has not started yet. Compared by distance, so that a
        // curtain that starts just before the tick wraps still opens.
        if (static_cast<std::int32_t>(now - revealStart) <= 0) break;
        // The phase starts just above π/2, so h = (cos(t·0.0025) + 1)·height/2 falls from full
        // height to 0 in about 1257 ms: with height 480, h is 480 at 0 ms and 240 near 628 ms.
        const double phase = static_cast<double>(now - revealStart) * 0.0025 + 1.57075;
        std::int32_t h = static_cast<std::int32_t>((std::sin(phase) + 1.0) * (height * 0.5));
        // Columns left of revealX stay at 0, so the board does not sink again when the cosine
        // turns back up.
        if (h <= 0) {
            revealX = std::max(revealX, x);
            h = 0;
        } else if (x <= revealX) {
            h = 0;
        }
        // Column k starts 20·k ms late: at width 640 the last column, at x 630, starts at 1260 ms,
        // so the table is uncovered about 2.5 s in.
        now -= 20;  // each column lags its left neighbour
        const Rect column = intersect(Rect{x, h, x + kColumnWidth, h + image.width()}, *clip);
        image.draw(target, &column, 0.0f, static_cast<float>(h), false, 100.0f);
        if (capturedFrame && h > 0) {
            // The old picture's column is squeezed into what is left above the board.
            const Rect source{x, h, x + kColumnWidth, height};
            const Rect dest{x, 0, x + kColumnWidth, h};
            target->blt(&dest, *capturedFrame, &source, platform::kBltPlain);
        }
    }
}

void HighscoreTable::drawTable(VideoSurface* target, const Rect* clip, platform::Clock& clock) {
    const std::int32_t width = owner_ ? owner_->pictureWidth() : 640;
    const std::int32_t height = owner_ ? owner_->pictureHeight() : 480;
    Surface::fillGrey(target, clip);
    image.draw(target, clip, 0.0f, 0.0f, true, 100.0f);
    if (owner_ == nullptr) return;
    const Font& font = owner_->tableFont();
    font.drawText(target, clip, width / 2 - 110, 10, "Der Highscore");
    if (!inserted) {
        makeOffer();
        inserted = true;
    }
    char text[32];
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t y = kFirstRowY + kRowStep * i;
        font.drawText(target, clip, 40, y, names[i]);
        std::snprintf(text, sizeof text, "%d", scores[i]);
        font.drawText(target, clip, width - font.textWidth(text) - 40, y, text);
    }
    // Visible for ticks 300–599, 900–1199, and so on.
    const bool blink = ((clock.tickCount() / 300) % 2) == 1;
    if (newScore > 0 && blink) {
        std::snprintf(text, sizeof text, "%d", newScore);
        font.drawText(target, clip, width / 2 - font.textWidth(text) / 2, height - 40, text);
    }
    if (editY != 0 && blink && editRow >= 0) {
        font.drawText(target, clip, 40 + font.textWidth(names[editRow]), editY, "|");
    }
}
