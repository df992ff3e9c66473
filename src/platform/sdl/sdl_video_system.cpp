/*
 * Tells whether SDL's video can serve the game and makes devices. availability() checks the linked
 * SDL's version at run time, then its compiled-in video drivers. createDevice() only proceeds when
 * that answer is Ready, and starts SDL's video subsystem once, on the first successful call. The
 * destructor quits the subsystem only if this object started it.
 */
#include "platform/sdl/sdl_video_system.h"

#include <utility>

namespace platform {
namespace {

// Texture scale modes and the application name hint arrived in SDL 2.0.18.
constexpr int kOldestMajor = 2;
constexpr int kOldestMinor = 0;
constexpr int kOldestPatch = 18;

// Checks the SDL linked at run time, not the headers. Packing major, minor and patch into one
// number lets a single comparison order them.
bool versionTooOld() {
    SDL_version v;
    SDL_GetVersion(&v);
    return SDL_VERSIONNUM(v.major, v.minor, v.patch) < SDL_VERSIONNUM(kOldestMajor, kOldestMinor, kOldestPatch);
}

}  // namespace

void SdlVideoSystem::setWindowedGameHints() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Shooter");
}

SdlVideoSystem::SdlVideoSystem(SdlWindowLookup windowLookup) : lookup_(std::move(windowLookup)) {
    setWindowedGameHints();
}

VideoSystem::Availability SdlVideoSystem::availability() const {
    if (versionTooOld()) return Availability::Outdated;
    // A driver asked for by name must be one SDL has; otherwise any will do.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // An unset or empty SDL_VIDEODRIVER accepts the first driver found, so Missing then means SDL
    // has no video driver at all. A named driver is matched case-insensitively.
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        if (requested == nullptr || requested[0] == '\0' || SDL_strcasecmp(requested, SDL_GetVideoDriver(i)) == 0) {
            return Availability::Ready;
        }
    }
    return Availability::Missing;
}

SdlVideoSystem::~SdlVideoSystem() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<VideoDevice> SdlVideoSystem::createDevice() {
    if (availability() != Availability::Ready) return nullptr;
    if (!started_) started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started_) return nullptr;
    return std::make_unique<SdlVideoDevice>(lookup_, kFormat565);
}

}  // namespace platform
