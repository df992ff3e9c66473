/*
 * Serves the board's HTTP API and static pages with Boost.Beast on an Asio io_context. bind opens
 * the listening socket, and serve runs the context on settings.threads threads until stop is
 * called. Network's accept loop gives each connection a Session on its own strand. A Session reads
 * one request at a time under size and time limits, resolves the client's address and passes the
 * request to answer, which turns exceptions from route into 503 or 500 replies. route maps each
 * path to a BoardStore call, with ticket and round rate limits shared by all sessions.
 */
#include "board_server.h"

#include <array>
#include <ctime>
#include <exception>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "highscore/highscore_table.h"
#include "rate_limit.h"
#include "request_target.h"
#include "system_random.h"

namespace board {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using nlohmann::json;

namespace {

// Seven days in milliseconds, 604,800,000; the weekly list takes rounds from now minus this.
constexpr Millis kWeek = 7LL * 24 * 60 * 60 * 1000;

Reply jsonReply(int status, const json& body) { return Reply{status, "application/json", body.dump()}; }

Reply refusal(int status, const std::string& why) { return jsonReply(status, json{{"error", why}}); }

// Ids are what the database handed out: digits, and few of them.
bool roundId(const std::string& text, std::int64_t& id) {
    // More than 18 digits could overflow std::int64_t, whose largest value has 19 digits, while 18
    // nines still fit. Example: "42" builds 4 and then 42; "" and "4a" fail, and the caller
    // answers 404.
    if (text.empty() || text.size() > 18) return false;
    id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        id = id * 10 + (c - '0');
    }
    return true;
}

// A name as the table's entry takes one: 1 to 11 letters, digits or spaces.
bool acceptedName(const std::string& name) {
    // The length bound is strict, so a name must be shorter than kNameBytes; each byte goes
    // through the table's own character test.
    if (name.empty() || name.size() >= static_cast<std::size_t>(HighscoreTable::kNameBytes)) return false;
    for (unsigned char c : name) {
        if (!HighscoreTable::isNameCharacter(c)) return false;
    }
    return true;
}

// The list written straight into its text: the board's list is the answer
// read most, and building it as a JSON document first cost more than the
// database's part of the request.
void appendRows(std::string& out, const std::vector<BoardRow>& board) {
    // The comma check works because out ends in '[' only before the first row. Names and platforms
    // are escaped and quoted by json's dump; the isoTime date and the numbers need no escaping.
    out += '[';
    for (const BoardRow& row : board) {
        if (out.back() != '[') out += ',';
        out += "{\"date\":\"";
        out += isoTime(row.date);
        out += "\",\"id\":";
        out += std::to_string(row.id);
        out += ",\"name\":";
        out += json(row.name).dump();
        out += ",\"platform\":";
        out += json(row.platform).dump();
        out += ",\"rank\":";
        out += std::to_string(row.rank);
        out += ",\"score\":";
        out += std::to_string(row.score);
        out += '}';
    }
    out += ']';
}

// "/api/rounds/ID" and "/api/rounds/ID/recording": the ID, and whether the
// recording is asked for; false for any other path.
bool roundPath(std::string_view path, std::string& id, bool& recording) {
    constexpr std::string_view kPrefix = "/api/rounds/";
    constexpr std::string_view kRecording = "/recording";
    if (path.substr(0, kPrefix.size()) != kPrefix) return false;
    std::string_view rest = path.substr(kPrefix.size());
    // The suffix counts only with something before it. "/api/rounds/7/recording" gives "7" and
    // true, while "/api/rounds/recording" keeps "recording" as the id, which roundId then refuses.
    // A remaining slash, as in "/api/rounds/7/x", fails; an empty id passes here and fails in
    // roundId.
    recording = rest.size() > kRecording.size() && rest.substr(rest.size() - kRecording.size()) == kRecording;
    if (recording) rest.remove_suffix(kRecording.size());
    if (rest.find('/') != std::string_view::npos) return false;
    id = std::string(rest);
    return true;
}

}  // namespace

