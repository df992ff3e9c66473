/*
 * Builds and runs the whole program over one backend. run() checks the command line and the
 * program file. start() then opens the state log and the replay session, and builds the sound
 * device, game, probe and application on the session's messages, store, clock and random numbers.
 * play() runs the window loop, waits for the board link and ends the session. The optional members
 * stay empty until start returns nothing, so play and the accessors need that first.
 */
#include "shell/program.h"

#include <fstream>
#include <sstream>

#include "shell/startup.h"

namespace {

// How long a closed game waits for the board to take in its last round.
constexpr std::uint32_t kBoardPatienceMs = 15000;

}  // namespace

// storeOf may hand out absentStore_ here because it is declared, and so constructed, before
// session_.
Program::Program(platform::Backend& backend)
    : backend_(backend),
      session_(*backend.services().messages, *backend.services().windows, storeOf(backend),
               *backend.services().clock, *backend.services().random) {}

Program::~Program() = default;

platform::KeyValueStore& Program::storeOf(platform::Backend& backend) {
    platform::KeyValueStore* store = backend.services().store;
    return store != nullptr ? *store : absentStore_;
}

int Program::run(int argc, const char* const* argv) {
    StartupProbe probe;
    probe.ownPath = backend_.ownPath();
    probe.displayProblem = [this] { return backend_.displayProblem(); };
    ReplayRequest request;
    std::ostringstream out;
    std::ostringstream err;
    // Whatever checkStartup wrote is passed on before its verdict is acted on, so help text and
    // usage errors reach the user too.
    const std::optional<int> refused = checkStartup(argc, argv, probe, out, err, &request);
    tell(out.str(), err.str());
    if (refused) return *refused;
    if (const std::optional<int> code = start(request, probe.ownPath)) return *code;
    // The options are ours: the game's own command line is its program's path.
    return play(probe.ownPath);
}

std::optional<int> Program::start(const ReplayRequest& request, const std::string& programPath) {
    request_ = request;
    if (!request.stateLogPath.empty()) {
        stateLog_.emplace(request.stateLogPath);
        // A state log that cannot be opened ends the start with 2 before the session or the game
        // is built.
        if (!stateLog_->ok()) {
            tell(std::string(), "shooter: cannot write the state log " + request.stateLogPath + "\n");
            return 2;
        }
    }
    std::ostringstream err;
    const std::optional<int> refused = session_.begin(request, programPath, err);
    tell(std::string(), err.str());
    if (refused) return refused;
    // As fast as the machine can is no pace to hear anything at.
    if (request.fast) backend_.runUnpaced();

    // The game gets the session's messages, store, clock and random numbers instead of the
    // backend's, so the session stands between the game and the platform.
    platform::Services services = backend_.services();
    services.messages = &session_.messages();
    services.store = &session_.store();
    services.clock = &session_.clock();
    services.random = &session_.random();
    // Built in member order: the sound device before the game made on it, and the game before the
    // probe and application built on it.
    sound_.emplace(services.audio, *services.clock);
    game_.emplace(services, &*sound_);
    probe_.emplace(*game_);
    session_.setProbe(&*probe_);
    application_.emplace(*game_, *sound_, session_.messages(), *services.windows, session_.gate());
    if (stateLog_) application_->setStateLog(&*stateLog_);
    application_->setWatcher(services.watcher);
    // Comes after setWatcher: the board link is given the original watcher and then takes its
    // place in the application.
    if (!request.boardUrl.empty()) linkBoard(services);
    return std::nullopt;
}

void Program::linkBoard(const platform::Services& services) {
    // Emptied up front, so the lines sayForBoard appends start from nothing, even when no board
    // can be reached.
    if (!request_.summaryPath.empty()) std::ofstream(request_.summaryPath, std::ios::binary | std::ios::trunc);
    if (services.http == nullptr) {
        sayForBoard("board: this build cannot reach a board; playing as without one");
        return;
    }
    // The backend's own clock: what the link reads stays out of the recording.
    board_.emplace(request_.boardUrl, request_.boardName, *services.http, *backend_.services().clock, session_,
                   [this](const std::string& line) { sayForBoard(line); }, services.watcher);
    application_->setWatcher(&*board_);
}

void Program::sayForBoard(const std::string& line) {
    backend_.print(line + "\n");
    if (request_.summaryPath.empty()) return;
    std::ofstream file(request_.summaryPath, std::ios::binary | std::ios::app);
    file << line << '\n';
}

int Program::play(const std::string& programPath) {
    const int exitCode = application_->winMain("\"" + programPath + "\"");
    // A round on its way to the board is seen taken in, or given up on.
    if (board_) board_->finish(kBoardPatienceMs);
    std::ostringstream err;
    const int result = session_.end(exitCode, err);
    tell(std::string(), err.str());
    return sumUp(result);
}

int Program::sumUp(int exitCode) {
    const std::string& line = session_.summaryLine();
    if (line.empty()) return exitCode;
    backend_.print(line);
    if (request_.summaryPath.empty()) return exitCode;
    // Truncated and closed before the check, so a failure while flushing also counts as a failed
    // write.
    std::ofstream file(request_.summaryPath, std::ios::binary | std::ios::trunc);
    file << line;
    file.close();
    if (!file) {
        tell(std::string(), "shooter: cannot write the summary " + request_.summaryPath + "\n");
        // A failed write turns a success into 2 but keeps a replay's own non-zero code.
        return exitCode != 0 ? exitCode : 2;
    }
    return exitCode;
}

void Program::tell(const std::string& answer, const std::string& problem) {
    // The flag tells the backend whether the text is a problem rather than an answer.
    if (!answer.empty()) backend_.tell(answer, false);
    if (!problem.empty()) backend_.tell(problem, true);
}
