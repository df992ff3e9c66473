// shooter-contact-sheet: lays every picture and every figure frame of a
// gallery folder out on one PNG, masks applied, for a look at the art.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <cairo.h>

#include "gallery_manifest.h"
#include "platform/program_options.h"
#include "jpeg_codec.h"
#include "png_codec.h"

namespace {

using namespace datatools;

// One picture to paint, with the caption it was loaded under.
struct Tile {
    std::string label;
    RgbImage colour;
    Mask mask;  // empty: opaque
};

// Reads the picture and, only when the reference names one, its PNG mask; both are paths relative
// to folder.
Tile loadTile(const std::string& folder, const PictureRef& ref, const std::string& label) {
    Tile tile{label, decodeJpeg(readFile(folder + "/" + ref.picture)), Mask{}};
    if (!ref.mask.empty()) tile.mask = maskFromPng(decodePng(readFile(folder + "/" + ref.mask)));
    return tile;
}

// Paints a tile at (x, y) scaled by `scale` over a checker board that makes
// transparent parts plain to see.
// The tile as a Cairo picture whose masked pixels are fully transparent.
cairo_surface_t* toSurface(const Tile& tile) {
    // ARGB32 is premultiplied, so a pixel with alpha 0 must also have zero colour, which writing 0
    // for masked pixels gives.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tile.colour.width, tile.colour.height);
    // Flushing before touching the pixel memory directly, then marking it dirty afterwards, keeps
    // Cairo's view of the surface consistent.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int py = 0; py < tile.colour.height; ++py) {
        // Rows are stride bytes apart, which can be more than width*4.
        auto* row = reinterpret_cast<std::uint32_t*>(data + py * stride);
        for (int px = 0; px < tile.colour.width; ++px) {
            // The mask is indexed with the colour picture's width, so it must have the same size
            // as the picture.
            const std::size_t i = static_cast<std::size_t>(py) * tile.colour.width + px;
            const bool clear = !tile.mask.transparent.empty() && tile.mask.transparent[i];
            const std::uint8_t* c = &tile.colour.rgb[i * 3];
            // Opaque pixels become 0xFFRRGGBB.
            row[px] = clear ? 0u : (0xFF000000u | (c[0] << 16) | (c[1] << 8) | c[2]);
        }
    }
    cairo_surface_mark_dirty(image);
    return image;
}

// Paints a tile at (x, y) scaled by scale, over a checker board that shows transparent parts
// unless checker is false.
void paintTile(cairo_t* cr, const Tile& tile, double x, double y, double scale, bool checker = true) {
    cairo_surface_t* image = toSurface(tile);
    // Width and height on the sheet after scaling.
    const double w = tile.colour.width * scale, h = tile.colour.height * scale;
    for (double cy = 0; checker && cy < h; cy += 8)
        for (double cx = 0; cx < w; cx += 8) {
            // Squares alternate by the parity of column plus row, e.g. the square at cx=8, cy=0 is
            // dark; the last row and column are cut to fit within w and h.
            const bool dark = (static_cast<int>(cx / 8) + static_cast<int>(cy / 8)) % 2;
            cairo_rectangle(cr, x + cx, y + cy, std::min(8.0, w - cx), std::min(8.0, h - cy));
            cairo_set_source_rgb(cr, dark ? 0.55 : 0.65, dark ? 0.55 : 0.65, dark ? 0.6 : 0.7);
            cairo_fill(cr);
        }
    // The transform is saved and restored so the translate and scale apply only to this tile.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // The surface is released once painted; the sheet keeps the pixels.
    cairo_surface_destroy(image);
}

// Writes text with a glyph sheet the way the game does: 13 cells a row,
// the pen moving by `advance` for a glyph and by `spaceAdvance` otherwise.
struct SheetMetrics {
    // Origin of the first cell on the sheet, cell size, gaps between cells, and the pen advances
    // for glyphs and for anything else.
    int originX, originY, cellWidth, cellHeight, gapX, gapY, advance, spaceAdvance;
};

