#include "world/figure_path.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace figurepath {
namespace {

constexpr std::int32_t kWavelengthDivisors[] = {100, 125, 150, 200, 250};
constexpr std::int32_t kAmplitudeDivisors[] = {2, 3, 4};

bool bobs(std::int32_t motionMode) { return motionMode == 2 || motionMode == 3; }

}  // namespace

bool isKnownMode(std::int32_t motionMode) { return motionMode >= 0 && motionMode <= 3; }
bool entersFromLeft(std::int32_t motionMode) { return motionMode == 0 || motionMode == 2; }

std::int32_t narrow(std::int64_t value) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < lo ? lo : (value > hi ? hi : value));
}

std::int32_t narrow(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < lo ? lo : (value > hi ? hi : value));
}

std::int32_t x(const Figure& figure, std::int32_t motionMode, std::uint32_t now) {
    if (!isKnownMode(motionMode)) return figure.startX;
    // Signed: a figure whose start jitter lies a few ms ahead moves back a
    // little at first. Wide, so a fast figure or a long life cannot overflow.
    const auto elapsed = static_cast<std::int32_t>(now - figure.motionStart);
    const std::int64_t d = static_cast<std::int64_t>(elapsed) * figure.speed / 1000;
    const std::int64_t start = figure.startX;
    return narrow(entersFromLeft(motionMode) ? start + narrow(d) : start - narrow(d));
}

std::int32_t y(const Figure& figure, std::int32_t motionMode, std::int32_t ySpread, std::uint32_t now) {
    if (!bobs(motionMode)) return figure.homeY;
    const double travelled = static_cast<double>(now - figure.motionStart) * figure.speed * 0.001;
    // Wavelength, amplitude and phase come from the figure's own start tick,
    // so figures of one type do not bob in step.
    const std::uint32_t seed = figure.motionStart;
    const double angle = travelled / kWavelengthDivisors[seed % 5] + figure.speed;
    const double w = seed % 2 == 1 ? std::sin(angle) : std::cos(angle);
    const std::int32_t swing = narrow(w * ySpread / kAmplitudeDivisors[seed % 3] + 0.5);
    return narrow(static_cast<std::int64_t>(figure.homeY) + swing);
}

std::int32_t screenX(std::int32_t layerX, std::int32_t scroll, float factor) {
    const float shifted = static_cast<float>(layerX) - static_cast<float>(scroll) * factor;
    return narrow(static_cast<double>(shifted) + 0.5);
}

}  // namespace figurepath
