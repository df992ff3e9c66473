#include "board_server.h"

#include <ctime>
#include <optional>
#include <exception>
#include <utility>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "highscore/highscore_table.h"
#include "system_random.h"

namespace board {

namespace {

using nlohmann::json;

constexpr Millis kWeek = 7LL * 24 * 60 * 60 * 1000;

void answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& response, int status, const std::string& why) {
    answer(response, status, json{{"error", why}});
}

// Ids are what the database handed out: digits, and few of them.
bool roundId(const std::string& text, std::int64_t& id) {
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
    if (name.empty() || name.size() >= static_cast<std::size_t>(HighscoreTable::kNameBytes)) return false;
    for (unsigned char c : name) {
        if (!HighscoreTable::isNameCharacter(c)) return false;
    }
    return true;
}

json rows(const std::vector<BoardRow>& board) {
    json list = json::array();
    for (const BoardRow& row : board) {
        list.push_back(json{{"rank", row.rank}, {"name", row.name}, {"score", row.score},
                            {"date", isoTime(row.date)}, {"platform", row.platform}, {"id", row.id}});
    }
    return list;
}

}  // namespace

std::string isoTime(Millis time) {
    const std::time_t seconds = static_cast<std::time_t>(time / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

BoardServer::BoardServer(BoardStore& store, BoardSettings settings, std::function<Millis()> clock)
    : store_(store), settings_(std::move(settings)), clock_(std::move(clock)),
      server_(std::make_unique<httplib::Server>()) {
    routes();
}

BoardServer::~BoardServer() = default;

bool BoardServer::bind() { return server_->bind_to_port(settings_.host.c_str(), settings_.port); }

void BoardServer::serve() { server_->listen_after_bind(); }

void BoardServer::stop() { server_->stop(); }

void BoardServer::routes() {
    httplib::Server& server = *server_;
    server.set_payload_max_length(settings_.largestRecording);

    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const pqxx::broken_connection&) {
            refuse(response, 503, "the board's database cannot be reached; try again later");
        } catch (const std::exception&) {
            refuse(response, 500, "the board failed to answer");
        }
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        switch (response.status) {
        case 413: refuse(response, 413, "a recording is at most 256 KiB, sent as application/octet-stream"); break;
        case 404: refuse(response, 404, "nothing is here"); break;
        default: refuse(response, response.status, "the request was not understood"); break;
        }
    });

    server.Post("/api/tickets", [this](const httplib::Request& request, httplib::Response& response) {
        const IssuedTicket ticket =
            store_.issueTicket(request.remote_addr, randomTicket(), randomSeed(), clock_(), settings_.ticketLifetime);
        answer(response, 200, json{{"ticket", ticket.ticket}, {"seed", ticket.seed}, {"expires", isoTime(ticket.expires)}});
    });

    server.Post("/api/rounds", [this](const httplib::Request& request, httplib::Response& response) {
        if (request.get_header_value("Content-Type") != "application/octet-stream") {
            refuse(response, 415, "a recording is sent as application/octet-stream");
            return;
        }
        std::string name;
        if (request.has_param("name")) {
            name = request.get_param_value("name");
            if (!acceptedName(name)) {
                refuse(response, 400, "a name is 1 to 11 letters, digits or spaces");
                return;
            }
        }
        const std::int64_t id = store_.addRound(request.remote_addr, request.body, name, clock_());
        answer(response, 202, json{{"id", id}, {"status", "pending"}});
    });

    server.Get(R"(/api/rounds/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        std::int64_t id = 0;
        std::optional<RoundState> state;
        if (roundId(request.matches[1], id)) state = store_.round(id);
        if (!state) {
            refuse(response, 404, "no such round");
            return;
        }
        json body{{"id", state->id}, {"status", state->status}};
        if (state->status == "verified") {
            body["score"] = state->score;
            body["name"] = state->name;
            body["rank"] = state->rank;
            body["of"] = state->ranked;
        } else if (state->status == "refused") {
            body["reason"] = state->reason;
        }
        answer(response, 200, body);
    });

    server.Get(R"(/api/rounds/([^/]+)/recording)", [this](const httplib::Request& request, httplib::Response& response) {
        std::int64_t id = 0;
        std::optional<std::string> recording;
        if (roundId(request.matches[1], id)) recording = store_.verifiedRecording(id);
        if (!recording) {
            refuse(response, 404, "no verified round has this id");
            return;
        }
        response.set_header("Cache-Control", "no-store");
        response.set_content(std::move(*recording), "application/octet-stream");
    });

    server.Get("/api/board", [this](const httplib::Request&, httplib::Response& response) {
        const Millis now = clock_();
        answer(response, 200,
               json{{"all", rows(store_.best(std::nullopt, settings_.listed))},
                    {"week", rows(store_.best(now - kWeek, settings_.listed))}});
    });
}

}  // namespace board
