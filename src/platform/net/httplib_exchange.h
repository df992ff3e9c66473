#pragma once

#include "platform/http_client.h"

namespace platform {

// One request through cpp-httplib (OpenSSL for https, checked against the
// system's authorities), waiting for its answer: seconds limits connecting
// and each read and write.
HttpAnswer httplibExchange(const HttpRequest& request, int seconds);

}  // namespace platform
