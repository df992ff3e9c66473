#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/messages.h"
#include "platform/window_control.h"

namespace replay {

// Stands in front of the game's window procedure: the game registers the
// procedure wrap gives it, always, and with no hook set the gate passes every
// message straight on. Some window systems call the procedure straight from
// inside their message functions (a focus change on Windows is sent, not
// queued): while a game is recorded those calls must be written down, and in
// a replay kept from the game, since they come from the person watching. The
// gate is there before any recording starts, so nothing needs to stand
// between the game and its window control to put it in place. The replay
// session keeps one for its game; it must outlive the window whose procedure
// it wraps.
class ProcedureGate {
public:
    // Decides about a message before the game's procedure sees it: a result
    // to answer in the game's place, or nothing to let the game have it.
    using Hook = std::function<std::optional<platform::MessageResult>(const platform::Message&)>;

    ProcedureGate() = default;
    ProcedureGate(const ProcedureGate&) = delete;
    ProcedureGate& operator=(const ProcedureGate&) = delete;

    // The procedure to register in the game's place.
    platform::WindowProcedure wrap(platform::WindowProcedure game);
    // The recorder or replayer that decides, for as long as it runs; an empty
    // hook lets every message through.
    void setHook(Hook hook);
    // Lets nothing more through to the game, nor to a hook: for a game whose
    // window outlives it.
    void close();
    // Hands a message to the game's own procedure, past the hook.
    platform::MessageResult toGame(const platform::Message& message);

private:
    platform::MessageResult deliver(const platform::Message& message);

    platform::WindowProcedure game_;
    Hook hook_;
};

// Messages the game acts on whose parameters are plain values: those a
// recording keeps when the window system sends them while the loop polls.
bool isRecordableSent(std::uint32_t id);

}  // namespace replay
