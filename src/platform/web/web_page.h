#pragma once

#include <string>

// What the game tells the page it runs in (web/shooter-page.js): the page
// shows these in words, and the tests in a real browser wait for them.

namespace platform {

// Where the page puts the data archive it fetched, before the game starts.
constexpr const char kWebDataFile[] = "/data/shooter.zip";
// The folder the page mounts on the browser's persistent storage (IndexedDB).
constexpr const char kWebStoreFolder[] = "/store";

// Why the game cannot start (the data archive is not the game's, ...), in
// the words a program would print.
void pageProblem(const std::string& text);
// The game's loading stopped part-way (damaged data); it shows its loading
// screen for good.
void pageLoadingStopped();
// The first frame of the title screen is on the canvas.
void pageTitleShown();
// The game's state changed (GameState's number), for whoever watches the page.
void pageGameState(int state);
// The highscore table starts or stops waiting for a name to be typed.
void pageNaming(bool naming);
// A frame of a round took longer than any before it (microseconds of the
// game's own work, without the waits for the browser).
void pageBusiestFrame(int microseconds);
// The mean of the frames of rounds so far, in microseconds.
void pageMeanFrame(int microseconds);
// The game's effects are heard (the page is in the foreground) or not.
void pageSoundForeground(bool foreground);
// The game ended (the player left it); exitCode as its program would return.
void pageGameEnded(int exitCode);
// Writes the store's folder to the browser's persistent storage; the page
// counts the writes that arrived, and says so when storage is unavailable.
void pageFlushStore();

}  // namespace platform
