#include "display/plain_surface.h"
#include "highscore/credits.h"
#include "platform/game_error.h"
#include "shell/game_screen.h"
#include "shell/hud_text.h"

using platform::Rect;
using platform::VideoDevice;
using platform::VideoSurface;

void GameScreen::drawPlaceholder(VideoSurface* target, const Rect* clip, const char* label, std::int32_t labelWidth) {
    pictures.smallFont.drawText(target, clip, (settings.width - labelWidth) / 2, (settings.height - 16) / 2, label);
}

void GameScreen::drawTitle(VideoSurface* target, const Rect* clip, bool) {
    // The colour picture uncovers the grey one from the left as loading goes on.
    const auto w = static_cast<std::int32_t>(static_cast<std::int64_t>(loadPercent) * settings.width / 100);
    const Surface& titleImage = pictures.titleImage;
    // Once it covers the whole view, nothing under it can be seen: the title
    // stands for as long as the player looks at it, so this is most frames.
    const bool covered = clip != nullptr && clip->left >= 0 && clip->top >= 0 && w >= clip->right &&
                         titleImage.width() >= clip->right && titleImage.height() >= clip->bottom;
    if (!covered) {
        Surface::fillGrey(target, clip);
        drawPlaceholder(target, clip, "Spielstart   Hintergrund", 288);
        pictures.titleGrey.draw(target, clip, 0.0f, 0.0f, false, 100.0f);
    }
    titleImage.drawPart(target, clip, 0, 0, 0, 0, w, titleImage.height(), false);
}

void GameScreen::drawHighscore(VideoSurface* target, const Rect* clip) {
    highscores.draw(target, clip, clock_);
    if (highscores.image.width() == 0 || highscores.image.height() == 0) {
        drawPlaceholder(target, clip, "Highscore   Hintergrund", 276);
    }
}

void GameScreen::drawEnd(VideoSurface* target, const Rect* clip) {
    Surface::fillGrey(target, clip);
    drawPlaceholder(target, clip, "Spielende   Hintergrund", 276);
    pictures.endImage.draw(target, clip, 0.0f, 0.0f, false, 100.0f);
    const std::uint32_t d = credits.distance(clock_);
    pictures.smallFont.drawText(target, clip, settings.width - static_cast<std::int32_t>(d), settings.height - 30,
                                kCreditsText, &clock_);
}

void GameScreen::drawHud(VideoSurface* target, const Rect* clip) {
    round.countDown(clock_.tickCount());
    const std::int32_t width = settings.width;
    pictures.smallFont.drawText(target, clip, 3, 6, "TIME:");
    pictures.bigFont.drawText(target, clip, 65, 2, clockText(round.secondsLeft).c_str());
    pictures.smallFont.drawText(target, clip, width - 200, 6, "SCORE:");
    pictures.bigFont.drawText(target, clip, width - 120, 2, scoreText(round.score).c_str());
    for (std::int32_t i = 0; i < round.shotsLeft; ++i) {
        const std::int32_t x = width - 45 - 25 * i;
        if (x < -25) break;  // the rest of a huge magazine lies off the picture
        pictures.ammoIcon.draw(target, clip, static_cast<float>(x), static_cast<float>(settings.height - 60), true,
                               100.0f);
    }
}

void GameScreen::drawCursor(VideoSurface* target, const Rect* clip, std::int32_t x, std::int32_t y,
                            VideoDevice* device) {
    const Surface& cursor = pictures.cursor;
    cursor.draw(target, clip, static_cast<float>(x - cursor.width() / 2), static_cast<float>(y - cursor.height() / 2),
                true, 100.0f);
    capture.record(target, device, clip);
}

void GameScreen::captureFrame() {
    // Before the first title or round frame there is nothing to keep; the
    // highscore screen then simply has no picture behind its curtain.
    if (!capture.isRecorded()) return;
    const SurfaceSize size = surfaceSize(capture.captureTarget);
    highscores.capturedFrame.reset();
    try {
        highscores.capturedFrame = createPlainSurface(size.width, size.height, capture.captureDevice);
    } catch (const GameError&) {
        return;
    }
    if (highscores.capturedFrame) {
        const Rect& rect = capture.captureRect;
        highscores.capturedFrame->blt(&rect, *capture.captureTarget, &rect, platform::kBltPlain);
    }
}
