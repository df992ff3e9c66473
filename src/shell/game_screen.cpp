/*
 * Sets up the round from default settings and full magazine, routes the gun's hits and misses into
 * the round, and releases everything read from the data. The destructor saves the table before
 * releaseAll, while its name is still there.
 */
#include "shell/game_screen.h"

#include <cstdint>

GameScreen::GameScreen(platform::Clock& clock) : clock_(clock) {
    highscores.setOwner(this);
    settings.resetToDefaults();
    settings.startFullscreen = false;
    resetRound();
    // resetRound only tops up an empty magazine; this sets it full.
    round.shotsLeft = settings.magazineSize;
    round.score = 0;
    capture.captureTarget = nullptr;
    loadPercent = 0;
    round.timeUp = false;
}

GameScreen::~GameScreen() {
    highscores.save(settings.highscoreName);
    releaseAll();
}

void GameScreen::releaseAll() {
    sounds.unload();
    pictures.destroy();
    highscores.release();
    // The recorded drawing target belongs to a display that is going away.
    capture.forget();
    settings.resetToDefaults();
}

void GameScreen::shootMiss() {
    // A miss both plays its sound and costs a shot.
    sounds.missSound.restart();
    useShot();
}

bool GameScreen::reloadIfEmpty() { return round.reloadIfEmpty(settings.magazineSize); }

void GameScreen::addScore(std::int32_t points) { round.addScore(points); }

void GameScreen::resetRound() {
    round.restartClock(clock_.tickCount(), settings.roundMinutes, settings.roundSeconds);
    reloadIfEmpty();
}
