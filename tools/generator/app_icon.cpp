/*
 * Draws the program's icon with Cairo on a Canvas and exports it, either as a PNG with its
 * transparency or as text for a C array of straight 0xAARRGGBB pixels. drawAppIcon lays out
 * everything on a fixed 256-unit grid scaled to the requested size, so one drawing serves every
 * size. It draws a gradient patch, a clipped ridge, the first figure look scaled to fit, then a
 * two-layer crosshair and a border. The export functions read the canvas's own surface after
 * flushing it.
 */
#include "app_icon.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <stdexcept>

namespace gen {

std::unique_ptr<Canvas> drawAppIcon(int size, const std::vector<FigureLook>& looks) {
    auto canvas = std::make_unique<Canvas>(size, size);
    cairo_t* cr = canvas->cr();
    const double s = size;
    // Example: size 48 scales each unit to 0.1875 pixels.
    cairo_scale(cr, s / 256.0, s / 256.0);  // drawn once on a 256-unit grid

    roundedRectPath(cr, 8, 8, 240, 240, 44);
    // preserve keeps the rounded patch as the current path so it can serve as the clip below.
    fillLinear(cr, 0, 8, 0, 248, {{0, rgb(0x2b4c8c)}, {0.55, rgb(0x8a7bb8)}, {1, rgb(0xf2a25c)}}, true);
    cairo_save(cr);
    cairo_clip(cr);
    // The valley's ridge along the foot.
    cairo_move_to(cr, 0, 256);
    // The ridge outline is clipped to the rounded patch, so its square corners never show.
    cairo_line_to(cr, 0, 200);
    cairo_line_to(cr, 60, 168);
    cairo_line_to(cr, 110, 196);
    cairo_line_to(cr, 170, 150);
    cairo_line_to(cr, 256, 206);
    cairo_line_to(cr, 256, 256);
    cairo_close_path(cr);
    fillWith(cr, rgb(0x3a4a6a));
    // The green saucer of the title screen, as large as the patch allows.
    const FigureLook& saucer = looks.at(0);
    // The longer side of the look is scaled to 150 units, e.g. a 100x60 look gets scale 1.5;
    // looks.at(0) throws std::out_of_range when looks is empty.
    const double scale = 150.0 / std::max(saucer.lookWidth, saucer.lookHeight);
    cairo_save(cr);
    cairo_translate(cr, 128, 120);
    cairo_scale(cr, scale, scale);
    // Shifting by the hotspot puts the look's hotspot at (128, 120).
    cairo_translate(cr, -saucer.hotspotX, -saucer.hotspotY);
    saucer.draw(cr, 1);
    cairo_restore(cr);
    // The second restore removes the clip set for the patch.
    cairo_restore(cr);
    // Clears any path left behind so the crosshair starts fresh.
    cairo_new_path(cr);

    // The crosshair over it, dark under light so it reads on any sky.
    for (const auto& [width, colour] : {std::pair{18.0, rgb(0x1a1020, 0.8)}, std::pair{10.0, rgb(0xff4a3a)}}) {
        // The same path is built twice, first stroked 18 wide and dark, then 10 wide in red on
        // top.
        crosshairPath(cr, 128, 128, 70, 40, 98);
        strokeWith(cr, colour, width);
    }
    // The border is stroked last, over everything, along the same patch outline.
    roundedRectPath(cr, 8, 8, 240, 240, 44);
    strokeWith(cr, rgb(0x10142a), 6);
    return canvas;
}

std::string iconPixelsAsSource(const Canvas& icon) {
    cairo_surface_t* surface = cairo_get_target(icon.cr());
    // Flushing makes all pending drawing visible in the pixel memory read below.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::string out;
    char word[16];
    for (int y = 0; y < icon.height(); ++y) {
        // Rows are stride bytes apart, so each row's start is computed rather than assumed to
        // follow the last.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < icon.width(); ++x) {
            // Cairo keeps colour premultiplied by coverage; the window icon wants it straight.
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint32_t straight = 0;
            if (a != 0) {
                // Divides out coverage with rounding: alpha 128 and stored channel 64 give (64*255
                // + 64)/128 = 128. Alpha 0 is left as 0 to avoid dividing by zero.
                const auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * 255 + a / 2) / a; };
                straight = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
            }
            std::snprintf(word, sizeof word, "0x%08x,", straight);
            out += word;
            // Eight values per line, each followed by a comma.
            out += (x + 1) % 8 == 0 ? '\n' : ' ';
        }
    }
    return out;
}

// Throws std::runtime_error naming the path when Cairo cannot write the file.
void writeArgbPng(const Canvas& canvas, const std::string& path) {
    cairo_surface_t* surface = cairo_get_target(canvas.cr());
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(path + ": cannot be written");
    }
}

}  // namespace gen
