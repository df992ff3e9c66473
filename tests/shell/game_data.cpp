/*
 * Builds a small game's data in memory for the shell tests and writes it out as a program file.
 * The settings record, single-colour pictures with optional masks, and the stuff file are
 * assembled into a map of seven named entries. writeProgram appends these entries as a ZIP to a
 * minimal ELF image, writes the result into a new temporary folder and returns its path.
 * writeBareProgram writes the image with nothing behind it. Tests get entries from gameFiles, may
 * change, cut or remove some, and then pass the map to writeProgram.
 */
#include "game_data.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "archive/data_format.h"
#include "fakes/ogg_fixture.h"
#include "fakes/picture_encoder.h"

namespace gamedata {

using fixture::ByteWriter;

// The record holds five 32-bit values (width, height, minutes, seconds, magazine), then four flag
// bytes, then the name; titleWidth is never written.
Bytes settingsRecord(const Settings& s) {
    ByteWriter w;
    w.u32(static_cast<std::uint32_t>(s.width)).u32(static_cast<std::uint32_t>(s.height));
    w.u32(static_cast<std::uint32_t>(s.roundMinutes)).u32(static_cast<std::uint32_t>(s.roundSeconds));
    w.u32(static_cast<std::uint32_t>(s.magazineSize));
    w.u8(s.hasTitleImage).u8(s.hasHighscoreImage).u8(s.hasEndImage).u8(s.startFullscreen);
    // The name field is always 31 bytes. Longer names are cut, and shorter ones are padded with
    // zeros, so "Gallery" (7 bytes) gets 24 zero bytes. A name of exactly 31 bytes has no
    // terminating zero inside the record.
    std::string name = s.highscoreName.substr(0, 31);
    w.text(name).zeros(31 - name.size());
    return fixture::record(dataformat::tag::kSettings, w.take());
}

Bytes imageRecords(std::int32_t width, std::int32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                   bool masked) {
    // The callback ignores the coordinates, so every pixel gets the same r, g, b.
    const Bytes jpeg = fixture::encodeJpeg(width, height, [&](std::int32_t, std::int32_t) {
        return fixture::Rgb{r, g, b};
    });
    Bytes mask;
    if (masked) {
        // Checkerboard mask: a pixel is set where x + y is even, so (0,0) is set and (1,0) is not.
        mask = fixture::encodeMask(width, height, [](std::int32_t x, std::int32_t y) { return (x + y) % 2 == 0; });
    }
    // An unmasked picture still gets a mask record with an empty payload, so every picture carries
    // both records.
    return fixture::concat({fixture::record(dataformat::tag::kJpeg, jpeg), fixture::record(dataformat::tag::kMask, mask)});
}

Bytes stuffFile(const Settings& s, bool settingsFirst) {
    // Encoded once: every test's program carries the same sounds.
    static const Bytes sounds = fixture::concat(
        {fixture::record(dataformat::tag::kMissSound, fixture::oggSound(2205, 1)), fixture::record(dataformat::tag::kEmptySound, fixture::oggSound(1500, 2)),
         fixture::record(dataformat::tag::kReloadSound, Bytes(20, 3)), fixture::record(dataformat::tag::kMusic, fixture::oggSound(13230, 4))});
    // With settingsFirst the settings record and the block of sounds swap places; everything after
    // them stays in the same order.
    const Bytes settings = settingsRecord(s);
    // The title picture is titleWidth wide and 498 high; the other two screens are 640x480. Each
    // screen gets its own colour.
    return fixture::concat({settingsFirst ? settings : sounds, settingsFirst ? sounds : settings,
                            fixture::record(dataformat::tag::kTitleScreen), imageRecords(s.titleWidth, 498, 200, 40, 40),
                            fixture::record(dataformat::tag::kHighscoreScreen), imageRecords(640, 480, 40, 200, 40),
                            fixture::record(dataformat::tag::kEndScreen), imageRecords(640, 480, 40, 40, 200)});
}

std::map<std::string, Bytes> gameFiles(const Settings& s) {
    std::map<std::string, Bytes> files;
    files[dataformat::kStuffFile] = stuffFile(s);
    // The background and figure files hold only zero counts, so they describe no layers, types or
    // looks.
    files[dataformat::kBackgroundFile] = fixture::record(dataformat::tag::kLayerCount, fixture::u32le(0));
    files[dataformat::kFiguresFile] = fixture::concat({fixture::record(dataformat::tag::kTypeCount, fixture::u32le(0)), fixture::record(dataformat::tag::kLookCount, fixture::u32le(0))});
    // The cursor and both fonts are masked; the ammo icon is not.
    files[dataformat::kCursorFile] = imageRecords(30, 30, 250, 250, 250, true);
    files[dataformat::kBigFontFile] = imageRecords(327, 236, 255, 255, 255, true);
    files[dataformat::kSmallFontFile] = imageRecords(208, 130, 255, 255, 255, true);
    files[dataformat::kAmmoFile] = imageRecords(25, 25, 200, 160, 40);
    return files;
}

namespace {

Bytes elfImage() {
    fixture::ElfImage elf;
    elf.segments = {{0, 0x200}};
    return fixture::makeElf(elf);
}

std::string writeFile(const Bytes& program) {
    // mkdtemp rewrites the trailing XXXXXX in place, which is why this is a writable array; each
    // call makes a new folder, so two programs never share a path.
    char folder[] = "/tmp/shooter-game-XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("no temporary folder");
    const std::string path = std::string(folder) + "/shooter";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot write " + path);
    std::fwrite(program.data(), 1, program.size(), f);
    std::fclose(f);
    return path;
}

}  // namespace

std::string writeBareProgram() { return writeFile(elfImage()); }

std::string writeProgram(const std::map<std::string, Bytes>& files) {
    std::vector<fixture::ZipEntry> entries;
    for (const auto& f : files) entries.push_back({f.first, f.second, true});
    // The ZIP bytes follow the ELF image directly, and the entries appear in the map's key order.
    return writeFile(fixture::concat({elfImage(), fixture::makeZip(entries)}));
}

}  // namespace gamedata
