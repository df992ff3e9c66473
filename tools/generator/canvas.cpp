/*
 * Provides the drawing toolkit for the generator: colour helpers, a Canvas owning a Cairo ARGB32
 * surface and its context, path and fill helpers that act on any cairo_t, and a small random
 * number generator. Shapes are drawn through cr() and the helpers, then the canvas is read back
 * either as an RGB picture composited over a matte colour or as a one-bit transparency mask. Both
 * readers flush the surface through row() first, so drawing must be finished before reading.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gen {

Colour rgb(int hex, double alpha) {
    // Splits 0xRRGGBB into channels from 0 to 1, e.g. 0x2b4c8c gives red 43/255.
    return Colour{((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

Colour mix(const Colour& a, const Colour& b, double t) {
    // Linear blend on every channel including alpha: t=0 gives a, t=1 gives b.
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Surface and context are held by smart pointers with Cairo's destroy functions as deleters; the
// context is created from surface_, so surface_ must be initialised first.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy),
      context_(cairo_create(surface_.get()), cairo_destroy) {
    // A failed surface leaves the context in an error state too, so this one check covers both.
    if (cairo_status(context_.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("Cairo context failed");
}

namespace {

// Clamps to 0..255 before rounding, so out-of-range sums saturate.
std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

}  // namespace

const std::uint32_t* Canvas::row(int y) const {
    // Flushed on every call so pixels reflect all drawing so far.
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
}

// The matte is asked once per row, so it can vary by y, e.g. as a vertical gradient.
datatools::RgbImage Canvas::picture(const std::function<Colour(int y)>& matte) const {
    datatools::RgbImage image;
    image.width = width_;
    image.height = height_;
    image.rgb.resize(static_cast<std::size_t>(width_) * height_ * 3);
    for (int y = 0; y < height_; ++y) {
        const Colour m = matte(y);
        const std::uint32_t* pixels = row(y);
        std::uint8_t* out = &image.rgb[static_cast<std::size_t>(y) * width_ * 3];
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = pixels[x];
            const double a = (p >> 24) / 255.0;
            // Cairo keeps colours premultiplied: adding the matte's share
            // gives the pixel composited over the matte.
            out[0] = toByte(((p >> 16) & 0xFF) + m.r * 255.0 * (1.0 - a));
            out[1] = toByte(((p >> 8) & 0xFF) + m.g * 255.0 * (1.0 - a));
            out[2] = toByte((p & 0xFF) + m.b * 255.0 * (1.0 - a));
            out += 3;
        }
    }
    return image;
}

datatools::RgbImage Canvas::picture(const Colour& matte) const {
    return picture([&matte](int) { return matte; });
}

datatools::Mask Canvas::mask() const {
    datatools::Mask mask;
    mask.width = width_;
    mask.height = height_;
    // One byte per pixel, row by row, 1 meaning transparent.
    mask.transparent.resize(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* pixels = row(y);
        for (int x = 0; x < width_; ++x)
            mask.transparent[static_cast<std::size_t>(y) * width_ + x] = (pixels[x] >> 24) < 128 ? 1 : 0;
    }
    return mask;
}

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void fillWith(cairo_t* cr, const Colour& c) {
    setColour(cr, c);
    cairo_fill(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The radii are kept at 1e-3 or more, because a zero scale would make the matrix
    // non-invertible and put the context into an error state.
    cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
    // A new sub-path keeps the ellipse from being joined to any current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring the matrix leaves the arc in place, since Cairo stores path points in device space
    // when they are added.
    cairo_restore(cr);
}

// A circle of radius r plus four arms from reach to gap on each side, leaving the centre open;
// each arm starts with its own move_to.
void crosshairPath(cairo_t* cr, double cx, double cy, double r, double gap, double reach) {
    ellipsePath(cr, cx, cy, r, r);
    cairo_move_to(cr, cx, cy - reach);
    cairo_line_to(cr, cx, cy - gap);
    cairo_move_to(cr, cx, cy + gap);
    cairo_line_to(cr, cx, cy + reach);
    cairo_move_to(cr, cx - reach, cy);
    cairo_line_to(cr, cx - gap, cy);
    cairo_move_to(cr, cx + gap, cy);
    cairo_line_to(cr, cx + reach, cy);
}

// Four quarter arcs clockwise from the top right corner; r must not exceed half of w or h for the
// corners to stay separate.
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

namespace {

void fillPattern(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<std::pair<double, Colour>> stops,
                 bool preserve) {
    // Stops are given as offsets from 0 to 1 along the gradient.
    for (const auto& [offset, c] : stops) cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, pattern);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // The pattern is destroyed after filling; Cairo keeps its own reference while it is the
    // source.
    cairo_pattern_destroy(pattern);
}

}  // namespace

void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<std::pair<double, Colour>> stops, bool preserve) {
    fillPattern(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops, preserve);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
                std::initializer_list<std::pair<double, Colour>> stops, bool preserve) {
    // Both circles share the centre, so the gradient runs outward from radius r0 to r1.
    fillPattern(cr, cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1), stops, preserve);
}

void strokeWith(cairo_t* cr, const Colour& c, double width, bool preserve) {
    setColour(cr, c);
    // The line width stays set on the context after the stroke.
    cairo_set_line_width(cr, width);
    if (preserve)
        cairo_stroke_preserve(cr);
    else
        cairo_stroke(cr);
}

// Xorshift with shifts 13, 17 and 5; a state of zero would stay zero, so a seed must be nonzero.
std::uint32_t Rng::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Keeps the top 24 bits and divides by 2^24, giving values in [0, 1): the largest,
// 16777215/16777216, lies just below 1.
double Rng::uniform() { return (next() >> 8) / 16777216.0; }

}  // namespace gen
