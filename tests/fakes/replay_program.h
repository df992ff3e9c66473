#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "fakes/hand_mixed_audio.h"
#include "fakes/headless_video.h"
#include "fakes/manual_clock.h"
#include "fakes/scripted_window_system.h"
#include "fakes/temporary_store.h"
#include "platform/clock.h"
#include "replay/replay_session.h"
#include "shell/application.h"
#include "shell/game.h"
#include "sound/sound_device.h"

// The whole program on fakes, wired as the real one is: the game talks to a
// replay session that stands in front of a scripted window system and a
// temporary store. The random numbers underneath are a fixed sequence of our
// own, the clock is a manual one, and nothing really sleeps.
struct ReplayProgram {
    ReplayProgram()
        : session(windows, store.store, underneath()),
          video(platform::kFormat565),
          sound(&audio),
          game(services(), &sound),
          app(game, sound, session.windows()) {
        // Only the script ends a recorded game, and nothing ends a replay but the file.
        windows.emptyPeeksBeforeClose = 1 << 30;
    }

    replay::ReplaySession::Underneath underneath() {
        replay::ReplaySession::Underneath u;
        u.clock = [this] { return clock.now(); };
        u.draw = [this] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<std::int32_t>((seed >> 16) & 0x7FFF);
        };
        u.sleep = [this](std::uint32_t ms) {
            slept += ms;
            clock.advance(ms);
        };
        return u;
    }

    platform::Services services() {
        platform::Services s;
        s.windows = &session.windows();
        s.video = &video;
        s.audio = &audio;
        s.store = &session.store();
        return s;
    }

    // What main does: the session first, then the game's own entry.
    int run(const ReplayRequest& request, const std::string& programPath) {
        if (const auto code = session.begin(request, programPath, err)) return *code;
        game.lastScrollTick = platform::tickCount();
        return session.end(app.winMain("\"" + programPath + "\""), err);
    }

    std::uint32_t seed = 7;
    std::uint64_t slept = 0;  // milliseconds the session really waited
    std::ostringstream err;
    ManualClock clock;
    ScriptedWindowSystem windows;
    TemporaryStore store;
    replay::ReplaySession session;
    HeadlessVideo video;
    HandMixedAudio audio;
    SoundDevice sound;
    Game game;
    Application app;
};
