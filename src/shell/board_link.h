#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/loop_watcher.h"

namespace replay {
class ReplaySession;
}

// Plays for a shared board. While the title is shown it fetches a ticket
// from the board and hands its seed to the game, so that the next round
// plays from it; once that round has ended in the recording, it sends the
// recording up to there and asks the board what became of it until the board
// has judged it. Everything goes out in the background and is looked after
// between frames; a board that cannot be reached is said once, and the game
// plays on as without a board.
class BoardLink : public platform::LoopWatcher {
public:
    // The largest recording a board takes.
    static constexpr std::size_t kMostRecordingBytes = 256 * 1024;

    // url: the board's address (http:// or https://, no trailing path
    // needed); name: the board's name for a round that made no entry in the
    // table, may be empty. clock: the real one, not the game's, which a
    // recording keeps. say: a line for the player (standard output and the
    // summary file). inner: the platform's own watcher, told after the link;
    // may be null.
    BoardLink(std::string url, std::string name, platform::HttpClient& http, platform::Clock& clock,
              replay::ReplaySession& session, std::function<void(const std::string&)> say,
              platform::LoopWatcher* inner);

    void betweenFrames(const platform::LoopStand& stand) override;

    // At the end of the game: waits up to limitMs for a round that is on its
    // way to be taken in, so that the player learns where it went.
    void finish(std::uint32_t limitMs);

private:
    enum class Asked { Nothing, Ticket, Round, Judgement };
    void hear(const platform::HttpAnswer& answer, const platform::LoopStand& stand);
    void heardTicket(const platform::HttpAnswer& answer, const platform::LoopStand& stand);
    void heardRound(const platform::HttpAnswer& answer);
    void heardJudgement(const platform::HttpAnswer& answer);
    void ask(Asked what, const std::string& method, const std::string& path, const std::string& body = {});
    void sendRound();
    // A board that cannot be reached is said once; later failures quietly.
    void unreachable(const std::string& what, const platform::HttpAnswer& answer);

    std::string url_;
    std::string name_;
    platform::HttpClient& http_;
    platform::Clock& clock_;
    replay::ReplaySession& session_;
    std::function<void(const std::string&)> say_;
    platform::LoopWatcher* inner_;

    Asked asked_ = Asked::Nothing;
    std::uint64_t request_ = 0;
    // The game plays from a ticket: rounds ended before it came.
    bool seeded_ = false;
    std::size_t roundsBeforeSeed_ = 0;
    std::uint32_t seededAt_ = 0;
    // The round sent, while the board judges it.
    std::int64_t round_ = 0;
    std::uint32_t lastAsked_ = 0;
    int failures_ = 0;
    bool toldUnreachable_ = false;
    // Not asked again for a ticket until the title comes back.
    bool waitForTitle_ = false;
};
