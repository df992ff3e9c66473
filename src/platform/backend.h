#pragma once

#include <string>

#include "platform/services.h"

namespace platform {

// What one platform gives the program: its services, and the few facts about
// the process around them that the program needs before the game's window
// opens. Each backend library makes its own (see its *_backend.h); the tests
// make one on fakes. docs/platform.md is the contract.
class Backend {
public:
    virtual ~Backend() = default;

    // The message queue, window control, video, clock and random source are
    // always there; audio and the store may be null (the game then runs silent, or keeps its
    // table in memory).
    virtual Services services() = 0;

    // The running program's own file, where the game's data is appended; empty
    // when it cannot be found.
    virtual std::string ownPath() = 0;

    // Why no window can be shown, in words for the person who started the
    // program ("DISPLAY is not set"); empty when a display is there.
    virtual std::string displayProblem() = 0;

    // Frames as fast as the machine can and nothing heard: a replay that is
    // only watched for its outcome.
    virtual void runUnpaced() = 0;

    // Says something to the person who started the program: the help, the
    // version, why it cannot start or how a replay ended. problem tells an
    // error from an answer. A program started from a terminal prints it; one
    // without a terminal shows it in a box.
    virtual void tell(const std::string& text, bool problem) = 0;

    // Output for whoever reads the program's standard output (a script, a
    // terminal): a replay's summary. Never a box; a program without a
    // terminal drops it.
    virtual void print(const std::string& text) = 0;
};

}  // namespace platform
