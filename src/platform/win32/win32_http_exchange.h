#pragma once

#include "platform/http_client.h"

namespace platform {

// One request through WinHTTP (the system's own TLS and authorities for
// https), waiting for its answer: seconds limits resolving, connecting,
// sending and each wait for the answer. Redirections are not followed.
HttpAnswer winHttpExchange(const HttpRequest& request, int seconds);

}  // namespace platform
