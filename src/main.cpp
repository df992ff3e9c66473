#include <iostream>

#include "platform/file_key_value_store.h"
#include "platform/own_path.h"
#include "platform/sdl/sdl_audio_system.h"
#include "platform/sdl/sdl_termination.h"
#include "platform/sdl/sdl_video_system.h"
#include "platform/sdl/sdl_window_system.h"
#include "shell/application.h"
#include "shell/game.h"
#include "shell/startup.h"
#include "sound/sound_device.h"

namespace {

// The platform outlives the game objects that use it.
platform::SdlTermination termination;
platform::FileKeyValueStore store(platform::defaultStoreRoots());
platform::SdlWindowSystem windowSystem;
platform::SdlVideoSystem videoSystem([](platform::WindowHandle window) { return windowSystem.sdlWindow(window); });
platform::SdlAudioSystem audioSystem;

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

int main(int argc, char** argv) {
    if (const auto exitCode = checkStartup(argc, argv, systemProbe(), std::cout, std::cerr)) return *exitCode;
    Application application(game, soundDevice, windowSystem);
    return application.winMain(platform::commandLine(argc, argv));
}
