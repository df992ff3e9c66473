// The game on Windows: the system's own windows, DirectDraw, DirectSound and
// registry, and WinHTTP for the shared board. The C runtime has split the
// command line into __argc/__argv.
#include <cstdlib>

#include "platform/threaded_http_client.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_http_exchange.h"
#include "platform/win32/win32_windows.h"
#include "shell/program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Ten seconds to resolve, connect, send, and for each wait for the answer.
    platform::ThreadedHttpClient http([](const platform::HttpRequest& request) {
        return platform::winHttpExchange(request, 10);
    });
    platform::Win32Backend backend;
    backend.setHttp(&http);
    Program program(backend);
    return program.run(__argc, __argv);
}