std::string isoTime(Millis time) {
    // Milliseconds are cut to whole seconds, so 1500 gives "1970-01-01T00:00:01Z". gmtime_r avoids
    // the shared static result of gmtime across server threads.
    const std::time_t seconds = static_cast<std::time_t>(time / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

bool canonicalAddress(const std::string& text, std::string& address) {
    boost::system::error_code error;
    // Parsing and printing the address back gives one spelling per address, the same one a Session
    // gets from the peer's endpoint, so --proxy and the peer compare as text.
    const net::ip::address parsed = net::ip::make_address(text, error);
    if (error) return false;
    address = parsed.to_string();
    return true;
}

std::string requestAddress(const std::string& peer, const std::string& forwardedFor, const BoardSettings& settings) {
    // X-Forwarded-For is believed only from the configured proxy; any other peer counts as its own
    // address. The last entry is taken: for "a, b" the comma split leaves " b", which is trimmed
    // to "b". An empty header, or an entry that is no IP address, falls back to the proxy's own
    // address.
    if (settings.proxy.empty() || peer != settings.proxy) return peer;
    const auto comma = forwardedFor.rfind(',');
    std::string last = comma == std::string::npos ? forwardedFor : forwardedFor.substr(comma + 1);
    const auto first = last.find_first_not_of(" \t");
    const auto end = last.find_last_not_of(" \t");
    last = first == std::string::npos ? std::string() : last.substr(first, end - first + 1);
    std::string client;
    return canonicalAddress(last, client) ? client : peer;
}

// One connection: requests read and answered in turn, each within the
// request time (headers and body together), then the answer within it too.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, BoardServer& server, const BoardSettings& settings)
        : stream_(std::move(socket)), server_(server), settings_(settings) {
        beast::error_code ignored;
        // remote_endpoint can fail if the peer has already gone. Such connections then all share
        // the address "unknown" for rate limits.
        const tcp::endpoint peer = stream_.socket().remote_endpoint(ignored);
        address_ = ignored ? std::string("unknown") : peer.address().to_string();
    }

    void start() {
        // Every handler runs on the stream's executor, the strand the acceptor gave the socket, so
        // a session's steps never run on two threads at once. Each handler holds a shared_ptr to
        // the session, which lives while any of its operations is pending.
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(); });
    }

private:
    void read() {
        // A fresh parser is made for each request, since a Beast parser holds one message. buffer_
        // is kept, so bytes already read past the previous request are parsed first. The expiry
        // set here covers headers and body together.
        parser_.emplace();
        parser_->body_limit(settings_.largestRecording);
        parser_->header_limit(16 * 1024);
        stream_.expires_after(settings_.requestTime);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) { self->onRead(error); });
    }

    void onRead(beast::error_code error) {
        if (error == http::error::body_limit) {
            // The request was not read whole, so its keep-alive and version are unknown. The
            // answer uses HTTP/1.1, which Beast writes as 11, and the connection is drained and
            // closed afterwards.
            send(refusal(413, "a recording is at most 256 KiB"), false, 11, true);
            return;
        }
        if (error) {
            // The client went, sent what is not HTTP, or took too long: closed.
            close();
            return;
        }
        const http::request<http::string_body>& request = parser_->get();
        const std::string address =
            requestAddress(address_, std::string(request["X-Forwarded-For"]), settings_);
        const Reply reply = server_.answer(std::string(request.method_string()), std::string(request.target()),
                                           std::string(request[http::field::content_type]), request.body(), address);
        send(reply, request.keep_alive(), request.version(), false);
    }

    void send(const Reply& reply, bool keepAlive, unsigned version, bool closeAfter) {
        // response_ is a member because async_write needs it alive until the write ends. It is
        // reset so no header from the previous answer carries over.
        response_ = {};
        response_.result(static_cast<http::status>(reply.status));
        response_.version(version);
        response_.set(http::field::content_type, reply.contentType);
        response_.set(http::field::cache_control, "no-store");
        response_.set("X-Content-Type-Options", "nosniff");
        response_.set("Content-Security-Policy", reply.policy);
        response_.set("Referrer-Policy", "no-referrer");
        response_.body() = reply.body;
        response_.keep_alive(keepAlive && !closeAfter);
        // Sets Content-Length from the body, so the client knows where the answer ends on a
        // kept-alive connection.
        response_.prepare_payload();
        stream_.expires_after(settings_.requestTime);
        http::async_write(stream_, response_, [self = shared_from_this(), closeAfter](beast::error_code error,
                                                                                       std::size_t) {
            if (error) {
                self->close();
            } else if (closeAfter) {
                self->drain();
            } else if (!self->response_.keep_alive()) {
                self->close();
            } else {
                self->read();
            }
        });
    }

    // After refusing a request whose body is still coming: the answer is
    // sent, the rest read and dropped (within the request time), so that the
    // client reads the answer instead of a reset connection.
    void drain() {
        beast::error_code ignored;
        // No new expiry is set here, so the draining is bounded by the one set in send; its
        // passing ends the read with an error and the connection closes.
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.async_read_some(net::buffer(dropped_), [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) {
                self->close();
            } else {
                self->drain();
            }
        });
    }

    void close() {
        beast::error_code ignored;
        // Errors are ignored because the peer may already be gone.
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    BoardServer& server_;
    // Refers to the server's own settings, so the server has to outlive every session.
    const BoardSettings& settings_;
    std::string address_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    std::array<char, 4096> dropped_;
};