// Draws each character of text by cutting its cell out of the glyph sheet, with the pen starting
// at (x, y).
void writeText(cairo_t* cr, cairo_surface_t* sheet, const SheetMetrics& m, double x, double y, const std::string& text) {
    // A character's position in this string is its cell number on the sheet.
    static const std::string order = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.:,|-";
    const int sheetHeight = cairo_image_surface_get_height(sheet);
    for (char ch : text) {
        const auto n = order.find(ch);
        // Any character outside order, including space, only moves the pen.
        if (n == std::string::npos) {
            x += m.spaceAdvance;
            continue;
        }
        // Cell n lies in column n%13 and row n/13; e.g. 'a' is n=26, and with the big metrics it
        // sits at (2, 2*39+2) = (2, 80).
        const int cx = static_cast<int>(n % 13) * (m.cellWidth + m.gapX) + m.originX;
        const int cy = static_cast<int>(n / 13) * (m.cellHeight + m.gapY) + m.originY;
        // A cell lying past the bottom of the sheet is skipped, but the pen still advances.
        if (cy + m.cellHeight <= sheetHeight) {
            cairo_save(cr);
            // Clipping to one cell and offsetting the sheet by (x-cx, y-cy) puts exactly that cell
            // at (x, y).
            cairo_rectangle(cr, x, y, m.cellWidth, m.cellHeight);
            cairo_clip(cr);
            cairo_set_source_surface(cr, sheet, x - cx, y - cy);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        x += m.advance;
    }
}

// The highscore and end screens with their texts written in the two fonts.
void writeTextScreens(const std::string& folder, const GalleryManifest& m, const std::string& output) {
    // The manifest's highscore and end pictures are dereferenced as they are, so both must be
    // present.
    const Tile board = loadTile(folder, *m.highscore, ""), end = loadTile(folder, *m.end, "");
    cairo_surface_t* big = toSurface(loadTile(folder, m.bigFont, ""));
    cairo_surface_t* small = toSurface(loadTile(folder, m.smallFont, ""));
    const SheetMetrics bigMetrics{2, 2, 23, 37, 2, 2, 18, 10}, smallMetrics{0, 0, 16, 26, 0, 0, 12, 5};
    // Two 640x480 screens side by side with an 8-pixel gap, the second starting at x=648.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640 * 2 + 8, 480);
    cairo_t* cr = cairo_create(sheet);
    paintTile(cr, board, 0, 0, 1.0, false);
    writeText(cr, big, bigMetrics, 320 - 110, 10, "Der Highscore");
    const char* names[] = {"Quillon", "Marla", "Ostrik", "Beni", "Tamsin", "Jorek", "Ilvy", "Pardo", "Velko", "Neu"};
    for (int i = 0; i < 10; ++i) {
        // Scores fall by 100 from 900, with the tenth at 50 instead of 0.
        const std::string score = std::to_string(900 - i * 100 + (i == 9 ? 50 : 0));
        writeText(cr, big, bigMetrics, 40, 80 + 38 * i, names[i]);
        // Right-aligned 40 pixels from the screen edge by the big advance of 18: "900" starts at
        // 640-54-40 = 546.
        writeText(cr, big, bigMetrics, 640 - static_cast<double>(score.size()) * 18 - 40, 80 + 38 * i, score);
    }
    paintTile(cr, end, 648, 0, 1.0, false);
    // The clip keeps the long line of small text from running past the end screen.
    cairo_save(cr);
    cairo_rectangle(cr, 648, 0, 640, 480);
    cairo_clip(cr);
    writeText(cr, small, smallMetrics, 648 + 40, 450, "Shooter - ein Spiel ueber einen Spaetnachmittag im Tal, an dem die Untertassen kamen.");
    writeText(cr, small, smallMetrics, 648 + 40, 20, "SCORE: 1250   Zeit 1:05");
    cairo_restore(cr);
    cairo_destroy(cr);
    // The font surfaces and the context are released before the file is written; the sheet goes
    // after writing.
    cairo_surface_destroy(big);
    cairo_surface_destroy(small);
    const cairo_status_t status = cairo_surface_write_to_png(sheet, output.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(output + ": cannot be written");
}

// Two views of the running game: the layers at two scroll positions with
// every figure type at its height, drawn between the layers as the game
// interleaves them.
void writePlayScreens(const std::string& folder, const GalleryManifest& m, const std::string& output) {
    std::vector<Tile> layers;
    // One tile per background layer, in manifest order.
    for (std::size_t i = 0; i < m.background.size(); ++i) layers.push_back(loadTile(folder, m.background[i], ""));
    std::vector<Tile> looks;
    // For each figure, the first frame of every look with its id; looks[t] is later paired with
    // figures[t], which relies on each figure having exactly one look.
    for (const FigureRef& f : m.figures)
        for (const LookRef& l : m.looks)
            if (l.id == f.id) looks.push_back(loadTile(folder, l.animation.frames.front().image, ""));
    // The widest layer sets the full scroll distance for the parallax.
    int widest = 0;
    for (const Tile& t : layers) widest = std::max(widest, t.colour.width);
    const int scrolls[2] = {300, 1300};
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640 * 2 + 8, 480);
    cairo_t* cr = cairo_create(sheet);
    for (int view = 0; view < 2; ++view) {
        cairo_save(cr);
        cairo_translate(cr, view * 648, 0);
        cairo_rectangle(cr, 0, 0, 640, 480);
        cairo_clip(cr);
        // Six levels are walked even when there are fewer layers, so figures on higher levels are
        // still drawn.
        for (int layer = 0; layer < 6; ++layer) {
            // A layer scrolls in proportion to its surplus over the 640-wide screen: 1280 wide
            // against a widest of 2560 gives (1280-640)/(2560-640) = 1/3, so scroll 1300 becomes
            // offset 433. Levels without a layer use factor 1.
            const float factor =
                layer < static_cast<int>(layers.size())
                    ? static_cast<float>(layers[layer].colour.width - 640) / static_cast<float>(widest - 640)
                    : 1.0f;
            const double offset = std::trunc(scrolls[view] * factor);
            // Each layer is painted before the figures on its level, so later layers cover them as
            // in the game.
            if (layer < static_cast<int>(layers.size())) paintTile(cr, layers[layer], -offset, 0, 1.0, false);
            for (std::size_t t = 0; t < m.figures.size() && t < looks.size(); ++t) {
                if (m.figures[t].layer != layer) continue;
                const Tile& look = looks[t];
                // Spreads the figures across the screen: t=2 in view 1 gives 60 + (194+310)%560 =
                // 564.
                const double x = 60 + static_cast<double>((t * 97 + view * 310) % 560);
                // The figure's frame is centred on x horizontally and on its baseY vertically.
                paintTile(cr, look, x - look.colour.width / 2, m.figures[t].baseY - look.colour.height / 2, 1.0, false);
            }
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(sheet, output.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(output + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    platform::ProgramOptions options(
        "shooter-contact-sheet", {"FOLDER scenery|figures|play|text OUTPUT.png"},
        "Lays pictures of the gallery FOLDER out on one PNG for a look at the art:\n"
        "scenery (landscape layers, screens, fonts, crosshair, cartridge), figures\n"
        "(the frames of every figure type), play (the layers at two scroll positions\n"
        "with every figure between them) or text (the highscore and end screens with\n"
        "texts written in the two fonts).\n"
        "\n");
    // parse returns a code when the program should stop at once, e.g. after printing help or on a
    // bad option.
    if (const auto exitCode = options.parse(argc, argv, std::cout, std::cerr)) return *exitCode;
    const std::vector<std::string>& args = options.operands();
    if (args.size() != 3) return options.usageError("expects FOLDER, a part and OUTPUT.png", std::cerr);
    const std::string& part = args[1];
    // The part is checked before any file is read.
    if (part != "scenery" && part != "figures" && part != "play" && part != "text") {
        return options.usageError("unknown part '" + part + "'", std::cerr);
    }
    try {
        const std::string& folder = args[0];
        const std::string& output = args[2];
        // The manifest file's bytes are read into a string for manifestFromJson.
        const std::string text = [&] {
            const Bytes b = readFile(folder + "/manifest.json");
            return std::string(b.begin(), b.end());
        }();
        const GalleryManifest m = manifestFromJson(text);
        if (part == "text") {
            writeTextScreens(folder, m, output);
            return 0;
        }
        if (part == "play") {
            writePlayScreens(folder, m, output);
            return 0;
        }
        // Each inner vector starts a new line on the sheet; the layout below may wrap it over
        // several lines.
        std::vector<std::vector<Tile>> rows;
        double scale = 1.0;
        if (part == "scenery") {
            scale = 0.5;
            for (std::size_t i = 0; i < m.background.size(); ++i)
                rows.push_back({loadTile(folder, m.background[i], "layer " + std::to_string(i))});
            rows.push_back({loadTile(folder, *m.title, "title"), loadTile(folder, *m.highscore, "highscore"),
                            loadTile(folder, *m.end, "end")});
            rows.push_back({loadTile(folder, m.bigFont, "big font"), loadTile(folder, m.smallFont, "small font"),
                            loadTile(folder, m.cursor, "crosshair"), loadTile(folder, m.ammo.image, "cartridge")});
        } else {
            for (std::size_t t = 0; t < m.figures.size(); ++t) {
                std::vector<Tile> look, death;
                for (const LookRef& l : m.looks)
                    if (l.id == m.figures[t].id)
                        for (const FrameRef& f : l.animation.frames) look.push_back(loadTile(folder, f.image, ""));
                // Only the first 12 frames of a look are kept; the death frames are appended after
                // them.
                if (look.size() > 12) look.resize(12);  // the long mothership loop: its start is enough
                if (m.figures[t].death)
                    for (const FrameRef& f : m.figures[t].death->frames) death.push_back(loadTile(folder, f.image, ""));
                look.insert(look.end(), death.begin(), death.end());
                rows.push_back(std::move(look));
            }
            scale = 0.75;
        }
        // Lay the rows out, wrapping at a fixed sheet width.
        const double sheetWidth = 1300, gap = 4;
        // The tile pointers point into rows, which must not change after placing, or they would
        // dangle.
        struct Placed {
            const Tile* tile;
            double x, y;
        };
        std::vector<Placed> placed;
        double y = gap;
        for (const auto& row : rows) {
            double x = gap, rowHeight = 0;
            for (const Tile& t : row) {
                const double w = t.colour.width * scale, h = t.colour.height * scale;
                // A tile wraps to a new line when it would pass the sheet width, unless it is the
                // first on its line, so an over-wide tile still gets placed.
                if (x + w > sheetWidth && x > gap) {
                    x = gap;
                    y += rowHeight + gap;
                    rowHeight = 0;
                }
                placed.push_back({&t, x, y});
                x += w + gap;
                rowHeight = std::max(rowHeight, h);
            }
            // Rows are set apart by twice the gap, lines within a row by one; the final y becomes
            // the sheet height.
            y += rowHeight + gap * 2;
        }
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(sheetWidth), static_cast<int>(y));
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
        cairo_paint(cr);
        // Tiles are painted over the dark background with the checker board shown under them.
        for (const Placed& p : placed) paintTile(cr, *p.tile, p.x, p.y, scale);
        cairo_destroy(cr);
        const cairo_status_t status = cairo_surface_write_to_png(sheet, output.c_str());
        cairo_surface_destroy(sheet);
        if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(output + ": cannot be written");
    } catch (const std::exception& e) {
        // Any failure in loading, decoding or writing ends with the program name and the message
        // on stderr and exit status 1.
        std::fprintf(stderr, "shooter-contact-sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
