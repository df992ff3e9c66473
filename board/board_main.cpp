// shooter-board: the shared board's service. Takes tickets and rounds over
// HTTP and keeps everything in PostgreSQL.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <utility>

#include <limits.h>
#include <unistd.h>

#include <atomic>

#include <pqxx/pqxx>

#include "board_page.h"
#include "board_server.h"
#include "board_store.h"
#include "connection_pool.h"
#include "replay_child.h"
#include "round_verifier.h"
#include "static_files.h"
#include "platform/program_options.h"
#include "replay/game_data_digest.h"

namespace {

const char* const kUsage =
    "usage: shooter-board --database CONNINFO --game FILE [--listen HOST:PORT] [--web DIR]\n"
    "                     [--lease-seconds N] [--tickets-per-minute N] [--rounds-per-minute N] [--proxy ADDRESS]\n"
    "       shooter-board --verify RECORDING --game FILE\n"
    "  --database CONNINFO  the PostgreSQL database (a libpq connection string)\n"
    "  --game FILE          the packed game whose rounds the board takes\n"
    "  --listen HOST:PORT   where to answer (127.0.0.1:8080)\n"
    "  --web DIR            serve the browser game (make web's folder) under /play/\n"
    "  --lease-seconds N    how long a board holds a job before another may take it (60)\n"
    "  --tickets-per-minute N  tickets one address may take a minute (20)\n"
    "  --rounds-per-minute N   rounds one address may send a minute (20)\n"
    "  --proxy ADDRESS      the proxy in front of the board: its requests count for the\n"
    "                       address it names last in X-Forwarded-For\n"
    "  --verify RECORDING   replay one recording as the board's verifying child does\n";

// Reports a bad command line and gives exit status 2, which main returns at once; failures after
// the command line is accepted return 1 instead.
int usage(const std::string& problem) {
    std::cerr << "shooter-board: " << problem << "\n" << kUsage;
    return 2;
}

bool hostAndPort(const std::string& text, std::string& host, int& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string digits = text.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(digits);
    host = text.substr(0, colon);
    return port > 0 && port < 65536;
}

// A whole number from 1 to most, written as plain digits.
bool count(const std::string& text, long long most, long long& value) {
    // At most 9 digits keeps std::stoll far from overflow, and no sign or space is accepted.
    // Example with most 86400: "60" gives 60, while "0" and "86401" fail.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoll(text);
    return value >= 1 && value <= most;
}

// This program's own file, which the verifying children run.
std::string ownProgram() {
    char path[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length; on
    // failure (-1) the path is empty.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::string holderName() {
    char host[256] = {};
    // The zeroed buffer and the size one short of it keep the name terminated even if gethostname
    // truncates it. The process id keeps two boards on one host apart.
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(getpid());
}

// Judges waiting rounds until stopping; a database away is waited out.
void verifyRounds(board::RoundVerifier& verifier, const std::atomic<bool>& stopping) {
    // A verifyOne in progress finishes before stopping is seen. After a failure the loop waits 1 s
    // and then another 200 ms, since judged stays false, so an unreachable database is retried
    // about every 1.2 s. An empty queue is polled every 200 ms, and a judged round is followed
    // straight away by the next.
    while (!stopping) {
        bool judged = false;
        try {
            judged = verifier.verifyOne();
        } catch (const std::exception& error) {
            std::cerr << "shooter-board: verifying: " << error.what() << std::endl;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (!judged) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

board::Millis systemTime() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

#ifdef SHOOTER_BOARD_TEST_CLOCK
// Only the tests' build: the board's clock runs ahead of the system's by the
// milliseconds the file holds, so a test can let a round's time pass at once.
std::string testClockFile;

// Reads the file anew on every call, so a test may change it while the board runs. A missing file,
// or one without a leading number, means no offset; a file holding 60000 puts the board one minute
// ahead.
board::Millis boardTime() {
    long long ahead = 0;
    if (std::FILE* file = std::fopen(testClockFile.c_str(), "r")) {
        if (std::fscanf(file, "%lld", &ahead) != 1) ahead = 0;
        std::fclose(file);
    }
    return systemTime() + ahead;
}
#else
board::Millis boardTime() { return systemTime(); }
#endif

}  // namespace

int main(int argc, char** argv) {
    std::string database;
    std::string game;
    std::string verify;
    std::string web;
    board::BoardSettings settings;
    long long leaseSeconds = 60;
    // --help and --version stand alone, so they are checked before a value is taken. Every other
    // option consumes the next argument, and a repeated option overrides the earlier one.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (option == "--version") {
            std::cout << "shooter-board " << platform::programVersion() << "\n";
            return 0;
        }
        // A trailing option with nothing after it, known or not, ends here with status 2.
        if (i + 1 >= argc) return usage("unknown option or missing value: " + option);
        const std::string value = argv[++i];
        if (option == "--database") {
            database = value;
        } else if (option == "--game") {
            game = value;
        } else if (option == "--verify") {
            verify = value;
        } else if (option == "--web") {
            web = value;
#ifdef SHOOTER_BOARD_TEST_CLOCK
        } else if (option == "--test-clock") {
            testClockFile = value;
#endif
        } else if (option == "--listen") {
            if (!hostAndPort(value, settings.host, settings.port)) return usage("--listen takes HOST:PORT, not " + value);
        } else if (option == "--proxy") {
            if (!board::canonicalAddress(value, settings.proxy)) return usage("--proxy takes an IP address, not " + value);
        } else if (option == "--lease-seconds") {
            if (!count(value, 24 * 3600, leaseSeconds)) return usage("--lease-seconds takes 1 to 86400, not " + value);
        } else if (option == "--tickets-per-minute" || option == "--rounds-per-minute") {
            long long perMinute = 0;
            if (!count(value, 100000, perMinute)) return usage(option + " takes 1 to 100000, not " + value);
            (option == "--tickets-per-minute" ? settings.ticketsPerMinute : settings.roundsPerMinute) =
                static_cast<std::size_t>(perMinute);
        } else {
            return usage("unknown option: " + option);
        }
    }
    // Verify mode replays one recording with no database or server and returns the replay's result
    // as the exit status; the server's options, if given, are parsed but unused.
    if (!verify.empty()) {
        if (game.empty()) return usage("--verify needs --game");
        return board::replayInChild(verify, game, board::ChildLimits{});
    }
    if (database.empty() || game.empty()) return usage("--database and --game are needed");

    // Without the game data's digest the verifier has nothing to check rounds against, so the
    // board stops before touching the database.
    const auto digest = replay::gameDataDigest(game);
    if (!digest) {
        std::cerr << "shooter-board: " << game << " carries no game data\n";
        return 1;
    }

    // SIGTERM and SIGINT end the board: the signal thread stops the server.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // The signals are blocked in the main thread before any other thread starts, so every later
    // thread, the server's and the verifier's included, inherits the block. The signals then stay
    // pending until the stopper's sigwait takes one, instead of ending the process mid-request.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // The files served are those found now: a request only picks one of them.
    board::StaticFiles files = board::boardPage(!web.empty());
    if (!web.empty()) {
        std::string problem;
        // addFolder reports its own problem text. When it succeeds but "/play/" still has no file,
        // the empty problem selects the index.html message.
        if (!files.addFolder(web, "/play/", board::kGamePolicy, problem) || !files.find("/play/")) {
            std::cerr << "shooter-board: --web " << web << ": "
                      << (problem.empty() ? "no index.html (make web builds the browser game)" : problem) << "\n";
            return 1;
        }
        // The page's game replays the board's rounds with the board's own data.
        if (!board::addGameData(files, game, "/play/shooter.zip")) {
            std::cerr << "shooter-board: " << game << " carries no game data\n";
            return 1;
        }
    }

    try {
        // The pool serves both the store, used by requests, and the verifier. Everything lives
        // inside the try block, so a broken connection while preparing the schema or serving
        // reaches the catch clauses below.
        board::ConnectionPool pool(database);
        board::BoardStore store(pool);
        store.prepareSchema();
        board::BoardServer server(store, settings, boardTime, std::move(files));
        std::string problem;
        // Binding comes before the verifier and stopper threads start, so a failed bind returns 1
        // with no threads to join.
        if (!server.bind(problem)) {
            std::cerr << "shooter-board: cannot listen on " << settings.host << ":" << settings.port << ": " << problem
                      << "\n";
            return 1;
        }
        board::VerifierSettings verifying;
        verifying.program = ownProgram();
        verifying.game = game;
        verifying.gameData = *digest;
        verifying.holder = holderName();
        // Seconds to milliseconds: the default 60 becomes 60000.
        verifying.lease = leaseSeconds * 1000;
        verifying.report = [](const std::string& line) { std::cout << "shooter-board: " << line << std::endl; };
        board::RoundVerifier verifier(pool, verifying, boardTime);
        std::atomic<bool> stopping{false};
        std::thread verifierThread([&verifier, &stopping] { verifyRounds(verifier, stopping); });
        // signals is copied into the lambda. sigwait returns once SIGTERM or SIGINT is pending,
        // and server.stop then makes serve return in the main thread.
        std::thread stopper([&server, signals] {
            int received = 0;
            sigwait(&signals, &received);
            server.stop();
        });
        std::cout << "shooter-board: game data " << replay::digestText(*digest) << "; listening on http://"
                  << settings.host << ":" << settings.port << std::endl;
        server.serve();
        // Stopped by a signal: the thread has ended. Stopped otherwise: end it.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        // The verifier is ended last. Its join waits for a verification in progress or for one
        // pause of at most 1.2 s, before the pool is destroyed at the end of the try block.
        stopping = true;
        verifierThread.join();
    } catch (const pqxx::broken_connection& error) {
        std::cerr << "shooter-board: the database cannot be reached: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "shooter-board: " << error.what() << "\n";
        return 1;
    }
    std::cout << "shooter-board: stopped" << std::endl;
    return 0;
}
