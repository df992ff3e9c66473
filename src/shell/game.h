#pragma once

#include <cstddef>
#include <cstdint>

#include "display/display.h"
#include "highscore/highscore_table.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/services.h"
#include "shell/game_screen.h"
#include "shell/game_state.h"
#include "shell/game_settings.h"
#include "shell/keyboard.h"
#include "shell/main_window.h"
#include "shell/round_state.h"
#include "shell/view.h"
#include "world/figure_world.h"
#include "world/parallax_background.h"

class SoundDevice;

// The running game: display, landscape, figures, round, keyboard and state.
class Game {
public:
    static constexpr std::size_t kCommandLineBytes = 1024;

    // The services must outlive the game; their clock and random source are
    // its time and its chance. sound, when there is one, must outlive the
    // game: its sounds play through it.
    explicit Game(const platform::Services& services, SoundDevice* sound = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The two loading phases: sounds and settings, then everything else.
    bool loadSettings();
    bool loadAssets();
    bool frame();
    void scrollByKeyboard();
    // True when the program is to close.
    bool onEscape();
    void onLeftClick(std::int32_t x, std::int32_t y);
    void onRightClick();
    void onMouseMove(std::int32_t x, std::int32_t y);
    // A typed character: the name being entered in the table takes it.
    void onChar(std::int32_t character);
    void shutdown(bool restoreDisplayMode);

    // For the shell. The display for the main window, in its mode, at the
    // size the settings give.
    bool createDisplay();
    // Stops the music, as a switch between the framed window and full screen
    // does first.
    void stopMusic();
    // The rest of that switch: everything is released, the display is made
    // again in the new mode at the picture size, and both loading phases run
    // again.
    void reloadForMode(bool fullscreen);

    // What those who watch the game read.
    const GameSettings& settings() const { return screen.settings; }
    const RoundState& round() const { return screen.round; }
    const HighscoreTable& highscores() const { return screen.highscores; }

    platform::MessageQueue* messages() const { return services_.messages; }
    const platform::Services& services() const { return services_; }
    platform::Clock& clock() const { return *services_.clock; }

    MainWindow mainWindow;
    Display display;
    ParallaxBackground background;
    FigureWorld world;
    GameScreen screen;
    char commandLine[kCommandLineBytes] = {};  // the path of the program's own file
    Keyboard keyboard;
    // After the screen, whose round clock reads the clock first.
    View view;
    GameState state = GameState::Unloaded;

private:
    void shoot(std::int32_t x, std::int32_t y);
    // Loading progress: sets the percentage and shows it.
    void progressStep(std::int64_t done, std::int64_t total);
    void drawPlayPicture(platform::VideoSurface* target, platform::Rect* clip);
    void forgetStaleCapture();

    platform::Services services_;
    SoundDevice* sound_;
};
