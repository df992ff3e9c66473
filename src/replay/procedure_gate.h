#pragma once

#include <functional>
#include <optional>

#include "platform/messages.h"
#include "platform/window_system.h"

namespace replay {

// Stands in front of the game's window procedure while a game is recorded or
// replayed. Some window systems call the procedure straight from inside their
// message functions (a focus change on Windows is sent, not queued): those
// calls must be written into a recording, and kept from the game in a replay,
// where they come from the person watching. One window class per process is
// all the game registers, so the gate is one per process.
class ProcedureGate {
public:
    // Decides about a message before the game's procedure sees it: a result
    // to answer in the game's place, or nothing to let the game have it.
    using Hook = std::function<std::optional<platform::MessageResult>(const platform::Message&)>;

    // The procedure to register in the game's place.
    static platform::WindowProcedure wrap(platform::WindowProcedure game);
    static void setHook(Hook hook);
    // Hands a message to the game's own procedure, past the hook.
    static platform::MessageResult toGame(const platform::Message& message);

private:
    static platform::MessageResult deliver(platform::WindowHandle window, std::uint32_t id, platform::WParam wParam,
                                           platform::LParam lParam);
};

// Messages the game acts on whose parameters are plain values: those a
// recording keeps when the window system sends them while the loop polls.
bool isRecordableSent(std::uint32_t id);

}  // namespace replay
