// The monkey for as long as it is given: monkey SECONDS [FIRST_SEED]
// Runs seed after seed, each in a child process of its own, so that a crash
// or a sanitizer's report ends only that run and is counted as a finding with
// its seed. Exits 1 when anything was found, 2 on a usage error.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "monkey.h"

namespace {

struct Totals {
    std::int64_t runs = 0, frames = 0, playingFrames = 0, checks = 0, findings = 0;
};

// The child's answer over the pipe: the figures, then each finding ended by a zero byte.
void report(int fd, const monkey::RunResult& r) {
    std::string out = std::to_string(r.frames) + " " + std::to_string(r.playingFrames) + " " +
                      std::to_string(r.checks) + "\n";
    for (const std::string& f : r.findings) out += f + '\0';
    for (std::size_t done = 0; done < out.size();) {
        const ssize_t n = write(fd, out.data() + done, out.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

monkey::RunResult runInChild(const monkey::RunOptions& options) {
    monkey::RunResult r;
    int fds[2];
    if (pipe(fds) != 0) {
        r.findings.push_back("no pipe for seed " + std::to_string(options.seed));
        return r;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        report(fds[1], monkey::run(options));
        close(fds[1]);
        std::fflush(nullptr);
        _exit(0);
    }
    close(fds[1]);
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) in.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        in.find('\n') == std::string::npos) {
        std::string how = child < 0 ? "could not start" :
                          WIFSIGNALED(status) ? "died of signal " + std::to_string(WTERMSIG(status)) :
                                                "exited with " + std::to_string(WEXITSTATUS(status));
        r.findings.push_back("seed " + std::to_string(options.seed) + ": the run " + how +
                             " (its report, if any, is above; what it played is in " +
                             monkey::recordingPath(options) + ")");
        return r;
    }
    const std::size_t eol = in.find('\n');
    std::sscanf(in.c_str(), "%" SCNd64 " %" SCNd64 " %" SCNd64, &r.frames, &r.playingFrames, &r.checks);
    for (std::size_t at = eol + 1; at < in.size();) {
        const std::size_t end = in.find('\0', at);
        r.findings.push_back(in.substr(at, end - at));
        at = end == std::string::npos ? in.size() : end + 1;
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: monkey SECONDS [FIRST_SEED]\n");
        return 2;
    }
    const auto seconds = std::chrono::seconds(std::atoi(argv[1]));
    const std::uint32_t firstSeed = argc == 3 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
    char folder[] = "/tmp/shooter-monkey-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("monkey: no temporary folder");
        return 2;
    }
    // Rounds of half a minute: a run sees rounds end, tables and names, and new rounds.
    const std::string game = monkey::writeGame(30);

    Totals t;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint32_t seed = firstSeed; std::chrono::steady_clock::now() - start < seconds; ++seed) {
        monkey::RunOptions options;
        options.seed = seed;
        // Runs of different lengths; the long ones see the heap settle.
        options.frames = 2000 + static_cast<std::int64_t>(seed * 7919u % 20000u);
        options.programPath = game;
        options.folder = folder;
        const monkey::RunResult r = runInChild(options);
        ++t.runs;
        t.frames += r.frames;
        t.playingFrames += r.playingFrames;
        t.checks += r.checks;
        t.findings += static_cast<std::int64_t>(r.findings.size());
        std::printf("run %" PRId64 ", seed %u: %" PRId64 " frames, %" PRId64 " in rounds, %" PRId64
                    " checks, %zu findings\n",
                    t.runs, seed, r.frames, r.playingFrames, r.checks, r.findings.size());
        for (const std::string& f : r.findings) std::printf("  finding: %s\n", f.c_str());
        std::fflush(stdout);
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("monkey: %" PRId64 " runs, %" PRId64 " frames (%" PRId64 " in rounds), %" PRId64
                " checks, %" PRId64 " findings in %.0f s (%.0f frames a second)\n",
                t.runs, t.frames, t.playingFrames, t.checks, t.findings, elapsed, t.frames / elapsed);
    // The recordings of runs with findings stay for a look; the game goes.
    std::remove(game.c_str());
    rmdir(game.substr(0, game.rfind('/')).c_str());
    if (rmdir(folder) != 0 && t.findings > 0) std::printf("monkey: recordings of the findings in %s\n", folder);
    return t.findings == 0 ? 0 : 1;
}
