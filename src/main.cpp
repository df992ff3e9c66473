// The game on Linux: SDL2 for the window, pictures and sound, files for the
// highscore table, the running executable as the data's file, and a client
// thread for the shared board.
#include "platform/net/httplib_exchange.h"
#include "platform/posix/file_key_value_store.h"
#include "platform/posix/own_path.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/threaded_http_client.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    platform::FileKeyValueStore store(platform::defaultStoreRoots());
    // Ten seconds to connect, and for each read and write of a request.
    platform::ThreadedHttpClient http([](const platform::HttpRequest& request) {
        return platform::httplibExchange(request, 10);
    });
    platform::SdlBackend backend(&store, platform::ownExecutablePath());
    backend.setHttp(&http);
    Program program(backend);
    return program.run(argc, argv);
}
