// The game on Linux: SDL2 for the window, pictures and sound, files for the
// highscore table, the running executable as the data's file.
#include "platform/posix/file_key_value_store.h"
#include "platform/posix/own_path.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    platform::FileKeyValueStore store(platform::defaultStoreRoots());
    platform::SdlBackend backend(&store, platform::ownExecutablePath());
    Program program(backend);
    return program.run(argc, argv);
}
