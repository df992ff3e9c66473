#pragma once

#include <cstdint>

#include "display/font.h"
#include "highscore/highscore_owner.h"
#include "highscore/highscore_table.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "shell/credits_scroll.h"
#include "shell/cursor_capture.h"
#include "shell/game_settings.h"
#include "shell/game_sounds.h"
#include "shell/round_state.h"
#include "shell/screen_pictures.h"
#include "world/score_keeper.h"

namespace platform {
class VideoSurface;
class VideoDevice;
}  // namespace platform
class ArchiveStream;
class SoundDevice;

// The round (clock, score, magazine), its sounds, fonts and pictures, the
// highscore table and the settings read from the data, with what the screens
// keep between frames.
class GameScreen final : public ScoreKeeper, public HighscoreOwner {
public:
    // clock outlives the screen: the round, the table's curtain and the
    // credits run by it.
    explicit GameScreen(platform::Clock& clock);
    ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // Gives up everything read from the data and puts the settings back to
    // their defaults (except the start mode and the table's name).
    void releaseAll();

    // The gun.
    bool hasShots() const override { return round.shotsLeft != 0; }
    void useShot() { round.useShot(); }
    void shootMiss();
    void playEmpty() override { sounds.emptySound.restart(); }
    void playReload() { sounds.reloadSound.restart(); }
    bool reloadIfEmpty();
    void addScore(std::int32_t points) override;
    void resetRound();

    // Loaders over an open entry of the data; device makes the pictures.
    bool loadSoundsAndSettings(ArchiveStream* stream, const SoundDevice* sound);
    bool loadTitleImage(ArchiveStream* stream, platform::VideoDevice* device);
    bool loadScreenImages(ArchiveStream* stream, platform::VideoDevice* device);
    bool loadBigFont(ArchiveStream* stream, platform::VideoDevice* device);
    bool loadSmallFont(ArchiveStream* stream, platform::VideoDevice* device);
    bool loadAmmoIcon(ArchiveStream* stream, platform::VideoDevice* device);

    // The screens, drawn into target and clipped to clip.
    void drawTitle(platform::VideoSurface* target, const platform::Rect* clip, bool showProgress);
    void drawHighscore(platform::VideoSurface* target, const platform::Rect* clip);
    void drawEnd(platform::VideoSurface* target, const platform::Rect* clip);
    void drawHud(platform::VideoSurface* target, const platform::Rect* clip);
    void drawCursor(platform::VideoSurface* target, const platform::Rect* clip, std::int32_t x, std::int32_t y,
                    platform::VideoDevice* device);
    // The label in the middle of a screen, seen only where its picture is missing.
    void drawPlaceholder(platform::VideoSurface* target, const platform::Rect* clip, const char* label,
                         std::int32_t labelWidth);
    // Keeps the last picture of a round for the highscore curtain.
    void captureFrame();

    // HighscoreOwner
    std::int32_t pictureWidth() const override { return settings.width; }
    std::int32_t pictureHeight() const override { return settings.height; }
    const char* tableName() const override { return settings.highscoreName; }
    const Font& tableFont() const override { return pictures.bigFont; }

    // Declared before the table, which asks its owner for the name and the
    // font up to its own end: the settings and pictures outlive it.
    GameSettings settings;
    ScreenPictures pictures;
    GameSounds sounds;
    RoundState round;
    HighscoreTable highscores;
    CursorCapture capture;
    std::int32_t loadPercent = 0;  // loading progress, 0 to 100
    CreditsScroll credits;

private:
    void makeGreyTitle(platform::VideoDevice* device);

    platform::Clock& clock_;
};
