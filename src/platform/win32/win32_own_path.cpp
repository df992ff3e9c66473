#include "platform/win32/win32_windows.h"

#include <vector>

#include "platform/win32/win32_own_path.h"

namespace platform {

std::string win32OwnPath() {
    // The path may be longer than MAX_PATH; a full buffer means cut short.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::vector<char> buffer(size);
        const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), size);
        if (n == 0) return std::string();
        if (n < size) return std::string(buffer.data(), n);
    }
    return std::string();
}

}  // namespace platform
