/*
 * Sends one request with cpp-httplib and fills an HttpAnswer. The URL is split into the origin the
 * client connects to and the target it asks for, and one limit in seconds applies to connecting,
 * reading and writing. Redirects are returned as they are, not followed. The body streams into the
 * answer and is cut off past kMostAnswerBytes. Every failure, whether a malformed URL, a transport
 * error, an overlong body or an exception, leaves status untouched, the body empty and a readable
 * problem.
 */
#include "platform/net/httplib_exchange.h"

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <regex>
#include <string>

namespace platform {

namespace {

struct SplitUrl {
    std::string origin;  // scheme://host[:port]
    std::string target;  // /path?query
};

bool splitUrl(const std::string& url, SplitUrl& split, std::string& problem) {
    static const std::regex form(R"(^(https?://[^/?#\s]+)([^#\s]*)$)", std::regex::icase);
    std::smatch parts;
    if (!std::regex_match(url, parts, form)) {
        problem = "not an http:// or https:// address: " + url;
        return false;
    }
    split.origin = parts[1];
    split.target = parts[2].length() == 0 ? std::string("/") : std::string(parts[2]);
    return true;
}

std::string inWords(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection: return "cannot connect";
        case httplib::Error::ConnectionTimeout: return "no connection in time";
        case httplib::Error::Read: return "the answer broke off or did not come in time";
        case httplib::Error::Write: return "the request could not be sent";
        case httplib::Error::SSLConnection: return "the TLS handshake failed";
        case httplib::Error::SSLLoadingCerts: return "the system's certificate authorities cannot be read";
        case httplib::Error::SSLServerVerification: return "its certificate is not trusted here";
        default: return "the request failed (" + httplib::to_string(error) + ")";
    }
}

}  // namespace

HttpAnswer httplibExchange(const HttpRequest& request, int seconds) {
    HttpAnswer answer;
    SplitUrl url;
    if (!splitUrl(request.url, url, answer.problem)) return answer;
    try {
        httplib::Client client(url.origin);
        if (!client.is_valid()) {
            answer.problem = "cannot make a client for " + url.origin;
            return answer;
        }
        client.set_connection_timeout(seconds, 0);
        client.set_read_timeout(seconds, 0);
        client.set_write_timeout(seconds, 0);
        client.set_follow_location(false);
        httplib::Request asked;
        asked.method = request.method;
        asked.path = url.target;
        if (!request.contentType.empty()) asked.set_header("Content-Type", request.contentType);
        asked.body = request.body;
        // What comes back is the service's to choose: only so much of it is taken.
        bool tooLong = false;
        asked.content_receiver = [&answer, &tooLong](const char* data, std::size_t length, std::uint64_t,
                                                     std::uint64_t) {
            // Returning false aborts the transfer. With 10 bytes to spare, a 20-byte chunk is
            // refused whole, send fails, and tooLong tells that failure apart from a transport
            // error.
            if (answer.body.size() + length > kMostAnswerBytes) return !(tooLong = true);
            answer.body.append(data, length);
            return true;
        };
        httplib::Response got;
        httplib::Error error = httplib::Error::Success;
        if (!client.send(asked, got, error)) {
            answer.body.clear();
            answer.problem = tooLong ? "its answer is longer than " + std::to_string(kMostAnswerBytes) + " bytes"
                                     : inWords(error);
            return answer;
        }
        answer.status = got.status;
    } catch (const std::exception& error) {
        answer.body.clear();
        answer.problem = error.what();
    }
    return answer;
}

}  // namespace platform
