#pragma once

namespace platform {

class MessageQueue;
class WindowControl;
class VideoSystem;
class AudioSystem;
class KeyValueStore;
class Clock;
class RandomSource;
class LoopWatcher;
class MessageBoxes;
class ProblemReports;
class HttpClient;

// The platform services one running game uses, as a backend hands them over
// (the program may put recording or replaying wrappers in front of some). A
// service that is not there is null; the clock, the random source, the
// message boxes and the problem reports are always there. The message queue
// and window control are most often one object of the backend's, handed over
// as both.
struct Services {
    MessageQueue* messages = nullptr;
    WindowControl* windows = nullptr;
    VideoSystem* video = nullptr;
    AudioSystem* audio = nullptr;
    KeyValueStore* store = nullptr;
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    MessageBoxes* boxes = nullptr;
    ProblemReports* problems = nullptr;
    // Told how the game stands between frames; most platforms have none.
    LoopWatcher* watcher = nullptr;
    // Requests to web services (the shared board); null where the build has none.
    HttpClient* http = nullptr;
};

}  // namespace platform
