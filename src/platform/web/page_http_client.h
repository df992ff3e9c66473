#pragma once

#include <cstdint>
#include <vector>

#include "platform/http_client.h"

namespace platform {

// Requests through the browser's fetch, which runs beside the game's loop:
// send hands one to the page's script, which keeps the answer until the
// game collects it between frames. The module is never entered from a
// callback. Each request may take 10 seconds; an answer over 1 MiB is a
// failure. The board's requests are the page's own origin's, which its
// service worker leaves alone.
class PageHttpClient : public HttpClient {
public:
    std::uint64_t send(const HttpRequest& request) override;
    std::vector<HttpAnswer> collect() override;
};

}  // namespace platform
