// The game on Windows: the system's own windows, DirectDraw, DirectSound and
// registry. The C runtime has split the command line into __argc/__argv.
#include <cstdlib>

#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_windows.h"
#include "shell/program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    platform::Win32Backend backend;
    Program program(backend);
    return program.run(__argc, __argv);
}