struct BoardServer::Network {
    // settings.threads is the io_context's concurrency hint. Each RateLimit is built from its
    // per-minute count and a one-minute window and is shared by all sessions.
    explicit Network(const BoardSettings& settings)
        : context(settings.threads), acceptor(net::make_strand(context)),
          tickets(settings.ticketsPerMinute, std::chrono::minutes(1)),
          rounds(settings.roundsPerMinute, std::chrono::minutes(1)) {}

    void accept(BoardServer& server, const BoardSettings& settings) {
        acceptor.async_accept(net::make_strand(context), [this, &server, &settings](beast::error_code error,
                                                                                     tcp::socket socket) {
            // A failed accept drops only that connection. The loop re-arms while the acceptor is
            // open, and each session gets a new strand of the shared context.
            if (!error) std::make_shared<Session>(std::move(socket), server, settings)->start();
            if (acceptor.is_open()) accept(server, settings);
        });
    }

    net::io_context context;
    tcp::acceptor acceptor;
    RateLimit tickets;
    RateLimit rounds;
};

// Network is built from settings_, the member just filled, not from the moved-from parameter.
BoardServer::BoardServer(BoardStore& store, BoardSettings settings, std::function<Millis()> clock, StaticFiles files)
    : store_(store), settings_(std::move(settings)), clock_(std::move(clock)), files_(std::move(files)),
      network_(std::make_unique<Network>(settings_)) {}

BoardServer::~BoardServer() = default;

