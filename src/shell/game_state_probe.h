#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/checkpoint.h"
#include "shell/game.h"
#include "shell/game_state.h"

// What a recording and its replay read of the running game: the checkpoint
// of its state, the rounds it has played with their scores and names, and its
// window.
class GameStateProbe final : public replay::GameProbe {
public:
    explicit GameStateProbe(Game& game) : game_(game) {}

    replay::Checkpoint checkpoint() const override;
    void observe() override;
    const std::vector<replay::PlayedRound>& rounds() const override { return rounds_; }
    std::size_t finishedRounds() const override { return finished_; }
    platform::WindowHandle window() const override { return game_.mainWindow.window; }

private:
    Game& game_;
    std::vector<replay::PlayedRound> rounds_;
    std::size_t finished_ = 0;
    GameState lastState_ = GameState::Unloaded;
    std::int32_t lastEditRow_ = -1;
};
