/*
 * Talks to the board one request at a time: asked_ names the request in flight and request_ holds
 * its id. Each betweenFrames first collects answers and hands the matching one to the handler for
 * what was asked, then, if nothing is in flight, picks the next request. Sending a finished round
 * comes first, then polling the board's judgement of the round it took, then fetching a ticket on
 * the title screen. The handlers only change state, and the next request goes out on a later
 * frame.
 */
#include "shell/board_link.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "replay/replay_event.h"
#include "replay/replay_session.h"

namespace {

// How often the board is asked about a round it has not judged yet.
constexpr std::uint32_t kAskEveryMs = 1000;
// A ticket lasts 30 minutes; one older than this is swapped while the title waits.
constexpr std::uint32_t kTicketFreshMs = 25 * 60 * 1000;
// Asking about a round gives up after this many failures in a row.
constexpr int kMostFailures = 10;

// The board takes only names of the table's characters: letters, digits and spaces.
std::string queryText(const std::string& name) {
    // Only spaces are escaped, as %20, and every other character passes unchanged: "Ann 2" becomes
    // "Ann%202".
    std::string encoded;
    for (const char c : name) encoded += c == ' ' ? std::string("%20") : std::string(1, c);
    return encoded;
}

nlohmann::json parsed(const platform::HttpAnswer& answer) {
    // Parsing throws nothing: text that is not JSON, or JSON that is not an object, gives an empty
    // object, so callers can look up keys freely.
    nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
    return body.is_object() ? body : nlohmann::json::object();
}

std::string described(const platform::HttpAnswer& answer) {
    // Status 0 means no answer came, so the client's own problem text is given; otherwise the
    // result reads like "it answered 503: busy" when the body holds an error string.
    if (answer.status == 0) return answer.problem;
    const nlohmann::json body = parsed(answer);
    const auto error = body.find("error");
    return "it answered " + std::to_string(answer.status) +
           (error != body.end() && error->is_string() ? ": " + error->get<std::string>() : std::string());
}

}  // namespace

BoardLink::BoardLink(std::string url, std::string name, platform::HttpClient& http, platform::Clock& clock,
                     replay::ReplaySession& session, std::function<void(const std::string&)> say,
                     platform::LoopWatcher* inner)
    : url_(std::move(url)),
      name_(std::move(name)),
      http_(http),
      clock_(clock),
      session_(session),
      say_(std::move(say)),
      inner_(inner) {
    while (!url_.empty() && url_.back() == '/') url_.pop_back();
}

void BoardLink::betweenFrames(const platform::LoopStand& stand) {
    // Answers are heard before the next request is chosen, so an answer that has arrived frees
    // asked_ in this same frame.
    for (const platform::HttpAnswer& answer : http_.collect()) hear(answer, stand);
    const std::uint32_t now = clock_.tickCount();
    // Leaving the title lifts the wait that a failed ticket set, so the next title asks again.
    if (!stand.title) waitForTitle_ = false;
    if (asked_ == Asked::Nothing) {
        // A round counts only if it ended after the ticket's seed went in, judged by the number of
        // round ends recorded.
        if (seeded_ && session_.roundEndsRecorded() > roundsBeforeSeed_) {
            sendRound();
        } else if (round_ != 0 && now - lastAsked_ >= kAskEveryMs) {
            ask(Asked::Judgement, "GET", "/api/rounds/" + std::to_string(round_));
        } else if (stand.title && !waitForTitle_ && (!seeded_ || now - seededAt_ >= kTicketFreshMs)) {
            ask(Asked::Ticket, "POST", "/api/tickets");
        }
    }
    if (inner_ != nullptr) inner_->betweenFrames(stand);
}

void BoardLink::ask(Asked what, const std::string& method, const std::string& path, const std::string& body) {
    platform::HttpRequest request;
    request.method = method;
    request.url = url_ + path;
    if (method == "POST") request.contentType = "application/octet-stream";
    request.body = body;
    asked_ = what;
    lastAsked_ = clock_.tickCount();
    request_ = http_.send(request);
}

void BoardLink::hear(const platform::HttpAnswer& answer, const platform::LoopStand& stand) {
    // Answers to earlier requests are ignored.
    if (answer.id != request_) return;
    const Asked asked = std::exchange(asked_, Asked::Nothing);
    switch (asked) {
        case Asked::Ticket: heardTicket(answer, stand); break;
        case Asked::Round: heardRound(answer); break;
        case Asked::Judgement: heardJudgement(answer); break;
        case Asked::Nothing: break;
    }
}

