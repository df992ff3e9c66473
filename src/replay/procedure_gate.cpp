#include "replay/procedure_gate.h"

#include <utility>

namespace replay {
namespace {

platform::WindowProcedure gameProcedure = nullptr;
ProcedureGate::Hook hook;

}  // namespace

platform::WindowProcedure ProcedureGate::wrap(platform::WindowProcedure game) {
    gameProcedure = game;
    return game == nullptr ? nullptr : &ProcedureGate::deliver;
}

void ProcedureGate::setHook(Hook h) { hook = std::move(h); }

platform::MessageResult ProcedureGate::toGame(const platform::Message& m) {
    return gameProcedure != nullptr ? gameProcedure(m.window, m.id, m.wParam, m.lParam) : 0;
}

platform::MessageResult ProcedureGate::deliver(platform::WindowHandle window, std::uint32_t id, platform::WParam wParam,
                                               platform::LParam lParam) {
    const platform::Message m{window, id, wParam, lParam};
    if (hook) {
        if (const std::optional<platform::MessageResult> answered = hook(m)) return *answered;
    }
    return toGame(m);
}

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
