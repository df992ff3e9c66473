#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace platform {

using Md5Digest = std::array<std::uint8_t, 16>;

// The MD5 digest of the parts one after another. Every platform has a well-kept
// MD5 of its own (libmd on Linux, the system's cryptography on Windows).
Md5Digest md5Digest(std::initializer_list<std::string_view> parts);

}  // namespace platform
