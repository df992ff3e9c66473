/*
 * Passes each window and message call unchanged to the window system that inner_ points at when
 * the call is made; a setInner between two calls redirects the next one, and the inner system is
 * never owned here. Return values, failures included, come back exactly as the inner system gives
 * them, so a derived go-between that overrides only a few calls leaves the others behaving as the
 * inner system does.
 */
#include "platform/forwarding_window_system.h"

namespace platform {

// False when the inner system refuses the class; nothing is remembered here.
bool ForwardingWindowSystem::registerClass(const std::string& className, WindowProcedure procedure) {
    return inner_->registerClass(className, procedure);
}

// The handle is the inner system's, 0 included, and later calls hand it back unchanged.
WindowHandle ForwardingWindowSystem::createWindow(const std::string& className, const std::string& title,
                                                  std::uint32_t style, std::uint32_t exStyle) {
    return inner_->createWindow(className, title, style, exStyle);
}

void ForwardingWindowSystem::destroyWindow(WindowHandle window) { inner_->destroyWindow(window); }
void ForwardingWindowSystem::showWindow(WindowHandle window) { inner_->showWindow(window); }
void ForwardingWindowSystem::updateWindow(WindowHandle window) { inner_->updateWindow(window); }

void ForwardingWindowSystem::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                                        std::int32_t height) {
    inner_->moveWindow(window, x, y, width, height);
}

// Window and client rectangles are separate calls, so a derived class can answer one and leave the
// other to the inner system.
Rect ForwardingWindowSystem::windowRect(WindowHandle window) { return inner_->windowRect(window); }
Rect ForwardingWindowSystem::clientRect(WindowHandle window) { return inner_->clientRect(window); }
void ForwardingWindowSystem::setStyle(WindowHandle window, std::uint32_t style) { inner_->setStyle(window, style); }

void ForwardingWindowSystem::setExStyle(WindowHandle window, std::uint32_t exStyle) {
    inner_->setExStyle(window, exStyle);
}

std::uint32_t ForwardingWindowSystem::style(WindowHandle window) { return inner_->style(window); }
void ForwardingWindowSystem::dropTopmost(WindowHandle window) { inner_->dropTopmost(window); }
bool ForwardingWindowSystem::isMinimised(WindowHandle window) { return inner_->isMinimised(window); }
std::int32_t ForwardingWindowSystem::systemMetric(SystemMetric metric) { return inner_->systemMetric(metric); }
// The inner system's display counter after the change is returned as is.
std::int32_t ForwardingWindowSystem::showCursor(bool show) { return inner_->showCursor(show); }

void ForwardingWindowSystem::postMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) {
    inner_->postMessage(window, id, wParam, lParam);
}

void ForwardingWindowSystem::postQuitMessage(std::int32_t exitCode) { inner_->postQuitMessage(exitCode); }

MessageResult ForwardingWindowSystem::sendMessage(WindowHandle window, std::uint32_t id, WParam wParam,
                                                  LParam lParam) {
    return inner_->sendMessage(window, id, wParam, lParam);
}

bool ForwardingWindowSystem::peekMessage() { return inner_->peekMessage(); }
// False still marks WM_QUIT, since the inner system's answer is passed through.
bool ForwardingWindowSystem::getMessage(Message& message) { return inner_->getMessage(message); }
void ForwardingWindowSystem::waitMessage() { inner_->waitMessage(); }
void ForwardingWindowSystem::translateMessage(const Message& message) { inner_->translateMessage(message); }
MessageResult ForwardingWindowSystem::dispatchMessage(const Message& message) { return inner_->dispatchMessage(message); }

MessageResult ForwardingWindowSystem::defWindowProc(WindowHandle window, std::uint32_t id, WParam wParam,
                                                    LParam lParam) {
    return inner_->defWindowProc(window, id, wParam, lParam);
}

}  // namespace platform
