#pragma once

#include <cstdint>

#include "platform/messages.h"

// The byte codes of a replay file's events, shared by its writer and reader.
namespace replay::codes {

// 0x00 to 0x7F: an idle turn whose clock moved by the code's value.
constexpr std::uint8_t kIdleShortLast = 0x7F;
constexpr std::uint8_t kIdle = 0x80;       // clock step
constexpr std::uint8_t kMessage = 0x81;    // clock step, flags, id, wParam, lParam
constexpr std::uint8_t kMouseMove = 0x82;  // clock step, point step: WM_MOUSEMOVE to the window, wParam 0
constexpr std::uint8_t kQuit = 0x83;       // clock step, exit code
constexpr std::uint8_t kRandom = 0x84;     // the draw
constexpr std::uint8_t kStoreKey = 0x85;   // open or create, root, path, found
constexpr std::uint8_t kStoreValue = 0x86; // name, found, type, size, bytes when found
constexpr std::uint8_t kEnd = 0x87;
// Version 2.
constexpr std::uint8_t kClientArea = 0x88;  // signed left, top, right, bottom
constexpr std::uint8_t kCheckpoint = 0x89;  // signed state, score, seconds left, shots left, scroll; four digests
constexpr std::uint8_t kSummary = 0x8A;     // round count, each round's signed score and name; frames; game time
// Version 3, which has no kRandom.
constexpr std::uint8_t kSeed = 0x8B;      // the seed, the ticket
constexpr std::uint8_t kRoundEnd = 0x8C;  // signed score, name

// Flags of kMessage.
constexpr std::uint64_t kToWindow = 1;
constexpr std::uint64_t kPointStep = 2;  // lParam is a point, coded as the step from the previous one
constexpr std::uint64_t kSent = 4;       // version 2: sent to the procedure while the loop polled

// Zig-zag: small negative numbers stay small.
inline std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
inline std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// True when lParam is exactly a point of two signed 16-bit words.
inline bool isPoint(platform::LParam lParam) {
    return lParam == platform::pointParam(platform::pointX(lParam), platform::pointY(lParam));
}

}  // namespace replay::codes
