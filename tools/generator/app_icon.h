#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "figure_looks.h"

namespace gen {

// The window icon built into the game: the size a window manager shows best.
constexpr int kWindowIconSize = 48;

// The program's icon at size x size pixels: a saucer of the game under the
// crosshair, on a rounded patch of the valley's evening sky.
std::unique_ptr<Canvas> drawAppIcon(int size, const std::vector<FigureLook>& looks);

// The icon's pixels as straight (not premultiplied) 0xAARRGGBB values, row
// by row, written as the body of a C array initialiser.
std::string iconPixelsAsSource(const Canvas& icon);

// Writes the canvas with its transparency as a PNG file.
void writeArgbPng(const Canvas& canvas, const std::string& path);

}  // namespace gen
