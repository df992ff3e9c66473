// Reads one address over HTTP/1.1 as fast as it answers, from a number of
// kept-alive connections on a number of threads, for a number of seconds;
// prints the requests a second and the latency's percentiles. The board's
// benchmark uses it where wrk is not installed.
//
//   bench_http_load http://HOST:PORT/PATH THREADS CONNECTIONS SECONDS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// One connection: a request, its whole answer, the next request, until the end.
class Reader : public std::enable_shared_from_this<Reader> {
public:
    // Builds the request once; every send writes this same message again. The stream lives on a
    // strand of the shared context, so the handlers of one connection never run at the same time
    // even when several threads run the context.
    Reader(net::io_context& context, const tcp::resolver::results_type& where, const std::string& host,
           const std::string& path, Clock::time_point end)
        : stream_(net::make_strand(context)), where_(where), end_(end) {
        request_.method(http::verb::get);
        request_.target(path);
        request_.version(11);
        request_.set(http::field::host, host);
        request_.keep_alive(true);
    }

    // Must be called once the Reader is owned by a shared_ptr, as shared_from_this needs. Each
    // handler holds self, which keeps the Reader alive while an operation of it is pending.
    void start() {
        stream_.async_connect(where_, [self = shared_from_this()](beast::error_code error, const tcp::endpoint&) {
            if (error) return self->fail(error);
            self->send();
        });
    }

    // Written only on the strand and read by main after every run() has returned, so no lock
    // guards them.
    std::vector<double> latencies;  // milliseconds
    long failures = 0;
    long refusals = 0;

private:
    void send() {
        // Past the deadline nothing more is queued, which ends this connection's chain. An answer
        // already awaited is still read and counted.
        if (Clock::now() >= end_) return;
        // Stamped before the write, so a latency covers writing the request and reading the whole
        // answer.
        sent_ = Clock::now();
        http::async_write(stream_, request_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->fail(error);
            self->receive();
        });
    }

    void receive() {
        // Each answer starts from an empty message. buffer_ is kept, so bytes read past one answer
        // stay in it for the next read.
        response_ = {};
        http::async_read(stream_, buffer_, response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->fail(error);
            self->latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - self->sent_).count());
            // A non-200 answer still counts as a request and a latency; it is also counted here.
            if (self->response_.result_int() != 200) ++self->refusals;
            self->send();
        });
    }

    // A connection that failed is not opened again: the count tells.
    void fail(beast::error_code) {
        // Queues nothing, so this connection stops here. Connect, write and read errors all end up
        // in this one count.
        ++failures;
        beast::error_code ignored;
        stream_.socket().close(ignored);
    }

    beast::tcp_stream stream_;
    tcp::resolver::results_type where_;
    Clock::time_point end_;
    Clock::time_point sent_;
    http::request<http::empty_body> request_;
    http::response<http::string_body> response_;
    beast::flat_buffer buffer_;
};

double percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    const std::size_t at = std::min(sorted.size() - 1, static_cast<std::size_t>(share * static_cast<double>(sorted.size())));
    return sorted[at];
}

}  // namespace

int main(int argc, char** argv) {
    // With any other argument count the URL is empty and fails the scheme check below, so argv[2]
    // to argv[4] are only read when all four are given.
    const std::string url = argc == 5 ? argv[1] : "";
    const std::string scheme = "http://";
    const std::size_t slash = url.find('/', scheme.size());
    const std::size_t colon = url.find(':', scheme.size());
    if (url.compare(0, scheme.size(), scheme) != 0 || slash == std::string::npos || colon == std::string::npos ||
        colon > slash) {
        std::fprintf(stderr, "usage: bench_http_load http://HOST:PORT/PATH THREADS CONNECTIONS SECONDS\n");
        return 2;
    }
    const std::string host = url.substr(scheme.size(), colon - scheme.size());
    const std::string port = url.substr(colon + 1, slash - colon - 1);
    const std::string path = url.substr(slash);
    // atoi gives 0 for text that is not a number; the floor of 1 then applies.
    const int threads = std::max(1, std::atoi(argv[2]));
    const int connections = std::max(1, std::atoi(argv[3]));
    const int seconds = std::max(1, std::atoi(argv[4]));

    net::io_context context(threads);
    const tcp::resolver::results_type where = tcp::resolver(context).resolve(host, port);
    const Clock::time_point started = Clock::now();
    const Clock::time_point end = started + std::chrono::seconds(seconds);
    std::vector<std::shared_ptr<Reader>> readers;
    for (int i = 0; i < connections; ++i) {
        // Every connection is started before any thread runs the context. run() returns once no
        // Reader has an operation left, that is, when each has passed the deadline or failed.
        readers.push_back(std::make_shared<Reader>(context, where, host, path, end));
        readers.back()->start();
    }
    std::vector<std::thread> running;
    // threads − 1 extra threads; the main thread's run() makes up the last one.
    for (int i = 1; i < threads; ++i) running.emplace_back([&context] { context.run(); });
    context.run();
    for (std::thread& thread : running) thread.join();
    // Taken after the last answers arrive, so it can run a little past the deadline, and the rate
    // divides by this, not by SECONDS.
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

    std::vector<double> all;
    long failures = 0;
    long refusals = 0;
    for (const auto& reader : readers) {
        all.insert(all.end(), reader->latencies.begin(), reader->latencies.end());
        failures += reader->failures;
        refusals += reader->refusals;
    }
    std::sort(all.begin(), all.end());
    std::printf("%zu requests in %.2f s: %.0f requests/s; %ld not 200, %ld connection errors\n", all.size(), elapsed,
                static_cast<double>(all.size()) / elapsed, refusals, failures);
    std::printf("latency: 50%% %.2f ms, 75%% %.2f ms, 90%% %.2f ms, 99%% %.2f ms, most %.2f ms\n", percentile(all, 0.50),
                percentile(all, 0.75), percentile(all, 0.90), percentile(all, 0.99), all.empty() ? 0.0 : all.back());
    // Fails only when no answer at all arrived.
    return all.empty() ? 1 : 0;
}
