/*
 * Runs each call the window system makes to the game's procedure through an optional hook, which
 * may answer in the game's place; with no hook, or when the hook returns nothing, the game's own
 * procedure answers.
 */
#include "replay/procedure_gate.h"

#include <utility>

namespace replay {

platform::WindowProcedure ProcedureGate::wrap(platform::WindowProcedure game) {
    game_ = std::move(game);
    if (!game_) return nullptr;
    return [this](platform::WindowHandle window, std::uint32_t id, platform::WParam wParam, platform::LParam lParam) {
        return deliver(platform::Message{window, id, wParam, lParam});
    };
}

void ProcedureGate::setHook(Hook hook) { hook_ = std::move(hook); }

void ProcedureGate::close() {
    game_ = nullptr;
    hook_ = nullptr;
}

platform::MessageResult ProcedureGate::toGame(const platform::Message& m) {
    // Before wrap, or after close, the answer is 0 and no procedure is called.
    return game_ ? game_(m.window, m.id, m.wParam, m.lParam) : 0;
}

platform::MessageResult ProcedureGate::deliver(const platform::Message& m) {
    if (hook_) {
        if (const std::optional<platform::MessageResult> answered = hook_(m)) return *answered;
    }
    return toGame(m);
}

// Any id not listed here returns false.
bool isRecordableSent(std::uint32_t id) {
    using namespace platform;
    switch (id) {
        case WM_ACTIVATE:
        case WM_CLOSE:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSCHAR:
        case WM_SYSCOMMAND:
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            return true;
        default:
            return false;
    }
}

}  // namespace replay