// Each step runs only if the previous one succeeded, and the first error's message is reported.
// reuse_address lets a restarted board bind while old connections on the port linger.
bool BoardServer::bind(std::string& problem) {
    beast::error_code error;
    const net::ip::address host = net::ip::make_address(settings_.host, error);
    if (error) {
        problem = "not an address: " + settings_.host;
        return false;
    }
    const tcp::endpoint endpoint(host, static_cast<unsigned short>(settings_.port));
    tcp::acceptor& acceptor = network_->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(net::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(net::socket_base::max_listen_connections, error);
    if (error) problem = error.message();
    return !error;
}

void BoardServer::serve() {
    network_->accept(*this, settings_);
    std::vector<std::thread> threads;
    // settings.threads threads in all run the context: threads - 1 new ones plus the caller, so a
    // value of 1 or less uses the caller alone. run returns after stop, and then all threads are
    // joined.
    for (int i = 1; i < settings_.threads; ++i) threads.emplace_back([this] { network_->context.run(); });
    network_->context.run();
    for (std::thread& thread : threads) thread.join();
}

// io_context::stop makes every run in progress return; sessions not yet finished get no further
// handlers.
void BoardServer::stop() { network_->context.stop(); }

Reply BoardServer::answer(const std::string& method, const std::string& target, const std::string& contentType,
                          const std::string& body, const std::string& address) {
    try {
        return route(method, target, contentType, body, address);
    } catch (const pqxx::broken_connection&) {
        return refusal(503, "the board's database cannot be reached; try again later");
    } catch (const std::exception&) {
        return refusal(500, "the board failed to answer");
    }
}

Reply BoardServer::route(const std::string& method, const std::string& target, const std::string& contentType,
                         const std::string& body, const std::string& address) {
    const std::string_view path = targetPath(target);
    if (path == "/api/tickets") {
        if (method != "POST") return refusal(405, "tickets are asked for with POST");
        // The ticket allowance is spent by every POST before the store is touched.
        if (!network_->tickets.allow(address)) return refusal(429, "too many tickets asked for; wait a minute");
        const IssuedTicket ticket =
            store_.issueTicket(address, randomTicket(), randomSeed(), clock_(), settings_.ticketLifetime);
        return jsonReply(200, json{{"ticket", ticket.ticket}, {"seed", ticket.seed}, {"expires", isoTime(ticket.expires)}});
    }
    if (path == "/api/rounds") {
        if (method != "POST") return refusal(405, "rounds are sent with POST");
        // The type is compared exactly, so one with parameters such as a charset is refused.
        if (contentType != "application/octet-stream") {
            return refusal(415, "a recording is sent as application/octet-stream");
        }
        const QueryValue name = queryValue(target, "name");
        // name is optional, but when given it must decode and pass acceptedName. These checks come
        // before the rate limit, so a malformed request spends none of the address's allowance.
        if (name.present && (!name.valid || !acceptedName(name.value))) {
            return refusal(400, "a name is 1 to 11 letters, digits or spaces");
        }
        if (!network_->rounds.allow(address)) return refusal(429, "too many rounds sent; wait a minute");
        const std::int64_t id = store_.addRound(address, body, name.value, clock_());
        return jsonReply(202, json{{"id", id}, {"status", "pending"}});
    }
    if (path == "/api/board") {
        if (method != "GET") return refusal(405, "the board is read with GET");
        const Millis now = clock_();
        const BoardLists lists = store_.best(now - kWeek, settings_.listed);
        Reply reply;
        // The body is written by hand as {"all":[...],"week":[...]}. The reserve guesses about 200
        // bytes per row, so 10 rows in each list reserve 4032 bytes.
        reply.body = "{\"all\":";
        reply.body.reserve(200 * (lists.all.size() + lists.week.size()) + 32);
        appendRows(reply.body, lists.all);
        reply.body += ",\"week\":";
        appendRows(reply.body, lists.week);
        reply.body += '}';
        return reply;
    }
    std::string idText;
    bool recording = false;
    if (roundPath(path, idText, recording)) {
        if (method != "GET") return refusal(405, "rounds are read with GET");
        std::int64_t id = 0;
        // A malformed id gets the same 404 as an unknown one.
        if (!roundId(idText, id)) return refusal(404, recording ? "no verified round has this id" : "no such round");
        if (recording) {
            std::optional<std::string> bytes = store_.verifiedRecording(id);
            if (!bytes) return refusal(404, "no verified round has this id");
            return Reply{200, "application/octet-stream", std::move(*bytes)};
        }
        const std::optional<RoundState> state = store_.round(id);
        if (!state) return refusal(404, "no such round");
        json reply{{"id", state->id}, {"status", state->status}};
        // Only a verified round reports its score, name, rank and the number ranked, and only a
        // refused one its reason; any other status answers with id and status alone.
        if (state->status == "verified") {
            reply["score"] = state->score;
            reply["name"] = state->name;
            reply["rank"] = state->rank;
            reply["of"] = state->ranked;
        } else if (state->status == "refused") {
            reply["reason"] = state->reason;
        }
        return jsonReply(200, reply);
    }
    // Static files are looked up only outside /api/. The method is checked only once a file is
    // found, so any method on an unknown path answers 404.
    if (path.substr(0, 5) != "/api/") {
        if (const StaticFile* file = files_.find(path)) {
            if (method != "GET") return refusal(405, "pages are read with GET");
            return Reply{200, file->contentType, file->bytes, file->policy};
        }
    }
    return refusal(404, "nothing is here");
}

}  // namespace board
