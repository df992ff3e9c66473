// Writes the seed corpus for the loader fuzz target: one small data file for
// each loader, behind the byte that picks the loader. The pictures are tiny so
// that the fuzzer spends its time on the records, not on decoding.
#include <cstdio>
#include <fstream>
#include <string>

#include "fakes/archive_builder.h"
#include "fakes/picture_encoder.h"

using namespace fixture;

namespace {

// Each seed is the selector byte followed by the data file, as fuzzLoader expects: the byte picks
// the loader, the rest becomes the archive entry.
void write(const std::string& folder, const char* name, std::uint8_t selector, const Bytes& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.put(static_cast<char>(selector));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A JP record with a JPEG at quality 60, then a PG record holding a mask that is true where x < y,
// or an empty one when unmasked.
Bytes picture(std::int32_t w, std::int32_t h, bool masked) {
    const Bytes jpeg = encodeJpeg(w, h, [](std::int32_t x, std::int32_t y) {
        return Rgb{static_cast<std::uint8_t>(x * 9), 180, static_cast<std::uint8_t>(y * 11)};
    }, 60);
    const Bytes mask = masked ? encodeMask(w, h, [](std::int32_t x, std::int32_t y) { return x < y; }) : Bytes{};
    return concat({record("JP", jpeg), record("PG", mask)});
}

Bytes words(std::initializer_list<std::uint32_t> values) {
    ByteWriter w;
    for (std::uint32_t v : values) w.u32(v);
    return w.take();
}

// An FC count, a TI record of the timings, then one 6×5 picture per timing, the first masked and
// the rest alternating.
Bytes animation(std::initializer_list<std::uint32_t> timings) {
    Bytes out = concat({record("FC", u32le(static_cast<std::uint32_t>(timings.size()))), record("TI", words(timings))});
    for (std::size_t i = 0; i < timings.size(); ++i) out = concat({out, picture(6, 5, i % 2 == 0)});
    return out;
}

// An SD record, then for ownDeath an EX record and a two-frame animation, then F3 with eleven
// 32-bit fields and a byte; -25 is stored as its two's-complement pattern.
Bytes type(std::int32_t id, std::int32_t layer, std::int32_t motion, bool ownDeath) {
    ByteWriter f3;
    f3.u32(static_cast<std::uint32_t>(id)).u32(200).u32(15).u32(static_cast<std::uint32_t>(layer)).u32(45).u32(10);
    f3.u32(static_cast<std::uint32_t>(-25)).u32(3).u32(2).u32(60).u32(static_cast<std::uint32_t>(motion)).u8(1);
    Bytes out = record("SD");
    if (ownDeath) out = concat({out, record("EX", ByteWriter().u32(0).u8(1).take()), animation({120, 80})});
    return concat({out, record("F3", f3.take())});
}

}  // namespace

// Exits with 2 and a usage line unless exactly one folder is given.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    ByteWriter settings;
    settings.u32(640).u32(480).u32(0).u32(3).u32(10).u8(1).u8(1).u8(1).u8(0).text("Seed").zeros(27);
    // Selectors 0 to 4 follow the order of loaderName: settings, landscape, figures, fonts,
    // pictures.
    write(folder, "settings", 0,
          concat({record("S1", Bytes(8, 1)), record("S4", Bytes(8, 4)), record("SS", settings.take()), record("ST"),
                  picture(16, 12, false), record("SH"), picture(8, 8, false), record("SE"), picture(8, 8, true)}));
    write(folder, "landscape", 1,
          concat({record("PI", u32le(3)), picture(64, 16, false), picture(96, 16, true), picture(32, 8, true)}));
    write(folder, "figures", 2,
          concat({record("F1", u32le(2)), type(4, 1, 0, true), type(7, 3, 1, false), record("F4", u32le(2)),
                  animation({100, 0x00403064}), record("F6", u32le(4)), animation({50}), record("F6", u32le(7))}));
    // One picture only: loadFonts reads this entry once for each font.
    write(folder, "fonts", 3, picture(40, 24, true));
    // An FC count of 1 and an MP record before a masked 9×7 picture.
    write(folder, "pictures", 4,
          concat({record("FC", u32le(1)), record("MP", ByteWriter().u16(10).u32(9).u32(7).take()),
                  picture(9, 7, true)}));
    return 0;
}
