#include <iostream>

#include "platform/file_key_value_store.h"
#include "platform/clock.h"
#include "platform/own_path.h"
#include "platform/sdl/sdl_audio_system.h"
#include "platform/sdl/sdl_termination.h"
#include "platform/sdl/sdl_video_presenter.h"
#include "platform/sdl/sdl_video_system.h"
#include "platform/sdl/sdl_window_system.h"
#include "replay/replay_session.h"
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
// What --record and --replay put between the game and its window system and
// store; it outlives the game, whose last save goes through it.
replay::ReplaySession session(windowSystem, store);

platform::Services makeServices() {
    platform::Services services;
    services.windows = &session.windows();
    services.video = &videoSystem;
    services.store = &session.store();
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
    ReplayRequest request;
    if (const auto exitCode = checkStartup(argc, argv, systemProbe(), std::cout, std::cerr, &request)) return *exitCode;
    if (const auto exitCode = session.begin(request, platform::ownExecutablePath(), std::cerr)) return *exitCode;
    // As fast as the machine can is no pace to hear anything at.
    platform::SdlVideoPresenter::setUnpaced(request.fast);
    if (request.fast) audioSystem.silence();
    // The game was made before the command line was read: its first tick is
    // taken again from the clock a recording or replay runs on.
    game.lastScrollTick = platform::tickCount();
    Application application(game, soundDevice, session.windows());
    // The options are ours; the game's own command line is its program's path.
    return session.end(application.winMain(platform::commandLine(1, argv)), std::cerr);
}
