#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A rectangle of picture pixels: left, top, width, height.
struct PixelArea {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Where two pictures of the same size differ, as a few rectangles that
// together cover every differing pixel. A frame of the game changes where
// figures, popups and the score are, while the landscape mostly stands: a
// presenter that sends only these areas saves the desktop most of its work.
// Rows are compared in bands, each band giving the spans of its changed
// columns (changes more than a few dozen pixels apart stay apart);
// neighbouring bands of about the same span are joined. Pixels are
// bytesPerPixel wide; the rows lie pitch bytes apart in each picture.
std::vector<PixelArea> changedAreas(const std::uint8_t* now, int nowPitch, const std::uint8_t* before,
                                    int beforePitch, int width, int height, int bytesPerPixel);

}  // namespace platform
