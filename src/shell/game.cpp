/*
 * Routes the window's input to the current GameState: escape, clicks, mouse moves and typed
 * characters each act by state, moving the game between title, playing, highscore and credits. The
 * constructor hands the services' clock and random source to the display, world, screen, keyboard
 * and view. shutdown and reloadForMode release in the same order: background, world, screen, then
 * display.
 */
#include "shell/game.h"

#include "platform/message_queue.h"
#include "platform/messages.h"

Game::Game(const platform::Services& services, SoundDevice* sound)
    : display(services.video, *services.boxes),
      world(*services.clock, *services.random),
      screen(*services.clock),
      keyboard(*services.clock),
      view(services.clock->tickCount()),
      services_(services),
      sound_(sound) {
    screen.highscores.setStore(services.store);
}

Game::~Game() = default;

void Game::scrollByKeyboard() {
    KeyEntry* entry = keyboard.nextKey();
    if (entry == nullptr) return;
    const std::uint32_t held = entry->heldTime(clock().tickCount());
    // Reinterpreting the unsigned milliseconds as signed, as the scroll arithmetic always has.
    const auto d = static_cast<std::int32_t>(held);
    // The held time is subtracted for the left key and added for the right, so a held time of 30
    // moves scrollX by 30 either way.
    if (entry->key == static_cast<std::int32_t>(platform::VK_LEFT)) view.scrollX -= d;
    if (entry->key == static_cast<std::int32_t>(platform::VK_RIGHT)) view.scrollX += d;
}

bool Game::onEscape() {
    switch (state) {
        case GameState::Title:
        case GameState::Playing:
            // The picture is made the same in every buffer and a stale capture dropped before
            // captureFrame copies from it; no newScore is set on this path.
            display.copyToAllBuffers();
            forgetStaleCapture();
            screen.captureFrame();
            screen.highscores.resetEntry();
            state = GameState::Highscore;
            return false;
        case GameState::Highscore:
            state = GameState::Credits;
            return false;
        case GameState::Unloaded:
        case GameState::Loading:
        case GameState::Credits:
            // Before loading finishes, or from the credits, escape asks to close the program.
            return true;
    }
    // Reached only for a value outside the listed states, which also closes.
    return true;
}

void Game::onLeftClick(std::int32_t x, std::int32_t y) {
    switch (state) {
        case GameState::Title:
            screen.pictures.titleGrey.destroy();  // only the loading screen shows it
            state = GameState::Playing;
            // resetRound restarts the round clock; the magazine is then set full whatever it held.
            screen.resetRound();
            screen.round.score = 0;
            screen.round.shotsLeft = screen.settings.magazineSize;
            world.startRound();
            break;
        case GameState::Playing:
            shoot(x, y);
            break;
        case GameState::Highscore:
            screen.highscores.onChar(platform::kCharReturn);  // a click confirms like Enter
            break;
        case GameState::Credits:
            // Closing goes through the message queue; without one the click does nothing.
            if (services_.messages) services_.messages->postMessage(mainWindow.window, platform::WM_CLOSE, 0, 0);
            break;
        case GameState::Unloaded:
        case GameState::Loading:
            break;
    }
}

void Game::shoot(std::int32_t x, std::int32_t y) {
    if (!screen.hasShots()) {
        screen.playEmpty();
        return;
    }
    // The landscape layer at the point is handed to every hit test, and layers are tried from the
    // top down, so the first hit uses the shot and ends the search.
    const std::int32_t occluder = background.layerAt(x, y);
    for (std::int32_t layer = FigureWorld::kTopLayer; layer >= 0; --layer) {
        if (world.hitLayer(layer, x, y, 0, 0, occluder, screen)) {
            screen.useShot();
            return;
        }
    }
    // Nothing hit: shootMiss plays its sound and still uses a shot, while an empty gun uses none.
    screen.shootMiss();
}

void Game::onRightClick() {
    // The reload sound plays only when a reload happened.
    if (screen.reloadIfEmpty()) screen.playReload();
}

void Game::onMouseMove(std::int32_t x, std::int32_t y) { view.pointAt(x, y); }

void Game::onChar(std::int32_t character) {
    // Characters are ignored outside the highscore screen.
    if (state == GameState::Highscore) screen.highscores.onChar(character);
}

void Game::forgetStaleCapture() {
    // The cursor recorded the back buffer of its frame; a back buffer made
    // since (a minimised window, a new display) replaced it.
    screen.capture.forgetUnlessOn(display.backBuffer());
}

void Game::shutdown(bool restoreDisplayMode) {
    screen.sounds.music.unload();
    background.clear();
    world.clear();
    screen.releaseAll();
    display.release(restoreDisplayMode);
    keyboard.clear();
}

bool Game::createDisplay() {
    return display.create(mainWindow.window, mainWindow.fullscreen, screen.settings.width, screen.settings.height);
}

void Game::stopMusic() { screen.sounds.music.unload(); }

void Game::reloadForMode(bool fullscreen) {
    // The stored table is read again below: the rows entered since it was
    // last written, and a name still being typed, must be in it first.
    screen.highscores.save(screen.settings.highscoreName);
    // releaseAll puts the settings back to their defaults, so the display is made at the fixed
    // mode size, and loadSettings then reads the settings again before loadAssets.
    background.clear();
    world.clear();
    screen.releaseAll();
    display.release(false);
    display.create(mainWindow.window, fullscreen, Display::kModeWidth, Display::kModeHeight);
    loadSettings();
    loadAssets();
}
