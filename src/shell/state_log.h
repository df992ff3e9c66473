#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "shell/game_state.h"

class Game;

// A line for every change a program that drives the game waits for, written
// as it happens (--state-log FILE): the screen, the score, the magazine, a
// round over with its score, the curtain over the table, the row taking a
// name, the name taken, the display mode, the landscape starting to scroll
// the other way, and the landscape standing still again for a tenth of a
// second of game time after it moved (with where it stands). A line reads "<frame> <tick> <what> [<value>]", the frame counted
// from the first of the message loop, the tick the game's own clock, and it
// is written after the frame that shows the change. Nothing a player sees;
// a program started without the option has no log and pays nothing.
class StateLog {
public:
    // What the log compares from frame to frame.
    struct Seen {
        GameState state = GameState::Unloaded;
        std::int32_t score = 0;
        std::int32_t offeredScore = 0;  // what the table was offered as the round ran out
        std::int32_t shotsLeft = 0;
        bool curtainUp = false;
        std::int32_t editRow = -1;
        std::vector<std::string> names;  // the table's rows
        bool fullscreen = false;
        std::int32_t scrollX = 0;

        static Seen of(const Game& game);
    };

    // Opens the file for writing, emptied; ok() tells whether that worked.
    explicit StateLog(const std::string& path);
    bool ok() const { return static_cast<bool>(out_); }

    // After each frame of the message loop.
    void afterFrame(const Game& game);
    // The same, with what a frame showed and the game's tick at its end.
    void afterFrame(const Seen& now, std::uint32_t tick);

    static const char* stateName(GameState state);

private:
    void line(std::uint32_t tick, const char* what, const std::string& value);

    std::ofstream out_;
    std::uint64_t frame_ = 0;
    bool first_ = true;
    Seen last_;
    // The way the landscape last moved: -1 left, 1 right, 0 not yet or
    // standing still since.
    int scrollWay_ = 0;
    std::uint32_t lastScrollTick_ = 0;  // the tick of the frame it last moved in
};
