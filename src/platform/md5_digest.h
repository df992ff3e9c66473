#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace platform {

using Md5Digest = std::array<std::uint8_t, 16>;

// An MD5 fed piece by piece, for data too large to hold at once. Every
// platform has a well-kept MD5 of its own (libmd on Linux, the system's
// cryptography on Windows); each backend supplies this class.
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void update(const void* data, std::size_t size);
    // The digest of everything fed; the object is spent afterwards.
    Md5Digest finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The MD5 digest of the parts one after another.
inline Md5Digest md5Digest(std::initializer_list<std::string_view> parts) {
    Md5 md5;
    for (const std::string_view part : parts) md5.update(part.data(), part.size());
    return md5.finish();
}

}  // namespace platform
