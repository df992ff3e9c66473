/*
 * Takes one waiting round from the shared jobs table under a lease and judges it. verifyOne drives
 * the steps: takeJob leases the job and counts the attempt, the stored recording is read into
 * facts, the ticket its last seed names is looked up, replayInAChild runs the replay in a separate
 * process when needsReplay asks for it, and settle writes the judgement through writeVerdict. A
 * child that dies or runs late releases the lease so any board retakes the job at once. Once the
 * attempts exceed the setting, the round is refused without a replay. The ticket is marked used in
 * the same transaction as the verdict.
 */
#include "round_verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "recording_facts.h"
#include "round_judge.h"

// posix_spawn is handed this process's environment, so the child inherits it.
extern char** environ;

namespace board {

namespace {

// One leased round: the stored recording bytes, when it arrived, and the name asked for at
// submission, which a verified round gets when the judgement carries none.
struct Job {
    std::int64_t round = 0;
    int attempts = 0;  // this one included
    std::string recording;
    Millis received = 0;
    std::string askedName;
};

// An unknown word gives nothing, and verdictSaid then reports no verdict, so the job is treated
// like a dead child and retried.
std::optional<replay::ReplayVerdict::Outcome> outcomeNamed(const std::string& name) {
    using Outcome = replay::ReplayVerdict::Outcome;
    if (name == "finished") return Outcome::Finished;
    if (name == "stopped") return Outcome::StoppedByViewer;
    if (name == "cut short") return Outcome::CutShort;
    if (name == "damaged") return Outcome::Damaged;
    if (name == "out of step") return Outcome::OutOfStep;
    return std::nullopt;
}

// The child's last line: its verdict; nothing when it said none.
std::optional<replay::ReplayVerdict> verdictSaid(const std::string& output) {
    // Only the last non-empty line counts, so anything the child printed before its verdict is
    // ignored.
    std::istringstream lines(output);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (!line.empty()) last = line;
    }
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object and so yields no verdict.
    const nlohmann::json said = nlohmann::json::parse(last, nullptr, false);
    if (!said.is_object() || !said.contains("outcome") || !said["outcome"].is_string()) return std::nullopt;
    replay::ReplayVerdict verdict;
    const std::string outcome = said["outcome"].get<std::string>();
    // A child that could not start the replay still gave an answer: it becomes a damaged verdict,
    // so the round is judged rather than retried.
    if (outcome == "refused") {
        verdict.outcome = replay::ReplayVerdict::Outcome::Damaged;
        verdict.problem = said.value("problem", std::string("the replay did not start"));
        return verdict;
    }
    const std::optional<replay::ReplayVerdict::Outcome> known = outcomeNamed(outcome);
    if (!known) return std::nullopt;
    verdict.outcome = *known;
    verdict.problem = said.value("problem", std::string());
    // Fields the child left out default to zero or empty.
    verdict.checkpointsMatched = said.value("checkpoints", std::uint64_t{0});
    verdict.summary.frames = said.value("frames", std::uint64_t{0});
    verdict.summary.gameMilliseconds = said.value("gameMilliseconds", std::uint32_t{0});
    if (said.contains("rounds") && said["rounds"].is_array()) {
        for (const nlohmann::json& round : said["rounds"]) {
            // A single malformed round entry voids the whole verdict.
            if (!round.is_object()) return std::nullopt;
            verdict.summary.rounds.push_back(
                replay::PlayedRound{round.value("score", std::int32_t{0}), round.value("name", std::string())});
        }
    }
    return verdict;
}

// The recording in a file of its own, gone with this object.
class RecordingFile {
public:
    // mkstemp creates a uniquely named file from the XXXXXX pattern. Any failure clears path_, so
    // an empty path() tells the caller to give up and the destructor removes nothing.
    explicit RecordingFile(const std::string& bytes) {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/shooter-board-XXXXXX";
        const int fd = mkstemp(path_.data());
        if (fd < 0) {
            path_.clear();
            return;
        }
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
            // A zero-byte or failed write stops the loop; the count then falls short and the file
            // is removed below.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        if (close(fd) != 0 || written != bytes.size()) {
            unlink(path_.c_str());
            path_.clear();
        }
    }
    ~RecordingFile() {
        if (!path_.empty()) unlink(path_.c_str());
    }
    // Copies are deleted so that exactly one object unlinks the file.
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

RoundVerifier::RoundVerifier(ConnectionPool& pool, VerifierSettings settings, std::function<Millis()> clock)
    : pool_(pool), settings_(std::move(settings)), clock_(std::move(clock)) {}

namespace {

// Leases the job with the lowest round id whose lease has run out. SKIP LOCKED passes over rows
// that other boards are locking instead of waiting for them. The same transaction stores the new
// lease, the holder and the raised attempt count, so the count survives if this board dies. For
// example, 2 stored gives job.attempts 3. A lease ending exactly now is not taken here, while
// writeVerdict still accepts it.
std::optional<Job> takeJob(ConnectionPool& pool, const VerifierSettings& settings, Millis now) {
    return pool.with([&](pqxx::connection& connection) -> std::optional<Job> {
        pqxx::work work(connection);
        pqxx::result found = work.exec_params(
            "SELECT j.round_id, j.attempts, r.recording, r.received_at, r.asked_name FROM jobs j "
            "JOIN rounds r ON r.id = j.round_id WHERE j.lease_until < $1 "
            "ORDER BY j.round_id LIMIT 1 FOR UPDATE OF j SKIP LOCKED",
            now);
        if (found.empty()) return std::nullopt;
        Job job;
        job.round = found[0][0].as<std::int64_t>();
        job.attempts = found[0][1].as<int>() + 1;
        // The recording column is read as raw bytes.
        job.recording = pqxx::binarystring(found[0][2]).str();
        job.received = found[0][3].as<Millis>();
        job.askedName = found[0][4].as<std::string>();
        work.exec_params("UPDATE jobs SET lease_until = $2, holder = $3, attempts = $4 WHERE round_id = $1", job.round,
                         now + settings.lease, settings.holder, job.attempts);
        work.commit();
        return job;
    });
}

// Nothing when the board never issued the ticket, which the evidence treats as an unknown ticket.
std::optional<IssuedRecord> issuedTicket(ConnectionPool& pool, const std::string& ticket) {
    return pool.with([&](pqxx::connection& connection) -> std::optional<IssuedRecord> {
        pqxx::read_transaction work(connection);
        pqxx::result found = work.exec_params(
            "SELECT ticket, seed, issued_at, expires_at, used FROM tickets WHERE ticket = $1", ticket);
        if (found.empty()) return std::nullopt;
        return IssuedRecord{found[0][0].as<std::string>(), found[0][1].as<std::uint32_t>(), found[0][2].as<Millis>(),
                            found[0][3].as<Millis>(), found[0][4].as<bool>()};
    });
}

// The child's verdict; nothing when it died, ran out of time or said nothing.
std::optional<replay::ReplayVerdict> replayInAChild(const VerifierSettings& settings, const std::string& recording) {
    // The file outlives the child, because this function waits for the child before returning and
    // unlinking.
    RecordingFile file(recording);
    if (file.path().empty()) return std::nullopt;
    int pipeEnds[2];
    // Both ends are close-on-exec; only the dup2 copy on the child's stdout survives exec, because
    // dup2 clears that flag on the new descriptor.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<std::string> words{settings.program, "--verify", file.path(), "--game", settings.game};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // The program path is used as given, with no PATH search.
    const int spawned = posix_spawn(&child, settings.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would never see end of file after the child
    // exits.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string output;
    // The deadline uses the steady clock, so changes to the wall clock do not move it.
    const auto deadline = std::chrono::steady_clock::now() + settings.wallTime;
    bool late = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        pollfd waiting{pipeEnds[0], POLLIN, 0};
        // The poll timeout is the time left; a timeout returns 0, and the next pass finds the
        // deadline passed and marks the child late.
        const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(pipeEnds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // End of file: the child closed its stdout, and the loop ends without the child counting
        // as late.
        if (n <= 0) break;
        // A verdict is a line; a child that says more than this is not one of ours.
        if (output.size() < 64 * 1024) output.append(chunk, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    // Only a late child is killed; waitpid then reaps it in either case.
    if (late) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A killed child, a signal or a non-zero exit gives no verdict, and the job is retried.
    if (late || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return verdictSaid(output);
}

// Reasons that come before the ticket is looked at leave it unused.
bool ticketReached(const Judgement& judgement) {
    // Reasons are matched as prefixes, so detail after them still matches. A refusal with one of
    // these prefixes leaves the ticket free for another round; any other result, verified
    // included, consumes it.
    for (const char* before : {"not a recording", "damaged", "unknown game data", "ticket unknown", "ticket used",
                               "ticket expired"}) {
        if (judgement.reason.rfind(before, 0) == 0) return false;
    }
    return true;
}

// Writes the verdict while this board still holds the job's lease and
// returns what it wrote; nothing when another has taken the job meanwhile.
std::optional<Judgement> writeVerdict(ConnectionPool& pool, const VerifierSettings& settings, const Job& job,
                                      Judgement judgement, const std::string& ticket, Millis now) {
    // FOR UPDATE locks the job row, so a board running takeJob skips it until this transaction
    // ends.
    return pool.with([&](pqxx::connection& connection) -> std::optional<Judgement> {
        pqxx::work work(connection);
        pqxx::result held = work.exec_params(
            "SELECT 1 FROM jobs WHERE round_id = $1 AND holder = $2 AND lease_until >= $3 FOR UPDATE", job.round,
            settings.holder, now);
        if (held.empty()) return std::nullopt;
        // Only one transaction can flip used from false, so an empty result means another round
        // already took the ticket. This round is then refused with its score and name cleared and
        // only the platform kept.
        if (!ticket.empty() && ticketReached(judgement)) {
            // One round per ticket: the first judged takes it.
            pqxx::result taken = work.exec_params(
                "UPDATE tickets SET used = true WHERE ticket = $1 AND NOT used RETURNING 1", ticket);
            if (taken.empty()) judgement = Judgement{false, "ticket used", 0, "", judgement.platform};
        }
        if (judgement.verified && judgement.name.empty()) judgement.name = job.askedName;
        work.exec_params(
            "UPDATE rounds SET status = $2, reason = $3, score = $4, name = $5, platform = $6, ticket = $7 "
            "WHERE id = $1",
            job.round, judgement.verified ? "verified" : "refused", judgement.reason, judgement.score, judgement.name,
            judgement.platform, ticket);
        // The job is deleted in the same transaction as the round is updated, so the round's
        // status and the queue cannot disagree.
        work.exec_params("DELETE FROM jobs WHERE round_id = $1", job.round);
        work.commit();
        return judgement;
    });
}

// The ticket the recording's last seed names.
std::string lastTicket(const RecordingFacts& facts) {
    // Walks from the last seed backward, skipping seeds without a ticket. An empty result means no
    // lookup is made and no ticket is consumed.
    for (auto it = facts.seeds.rbegin(); it != facts.seeds.rend(); ++it) {
        if (!it->ticket.empty()) return it->ticket;
    }
    return std::string();
}

// Writes the verdict and tells the log what became of the round.
void settle(ConnectionPool& pool, const VerifierSettings& settings, const Job& job, Judgement judgement,
            const std::string& ticket, Millis now) {
    const std::string round = "round " + std::to_string(job.round);
    const std::optional<Judgement> written = writeVerdict(pool, settings, job, std::move(judgement), ticket, now);
    // Nothing was written: the other board's judgement stands.
    if (!written) {
        settings.report(round + ": the lease went to another board, which judges it");
    } else if (written->verified) {
        settings.report(round + " verified with " + std::to_string(written->score));
    } else {
        settings.report(round + " refused: " + written->reason);
    }
}

}  // namespace

bool RoundVerifier::verifyOne() {
    const std::optional<Job> job = takeJob(pool_, settings_, clock_());
    if (!job) return false;
    RoundEvidence evidence;
    // Over the limit, the round is refused without being read. The empty ticket keeps writeVerdict
    // from consuming any ticket. With attempts set to 3, the fourth take is refused as "limit
    // reached: the replay failed 3 times".
    if (job->attempts > settings_.attempts) {
        Judgement limit;
        limit.reason = "limit reached: the replay failed " + std::to_string(settings_.attempts) + " times";
        settle(pool_, settings_, *job, limit, std::string(), clock_());
        return true;
    }
    std::istringstream bytes(job->recording);
    evidence.facts = readRecordingFacts(bytes);
    evidence.boardData = settings_.gameData;
    evidence.received = job->received;
    const std::string ticket = lastTicket(evidence.facts);
    // An unknown ticket leaves evidence.ticket empty, which judge refuses.
    if (!ticket.empty()) evidence.ticket = issuedTicket(pool_, ticket);
    // With no replay needed, evidence.replay stays empty and judge refuses the round on the
    // earlier check.
    if (needsReplay(evidence)) {
        evidence.replay = replayInAChild(settings_, job->recording);
        if (!evidence.replay) {
            // The child died or ran out of time: the job is tried again at once,
            // by whichever board takes it first.
            pool_.with([&](pqxx::connection& connection) {
                pqxx::work work(connection);
                // The reset applies only while this board still holds the job. A lease of 0 is
                // below any clock value, so takeJob picks the job next time; the raised attempt
                // count is kept.
                work.exec_params("UPDATE jobs SET lease_until = 0 WHERE round_id = $1 AND holder = $2", job->round,
                                 settings_.holder);
                work.commit();
            });
            settings_.report("round " + std::to_string(job->round) + ": the replay failed (try " +
                             std::to_string(job->attempts) + " of " + std::to_string(settings_.attempts) + ")");
            return true;
        }
    }
    // The clock is read again, because the replay may have used up most of the lease.
    settle(pool_, settings_, *job, judge(evidence), ticket, clock_());
    return true;
}

}  // namespace board
