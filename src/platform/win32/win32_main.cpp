// The Windows program's entry: the game wired to the Win32 platform, exactly
// as the Linux program wires it to SDL.
#include "platform/win32/win32_windows.h"

#include <cstdlib>
#include <iostream>

#include "platform/own_path.h"
#include "platform/services.h"
#include "platform/win32/win32_audio_system.h"
#include "platform/win32/win32_key_value_store.h"
#include "platform/win32/win32_video_system.h"
#include "platform/win32/win32_window_system.h"
#include "shell/application.h"
#include "shell/game.h"
#include "shell/startup.h"
#include "sound/sound_device.h"

namespace {

// The platform outlives the game objects that use it.
platform::Win32KeyValueStore store;
platform::Win32WindowSystem windowSystem;
platform::Win32VideoSystem videoSystem;
platform::Win32AudioSystem audioSystem;

platform::Services makeServices() {
    platform::Services services;
    services.windows = &windowSystem;
    services.video = &videoSystem;
    services.store = &store;
    services.audio = &audioSystem;
    return services;
}

const platform::Services services = makeServices();

// Constructed in this order and destroyed in reverse: the game goes first
// (its screen saves the highscore table on its way out and gives up its
// sounds), then the sound device its sounds were made on.
SoundDevice soundDevice(services.audio);
Game game(services, &soundDevice);

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (const auto exitCode = checkStartup(__argc, __argv, systemProbe(), std::cout, std::cerr)) return *exitCode;
    Application application(game, soundDevice, windowSystem);
    return application.winMain(platform::commandLine(__argc, __argv));
}
