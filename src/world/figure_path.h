#pragma once

#include <cstdint>

#include "world/figure.h"

// Where a figure is at a tick: closed-form in the time since its motionStart,
// so the frame rate never changes a path.
namespace figurepath {

// Modes 0 and 2 enter from the left, 1 and 3 from the right; 2 and 3 bob.
bool isKnownMode(std::int32_t motionMode);
bool entersFromLeft(std::int32_t motionMode);

std::int32_t x(const Figure& figure, std::int32_t motionMode, std::uint32_t now);
std::int32_t y(const Figure& figure, std::int32_t motionMode, std::int32_t ySpread, std::uint32_t now);

// A layer x on screen: trunc(x - scroll * factor + 0.5), x taken as a float.
std::int32_t screenX(std::int32_t layerX, std::int32_t scroll, float factor);

// Far-off values stop at the ends of the int32 range instead of wrapping.
std::int32_t narrow(double value);
std::int32_t narrow(std::int64_t value);

}  // namespace figurepath
