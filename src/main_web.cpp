// The game in a web page: the SDL backend on the page's canvas, with the
// browser's clock and storage; the page hears how the game is doing and how
// it ended.
#include "platform/web/web_backend.h"
#include "platform/web/web_page.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    platform::WebBackend backend;
    Program program(backend);
    const int exitCode = program.run(argc, argv);
    platform::pageGameEnded(exitCode);
    return exitCode;
}
