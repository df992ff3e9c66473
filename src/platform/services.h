#pragma once

namespace platform {

class WindowSystem;
class VideoSystem;
class AudioSystem;
class KeyValueStore;

// The platform services one running game uses, as a backend hands them over
// (the program may put recording or replaying wrappers in front of some). A
// service that is not there is null.
struct Services {
    WindowSystem* windows = nullptr;
    VideoSystem* video = nullptr;
    AudioSystem* audio = nullptr;
    KeyValueStore* store = nullptr;
};

}  // namespace platform
