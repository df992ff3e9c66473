/*
 * Decides whether a received round goes on the board. refusalBeforeReplay checks what the
 * recording's facts and the ticket alone can show: a readable recording, the board's game data, a
 * seed carrying the matching ticket, a ticket that is unused, unexpired and has the same seed, and
 * a round end after that seed. judge then also needs a replay that went right, whose round at the
 * same index ended with the recorded score and name, and whose game time from seed to round end
 * agrees with real time from issue to receipt within the slack. needsReplay lets a caller skip the
 * replay for a round already refused.
 */
#include "round_judge.h"

#include <cstdio>

namespace board {

namespace {

// The last seed that came with a ticket: the round after it is the board's.
const RecordingFacts::Seeded* ticketSeed(const RecordingFacts& facts) {
    for (auto it = facts.seeds.rbegin(); it != facts.seeds.rend(); ++it) {
        if (!it->ticket.empty()) return &*it;
    }
    return nullptr;
}

// The first round that ended after the seed: its index among the round ends.
std::optional<std::size_t> roundAfter(const RecordingFacts& facts, const RecordingFacts::Seeded& seed) {
    for (std::size_t i = 0; i < facts.roundEnds.size(); ++i) {
        // Positions are compared rather than ticks, so a round end recorded before the ticket's
        // seed never counts.
        if (facts.roundEnds[i].event > seed.event) return i;
    }
    return std::nullopt;
}

std::string seconds(double milliseconds) {
    char text[32];
    // For example, 12345 ms is written "12.3 s".
    std::snprintf(text, sizeof text, "%.1f s", milliseconds / 1000.0);
    return text;
}

std::optional<std::string> refusalBeforeReplay(const RoundEvidence& evidence) {
    const RecordingFacts& facts = evidence.facts;
    switch (facts.ending) {
        case RecordingFacts::Ending::NotARecording: return "not a recording: " + facts.problem;
        case RecordingFacts::Ending::Damaged: return "damaged: " + facts.problem;
        case RecordingFacts::Ending::Closed:
        case RecordingFacts::Ending::CutShort: break;
    }
    if (facts.dataDigest != evidence.boardData) return std::string("unknown game data");
    const RecordingFacts::Seeded* seed = ticketSeed(facts);
    if (seed == nullptr) return std::string("ticket unknown: the round was not played from a ticket");
    // A missing ticket and a different ticket are refused alike.
    if (!evidence.ticket || evidence.ticket->ticket != seed->ticket) return std::string("ticket unknown");
    if (evidence.ticket->used) return std::string("ticket used");
    // Expiry is judged by the time of receipt. A round received exactly at expires still passes.
    if (evidence.received > evidence.ticket->expires) return std::string("ticket expired");
    if (seed->seed != evidence.ticket->seed) return std::string("wrong seed");
    // Once every check has passed, judge may dereference the ticket, ticketSeed and roundAfter
    // without testing them again.
    if (!roundAfter(facts, *seed)) return std::string("cut short: the recording ends before the round's end");
    return std::nullopt;
}

}  // namespace

bool needsReplay(const RoundEvidence& evidence) { return !refusalBeforeReplay(evidence); }

Judgement judge(const RoundEvidence& evidence) {
    Judgement judgement;
    judgement.platform = evidence.facts.platform;
    if (std::optional<std::string> refusal = refusalBeforeReplay(evidence)) {
        judgement.reason = *refusal;
        return judgement;
    }
    if (!evidence.replay) {
        judgement.reason = "not replayed";
        return judgement;
    }
    const replay::ReplayVerdict& replayed = *evidence.replay;
    switch (replayed.outcome) {
        case replay::ReplayVerdict::Outcome::OutOfStep: judgement.reason = replayed.problem; return judgement;
        case replay::ReplayVerdict::Outcome::Damaged: judgement.reason = "damaged: " + replayed.problem; return judgement;
        case replay::ReplayVerdict::Outcome::StoppedByViewer:
            judgement.reason = "cut short: the replay stopped before the round's end";
            return judgement;
        // A replay that was cut short still goes on, because the round may have ended before the
        // cut. The index check below decides.
        case replay::ReplayVerdict::Outcome::Finished:
        case replay::ReplayVerdict::Outcome::CutShort: break;
    }
    // Both lookups succeed here, because refusalBeforeReplay found no refusal.
    const RecordingFacts::Seeded& seed = *ticketSeed(evidence.facts);
    const std::size_t index = *roundAfter(evidence.facts, seed);
    const RecordingFacts::RoundEnded& round = evidence.facts.roundEnds[index];
    // Played rounds are counted from the start of the replay, as the recorded round ends are, so
    // the same index names the same round.
    if (replayed.summary.rounds.size() <= index) {
        judgement.reason = "cut short: the replay did not reach the round's end";
        return judgement;
    }
    const replay::PlayedRound& played = replayed.summary.rounds[index];
    if (played.score != round.score || played.name != round.name) {
        judgement.reason = "out of step: the round ended with " + std::to_string(played.score) + ", recorded " +
                           std::to_string(round.score);
        return judgement;
    }
    // The recorded clock wraps after 2^32 ms; a round is far shorter.
    const double gameTime = static_cast<std::uint32_t>(round.tick - seed.tick);
    const double realTime = static_cast<double>(evidence.received - evidence.ticket->issued);
    // With a slack of 5000 ms, a slackShare of 0.05 and 100 000 ms of real time, allowed is 10
    // 000. The game time must then lie between 90 000 and 110 000 ms.
    const double allowed = static_cast<double>(evidence.slack) + evidence.slackShare * realTime;
    if (gameTime + allowed < realTime) {
        judgement.reason = "slowed down: the game's clock ran " + seconds(gameTime) + " in " + seconds(realTime) +
                           " of real time";
        return judgement;
    }
    if (gameTime > realTime + allowed) {
        judgement.reason = "too fast: the game's clock ran " + seconds(gameTime) + " in " + seconds(realTime) +
                           " of real time";
        return judgement;
    }
    judgement.verified = true;
    // The score and name come from the recording's facts, which the replayed round has just
    // matched.
    judgement.score = round.score;
    judgement.name = round.name;
    return judgement;
}

}  // namespace board
