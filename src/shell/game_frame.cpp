/*
 * Runs one frame: keyboard scrolling, music, fitting the back buffer to the window's client area,
 * then the state changes that need no input: time up leads to the highscore screen, a finished
 * table to the title. The state's screen is drawn, the crosshair on top on title and play screens,
 * which also records the capture target, and the picture is presented. progressStep calls it
 * during loading too. It returns false, drawing nothing, without a message queue or a window.
 */
#include <string>

#include "display/surface.h"
#include "platform/message_boxes.h"
#include "platform/message_queue.h"
#include "shell/game.h"

bool Game::frame() {
    platform::MessageQueue* queue = services_.messages;
    if (queue == nullptr || mainWindow.window == 0) return false;
    scrollByKeyboard();
    screen.sounds.music.update();
    platform::Rect clip = queue->clientRect(mainWindow.window);
    display.fitBackBuffer(clip);

    // The score moves into the table's newScore before the round's is zeroed, and the frame is
    // captured after the buffers are made alike.
    if (state == GameState::Playing && screen.round.timeUp) {
        display.copyToAllBuffers();
        forgetStaleCapture();
        screen.captureFrame();
        screen.highscores.resetEntry();
        screen.highscores.newScore = screen.round.score;
        screen.round.score = 0;
        screen.round.timeUp = false;
        state = GameState::Highscore;
    } else if (state == GameState::Highscore && screen.highscores.done) {
        // Clearing done keeps the next frame from leaving the title again.
        screen.highscores.done = false;
        state = GameState::Title;
    }

    platform::VideoSurface* target = display.backBuffer();
    switch (state) {
        case GameState::Unloaded:
            break;
        case GameState::Loading:
        case GameState::Title:
            screen.drawTitle(target, &clip, true);
            break;
        case GameState::Playing:
            drawPlayPicture(target, &clip);
            break;
        case GameState::Highscore:
            screen.drawHighscore(target, &clip);
            break;
        case GameState::Credits:
            screen.drawEnd(target, &clip);
            break;
    }
    // Drawn last so it lies over the screen; only these states record a capture target.
    if (state == GameState::Title || state == GameState::Playing) {
        screen.drawCursor(target, &clip, view.mouseX, view.mouseY, display.directDraw());
    }
    const std::string layoutReport = Surface::takeLayoutReport();
    // A layout report is shown in a box on each frame that has one.
    if (!layoutReport.empty()) services_.boxes->show("Farbconf", layoutReport);
    display.present();
    return true;
}

void Game::drawPlayPicture(platform::VideoSurface* target, platform::Rect* clip) {
    const std::int32_t width = screen.settings.width;
    const std::int32_t height = screen.settings.height;
    // Scrolling is held to 0 through widest layer minus view width; a widest layer of 1600 and a
    // width of 640 allow up to 960.
    view.scrollAtEdge(width, background.widestLayerWidth() - width, clock());
    const std::int32_t scrollX = view.scrollX;

    const std::int32_t widest = background.widestLayerWidth();
    const std::uint32_t t = clock().tickCount();
    // Layers that cover the whole view leave nothing of the grey to be seen.
    if (!background.beginFrame(*clip, scrollX, FigureWorld::kTopLayer, width, height)) {
        Surface::fillGrey(target, clip);
        // No landscape: its name where it would be, centred by the label's
        // width in the small font.
        screen.drawPlaceholder(target, clip, "Parallax   Hintergrund", 264);
    }
    // Layers go from 0 up, each followed by its figures, so a layer's figures lie over it and
    // under higher layers; f from drawLayer is passed on.
    for (std::int32_t i = 0; i <= FigureWorld::kTopLayer; ++i) {
        const float f = background.drawLayer(target, clip, scrollX, false, i, width, height);
        world.updateLayer(i, t, f, scrollX, target, clip, widest, width, screen.pictures.bigFont);
    }
    screen.drawHud(target, clip);
}
