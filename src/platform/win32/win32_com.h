#pragma once

#include <memory>

namespace platform {

// COM interfaces (DirectDraw, DirectSound) held like any other resource: the
// holder releases its reference exactly once.
struct ComRelease {
    template <typename T>
    void operator()(T* object) const noexcept {
        object->Release();
    }
};
template <typename T>
using ComPtr = std::unique_ptr<T, ComRelease>;

}  // namespace platform