void BoardLink::heardTicket(const platform::HttpAnswer& answer, const platform::LoopStand& stand) {
    const nlohmann::json body = parsed(answer);
    const auto ticket = body.find("ticket");
    const auto seed = body.find("seed");
    if (answer.status != 200 || ticket == body.end() || !ticket->is_string() || seed == body.end() ||
        !seed->is_number_unsigned() || seed->get<std::uint64_t>() >= (1u << 31)) {
        waitForTitle_ = true;
        unreachable("no ticket from the board", answer);
        return;
    }
    // A round began while the ticket was on its way: that round is not the
    // board's, and the ticket's time runs on. The next title asks again.
    if (!stand.title) return;
    session_.reseed(replay::Reseed{seed->get<std::uint32_t>(), ticket->get<std::string>()});
    if (!seeded_) say_("board: playing for " + url_ + "; the next round counts");
    seeded_ = true;
    // Only round ends recorded after this point count as the board's round.
    roundsBeforeSeed_ = session_.roundEndsRecorded();
    seededAt_ = clock_.tickCount();
}

void BoardLink::sendRound() {
    // seeded_ is cleared first, so a recording that is too large is not sent again, and the next
    // title fetches a new ticket.
    seeded_ = false;
    const std::string recording = session_.recordingSoFar();
    if (recording.size() > kMostRecordingBytes) {
        say_("board: the round is not sent: this run's recording has grown past the " +
             std::to_string(kMostRecordingBytes / 1024) + " KiB a board takes; start the game again to play for it");
        return;
    }
    ask(Asked::Round, "POST", "/api/rounds" + (name_.empty() ? std::string() : "?name=" + queryText(name_)),
        recording);
}

void BoardLink::heardRound(const platform::HttpAnswer& answer) {
    const nlohmann::json body = parsed(answer);
    const auto id = body.find("id");
    if (answer.status != 202 || id == body.end() || !id->is_number_integer()) {
        say_("board: the round was not taken: " + described(answer));
        return;
    }
    round_ = id->get<std::int64_t>();
    // failures_ counts from zero for this round's polling.
    failures_ = 0;
    say_("board: round " + std::to_string(round_) + " sent; the board replays it");
}

void BoardLink::heardJudgement(const platform::HttpAnswer& answer) {
    const nlohmann::json body = parsed(answer);
    const std::string status = body.value("status", std::string());
    const std::string round = "board: round " + std::to_string(round_);
    // A failed poll or an unknown status counts toward kMostFailures: the tenth in a row gives up
    // and clears round_, and earlier ones just wait for the next poll.
    if (answer.status != 200 || (status != "pending" && status != "verified" && status != "refused")) {
        if (++failures_ < kMostFailures) return;
        say_(round + ": no verdict came: " + described(answer));
        round_ = 0;
        return;
    }
    failures_ = 0;
    // A pending round keeps round_, so the next poll follows a second later.
    if (status == "pending") return;
    if (status == "verified") {
        say_(round + " verified: " + std::to_string(body.value("score", 0)) + " points, rank " +
             std::to_string(body.value("rank", 0)) + " of " + std::to_string(body.value("of", 0)));
    } else {
        say_(round + " refused: " + body.value("reason", std::string("no reason given")));
    }
    round_ = 0;
}

void BoardLink::unreachable(const std::string& what, const platform::HttpAnswer& answer) {
    if (toldUnreachable_) return;
    toldUnreachable_ = true;
    say_("board: " + what + " (" + url_ + ": " + described(answer) + "); playing as without a board");
}

void BoardLink::finish(std::uint32_t limitMs) {
    const std::uint32_t start = clock_.tickCount();
    // Only a round in flight is waited for, in 20 ms sleeps; answers are heard here with an empty
    // stand.
    while (asked_ == Asked::Round && clock_.tickCount() - start < limitMs) {
        for (const platform::HttpAnswer& answer : http_.collect()) hear(answer, platform::LoopStand{});
        if (asked_ == Asked::Round) clock_.sleep(20);
    }
    // A round the board took is reported with its address, since the judgement may come only after
    // the game has ended.
    if (round_ != 0) say_("board: round " + std::to_string(round_) + " is judged at " + url_ + "/api/rounds/" +
                          std::to_string(round_));
}
