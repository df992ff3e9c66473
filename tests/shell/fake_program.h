#pragma once

#include "fakes/fake_backend.h"
#include "shell/application.h"
#include "shell/game.h"
#include "shell/program.h"
#include "sound/sound_device.h"

// The whole program on fakes, built by the real Program: a manual clock,
// scripted window messages, a video library without a screen, a hand-driven
// sound output, the game and the shell. Nothing is recorded or replayed.
struct FakeProgram : FakeBackend {
    explicit FakeProgram(
        platform::VideoSystem::Availability availability = platform::VideoSystem::Availability::Ready,
        const platform::PixelFormat& format = platform::kFormat565)
        : FakeBackend(format, availability),
          program(*this),
          sound(started(program).sound()),
          game(program.game()),
          app(program.application()) {}

    static Program& started(Program& p) {
        p.start(ReplayRequest(), std::string());
        return p;
    }

    Program program;
    SoundDevice& sound;
    Game& game;
    Application& app;
};
