#pragma once

#include "fakes/hand_mixed_audio.h"
#include "fakes/headless_video.h"
#include "fakes/manual_clock.h"
#include "fakes/scripted_window_system.h"
#include "shell/application.h"
#include "shell/game.h"
#include "sound/sound_device.h"

// The whole program on fakes: a manual clock, scripted window messages, a
// video library without a screen, a hand-driven sound output, the game and
// the shell.
struct FakeProgram {
    explicit FakeProgram(
        platform::VideoSystem::Availability availability = platform::VideoSystem::Availability::Ready)
        : video(platform::kFormat565, availability), sound(&audio), game(services(), &sound), app(game, sound, windows) {}

    platform::Services services() {
        platform::Services s;
        s.windows = &windows;
        s.video = &video;
        s.audio = &audio;
        return s;
    }

    ManualClock clock;
    ScriptedWindowSystem windows;
    HeadlessVideo video;
    HandMixedAudio audio;
    SoundDevice sound;
    Game game;
    Application app;
};
