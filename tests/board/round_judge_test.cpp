/*
 * Checks board::judge and board::needsReplay against one baseline round built by playedRound. Each
 * refusal case copies that baseline, applies one change, and expects judge to refuse with a reason
 * that starts with a fixed phrase. needsReplay must be false exactly for the faults that the
 * recording's facts and the ticket expose without replaying. Other cases check that only the last
 * round of a run is scored, and which receive times the clock check accepts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "round_judge.h"

namespace {

using board::Judgement;
using board::RecordingFacts;
using board::RoundEvidence;
using Outcome = replay::ReplayVerdict::Outcome;

// A round played from ticket "t" (seed 42) that ended after 90 s of game
// time with 1200 for Robin, received 91 s after the ticket went out, and
// replayed to its end.
RoundEvidence playedRound() {
    // The board data and the recording's digest are both filled with 7 so that they match; the
    // refusal that fills the digest with 8 breaks this and expects "unknown game data".
    RoundEvidence evidence;
    evidence.boardData.fill(7);
    evidence.facts.ending = RecordingFacts::Ending::CutShort;
    evidence.facts.dataDigest = evidence.boardData;
    evidence.facts.platform = "linux";
    evidence.facts.seeds = {{10, 1000, 42, "t"}};
    evidence.facts.roundEnds = {{50, 91000, 1200, "Robin"}};
    // The ticket expires at 30 * 60 * 1000 = 1,800,000 ms, long after the 91,500 ms receive time,
    // and is not used; the refusals set used, or move received past expires, to trip each check.
    evidence.ticket = board::IssuedRecord{"t", 42, 0, 30 * 60 * 1000, false};
    evidence.received = 91500;
    replay::ReplayVerdict verdict;
    verdict.outcome = Outcome::CutShort;
    verdict.summary.rounds = {{1200, "Robin"}};
    // The replay's round list must agree with the recorded round ends. Clearing it reads as cut
    // short, and a recorded score of 5000 against this 1200 reads as out of step.
    evidence.replay = verdict;
    return evidence;
}

TEST(RoundJudge, APlayedRoundIsVerifiedWithItsScoreNameAndPlatform) {
    const Judgement judgement = board::judge(playedRound());
    EXPECT_TRUE(judgement.verified) << judgement.reason;
    EXPECT_EQ(judgement.score, 1200);
    EXPECT_EQ(judgement.name, "Robin");
    EXPECT_EQ(judgement.platform, "linux");
}

// The inserted round (score 300) comes first in both the recording and the replay, so an expected
// score of 1200 shows that only the run's last round is judged.
TEST(RoundJudge, AnEarlierRoundOfTheRunDoesNotCount) {
    RoundEvidence evidence = playedRound();
    evidence.facts.roundEnds.insert(evidence.facts.roundEnds.begin(), {5, 800, 300, "Early"});
    evidence.replay->summary.rounds.insert(evidence.replay->summary.rounds.begin(), {300, "Early"});
    const Judgement judgement = board::judge(evidence);
    EXPECT_TRUE(judgement.verified) << judgement.reason;
    EXPECT_EQ(judgement.score, 1200);
}

// One fault: a label for failure messages, the change applied to a fresh copy of the baseline, and
// the reason prefix that judge must give.
struct Refusal {
    const char* what;
    void (*change)(RoundEvidence&);
    const char* reason;      // the start of the reason
    bool checkedBeforeReplay;  // refused without replaying
};

const Refusal kRefusals[] = {
    {"garbage", [](RoundEvidence& e) { e.facts.ending = RecordingFacts::Ending::NotARecording; e.facts.problem = "no"; },
     "not a recording", true},
    {"trailing bytes", [](RoundEvidence& e) { e.facts.ending = RecordingFacts::Ending::Damaged; e.facts.problem = "x"; },
     "damaged", true},
    {"another gallery's data", [](RoundEvidence& e) { e.facts.dataDigest.fill(8); }, "unknown game data", true},
    {"no ticket in the recording", [](RoundEvidence& e) { e.facts.seeds[0].ticket.clear(); }, "ticket unknown", true},
    {"a ticket the board never issued", [](RoundEvidence& e) { e.ticket.reset(); }, "ticket unknown", true},
    {"a used ticket", [](RoundEvidence& e) { e.ticket->used = true; }, "ticket used", true},
    {"an expired ticket", [](RoundEvidence& e) { e.received = e.ticket->expires + 1; }, "ticket expired", true},
    {"a changed seed", [](RoundEvidence& e) { e.facts.seeds[0].seed = 43; }, "wrong seed", true},
    {"cut before the round's end", [](RoundEvidence& e) { e.facts.roundEnds.clear(); }, "cut short", true},
    {"out of step", [](RoundEvidence& e) { e.replay->outcome = Outcome::OutOfStep; e.replay->problem = "out of step at 4.1 s: score 300, recorded 250"; },
     "out of step at 4.1 s", false},
    {"a replay that ends early",
     [](RoundEvidence& e) { e.replay->summary.rounds.clear(); }, "cut short", false},
    {"the round-end score raised", [](RoundEvidence& e) { e.facts.roundEnds[0].score = 5000; }, "out of step", false},
    {"a game slowed to half speed", [](RoundEvidence& e) { e.received = 2 * 91000; }, "slowed down", false},
    {"a game faster than real time", [](RoundEvidence& e) { e.received = 30000; }, "too fast", false},
};

TEST(RoundJudge, RefusesEachFaultNamingIt) {
    for (const Refusal& refusal : kRefusals) {
        RoundEvidence evidence = playedRound();
        refusal.change(evidence);
        // Faults marked checkedBeforeReplay must make needsReplay false, because the facts alone
        // refuse the round; the others still need the replay to decide.
        EXPECT_EQ(board::needsReplay(evidence), !refusal.checkedBeforeReplay) << refusal.what;
        const Judgement judgement = board::judge(evidence);
        EXPECT_FALSE(judgement.verified) << refusal.what;
        // rfind from position 0 can only match at the start, so this checks that the reason begins
        // with the expected phrase while allowing details after it.
        EXPECT_EQ(judgement.reason.rfind(refusal.reason, 0), 0u) << refusal.what << ": " << judgement.reason;
    }
}

TEST(RoundJudge, TheClocksMayDifferByTheSlack) {
    // 87000 is 4.5 s before and 95500 is 4 s after the baseline's 91500 ms receive time, and both
    // must still verify; the refusal table's 30000 and 182000 are refused.
    for (const board::Millis received : {87000, 95500}) {
        RoundEvidence evidence = playedRound();
        evidence.received = received;
        EXPECT_TRUE(board::judge(evidence).verified) << received << ": " << board::judge(evidence).reason;
    }
}

}  // namespace
