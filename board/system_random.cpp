/*
 * Fills byte arrays from getrandom and shapes them into a 32-hex-digit ticket and a 31-bit seed.
 */
#include "system_random.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <system_error>

namespace board {

namespace {

// getrandom may return fewer bytes than asked, so it is called until the array is full.
// Interruptions are retried and other errors throw.
template <std::size_t N>
std::array<unsigned char, N> randomBytes() {
    std::array<unsigned char, N> bytes{};
    std::size_t filled = 0;
    while (filled < N) {
        const ssize_t got = getrandom(bytes.data() + filled, N - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    return bytes;
}

}  // namespace

std::string randomTicket() {
    static const char kHex[] = "0123456789abcdef";
    std::string ticket;
    for (unsigned char byte : randomBytes<16>()) {
        // The high nibble comes first: the byte 0xA5 becomes "a5".
        ticket += kHex[byte >> 4];
        ticket += kHex[byte & 15];
    }
    return ticket;
}

std::uint32_t randomSeed() {
    const auto bytes = randomBytes<4>();
    // The bytes are read little-endian. The top byte is widened before the 24-bit shift so that
    // the shift cannot reach the sign bit of int.
    const std::uint32_t value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    // Clearing the top bit keeps the seed in 0 to 2147483647.
    return value & 0x7FFFFFFFu;
}

}  // namespace board
