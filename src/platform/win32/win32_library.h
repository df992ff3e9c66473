#pragma once

#include "platform/win32/win32_windows.h"

#include <memory>
#include <type_traits>

namespace platform {

struct LibraryFree {
    void operator()(HMODULE module) const noexcept { FreeLibrary(module); }
};
// A system library loaded at run time, freed with its holder.
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFree>;

// The function name exports, typed; null when it is not there.
template <typename Function>
Function libraryFunction(const Library& library, const char* name) {
    if (!library) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library.get(), name)));
}

}  // namespace platform
