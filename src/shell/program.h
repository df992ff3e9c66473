#pragma once

#include <optional>
#include <string>

#include "platform/absent_key_value_store.h"
#include "platform/backend.h"
#include "replay/replay_event.h"
#include "replay/replay_request.h"
#include "replay/replay_session.h"
#include "shell/application.h"
#include "shell/board_link.h"
#include "shell/game.h"
#include "shell/game_state_probe.h"
#include "shell/state_log.h"
#include "sound/sound_device.h"

// The whole program on one platform: it reads the command line, puts what
// --record or --replay asks for between the game and the platform, builds
// the sound device, the game and its window's shell, runs them until the
// window closes and takes them down again. Every program we build (the
// game on each platform, the programs the tests run on fakes) is this one
// with another backend.
class Program {
public:
    // The backend outlives the program.
    explicit Program(platform::Backend& backend);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The process: options, the checks before a window opens, the game.
    // Returns the exit code.
    int run(int argc, const char* const* argv);

    // The two halves of run after the options, for programs on fakes that
    // drive parts themselves. start begins what request asks for with the
    // data of the program file at programPath and builds the game; nothing
    // when it may run, otherwise the exit code. play runs the game on that
    // file until its window closes and returns the exit code.
    std::optional<int> start(const ReplayRequest& request, const std::string& programPath);
    int play(const std::string& programPath);

    // A new seed for the game's random numbers, as the session takes it.
    void reseed(const replay::Reseed& reseed) { session_.reseed(reseed); }

    // The recording or replay in front of the game; after play(), a replay's verdict.
    const replay::ReplaySession& session() const { return session_; }

    // There once start has returned nothing.
    Game& game() { return *game_; }
    SoundDevice& sound() { return *sound_; }
    Application& application() { return *application_; }

private:
    platform::KeyValueStore& storeOf(platform::Backend& backend);
    // Hands what a step wrote to the backend, to be told.
    void tell(const std::string& answer, const std::string& problem);

    // Plays for the board the request names, where the backend can reach one.
    void linkBoard(const platform::Services& services);
    // A line of the board's for the player: printed, and added to --summary's file.
    void sayForBoard(const std::string& line);

    // Prints the replay's summary line and writes it where --summary asks;
    // returns the exit code, given the replay's.
    int sumUp(int exitCode);

    platform::Backend& backend_;
    platform::AbsentKeyValueStore absentStore_;
    ReplayRequest request_;
    // Constructed in this order and destroyed in reverse. The session outlives
    // the game, whose last save on its way out still goes through it; the
    // game goes before the sound device its sounds were made on, and its
    // screen saves the highscore table as it goes.
    replay::ReplaySession session_;
    std::optional<SoundDevice> sound_;
    std::optional<Game> game_;
    std::optional<GameStateProbe> probe_;
    std::optional<StateLog> stateLog_;
    std::optional<Application> application_;
    std::optional<BoardLink> board_;
};
