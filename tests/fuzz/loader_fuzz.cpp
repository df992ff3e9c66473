/*
 * Wraps each input after its first byte as the only stored entry of a ZIP placed behind a small
 * ELF image, opens it through ArchiveLocator and Archive, and runs the loader that byte selects.
 * Each loader reads the entry with the game's own parts, then uses the result: drawing into one
 * shared 640×480 offscreen target, hit-testing or playing a short round. Scene and clock are
 * function statics and outlive one input.
 */
#include "loader_fuzz.h"

#include <stdio.h>
#include <zlib.h>

#include <memory>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_locator.h"
#include "archive/archive_stream.h"
#include "image/image_records.h"
#include "display/font.h"
#include "display/surface.h"
#include "fakes/archive_builder.h"
#include "fakes/manual_clock.h"
#include "fakes/scripted_random.h"
#include "image/picture_limits.h"
#include "platform/game_error.h"
#include "platform/sdl/sdl_video_offscreen_device.h"
#include "platform/video_system.h"
#include "shell/game_screen.h"
#include "world/figure_world.h"
#include "world/score_keeper.h"
#include "world/parallax_background.h"

namespace {

constexpr const char* kEntry = "data.x";
// Pictures beyond this many pixels in one input are refused as the game
// refuses a load over its budget; it keeps each run quick.
constexpr std::uint64_t kFuzzPixels = 4u * 1024 * 1024;

using Bytes = std::vector<std::uint8_t>;

// Little-endian, low byte first: put16(b, 0x1234) appends 0x34 then 0x12, and put32 writes its low
// half before its high half.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A one-entry ZIP with the entry stored as it is, behind a small ELF image.
Bytes programWith(const std::uint8_t* data, std::size_t size) {
    // The ELF image is built once; zipStart is where the archive begins inside the returned bytes.
    static const Bytes elf = fixture::smallElf();
    Bytes out = elf;
    const auto zipStart = static_cast<std::uint32_t>(out.size());
    const auto crc = static_cast<std::uint32_t>(crc32(0, data, static_cast<uInt>(size)));
    const auto n = static_cast<std::uint32_t>(size);
    // Must equal the length of kEntry, "data.x"; the name is copied without a terminator.
    const std::uint32_t nameLength = 6;
    // Local file header: method 0 leaves the data unchanged, so both sizes are n and the CRC-32
    // covers the input itself.
    put32(out, 0x04034b50);
    put16(out, 10);
    put16(out, 0);
    put16(out, 0);  // stored
    put32(out, 0);  // time and date
    put32(out, crc);
    put32(out, n);
    put32(out, n);
    put16(out, nameLength);
    put16(out, 0);
    out.insert(out.end(), kEntry, kEntry + nameLength);
    out.insert(out.end(), data, data + size);
    const auto directoryStart = static_cast<std::uint32_t>(out.size());
    put32(out, 0x02014b50);
    put16(out, 20);
    put16(out, 10);
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    put32(out, crc);
    put32(out, n);
    put32(out, n);
    put16(out, nameLength);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    put32(out, 0);  // the local header, counted from the archive's start
    out.insert(out.end(), kEntry, kEntry + nameLength);
    const auto directorySize = static_cast<std::uint32_t>(out.size()) - directoryStart;
    // End-of-central-directory record: one entry on this disk and in all, then the directory's
    // size and offset, and no archive comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    put32(out, directorySize);
    // Offsets count from zipStart, not from the file's start: for a 10-byte entry the directory
    // sits 30 + 6 + 10 = 46 bytes into the archive, whatever the ELF's size.
    put32(out, directoryStart - zipStart);
    put16(out, 0);
    return out;
}

// The clock every loader's game parts run on; only the figures move it.
ManualClock& fuzzClock() {
    static ManualClock clock(1000);
    return clock;
}

// One offscreen device and target for the whole process, through scene(); every loader draws into
// the same surface.
struct Scene {
    std::unique_ptr<platform::VideoDevice> device = platform::createOffscreenDevice(platform::kFormat565);
    std::unique_ptr<platform::VideoSurface> target = device->createSurface(640, 480);
    platform::Rect clip{0, 0, 640, 480};
};

Scene& scene() {
    static Scene instance;
    return instance;
}

// Reads sounds and settings, then reopens the entry to read the same bytes as title, highscore and
// end images; the flags are forced on so each image load runs.
void loadSettingsAndScreens(ArchiveStream& stream) {
    Scene& s = scene();
    GameScreen screen(fuzzClock());
    screen.loadSoundsAndSettings(&stream, nullptr);  // sound records have a target of their own
    screen.resetRound();
    screen.drawHud(s.target.get(), &s.clip);
    stream.closeEntry();
    if (!stream.openEntry(kEntry)) return;
    screen.settings.hasTitleImage = true;
    screen.settings.hasHighscoreImage = true;
    screen.settings.hasEndImage = true;
    screen.loadTitleImage(&stream, s.device.get());
    screen.loadScreenImages(&stream, s.device.get());
    screen.drawTitle(s.target.get(), &s.clip, true);
    screen.drawEnd(s.target.get(), &s.clip);
}

void loadLandscape(ArchiveStream& stream) {
    Scene& s = scene();
    ParallaxBackground background;
    background.load(&stream, s.device.get());
    // Scrolls of 0, 977 and 2^30 cover the start, an uneven offset and a very large value; each
    // layer draws from a fresh full clip.
    for (const std::int32_t scroll : {0, 977, 1 << 30}) {
        for (std::int32_t i = 0; i <= 5; ++i) {
            platform::Rect clip = s.clip;
            background.drawLayer(s.target.get(), &clip, scroll, false, i, 640, 480);
        }
        (void)background.layerAt(320, 240);
        (void)background.layerAt(639, 479);
    }
}

// Takes the score the shots bring, as the game's screen does.
class Score final : public ScoreKeeper {
public:
    bool hasShots() const override { return true; }
    void playEmpty() override {}
    void addScore(std::int32_t points) override { total += points; }
    std::int64_t total = 0;
};

// Loads the figures, then plays a short round with them: frames of every
// layer across the landscape and shots into every layer.
void loadFigures(ArchiveStream& stream) {
    Scene& s = scene();
    ManualClock& clock = fuzzClock();
    // The same draws for every run of an input, so a finding replays.
    std::uint32_t seed = 1;
    // A linear congruential step on a seed restarted at 1 per call; each draw is bits 16 to 30, 0
    // to 32767, and the first is 16838.
    ScriptedRandom random([&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int32_t>((seed >> 16) & 0x7FFF);
    });
    FigureWorld world(clock, random);
    if (!world.load(&stream, s.device.get())) return;
    world.startRound();
    Font font;
    Score score;
    for (std::int32_t frame = 0; frame < 24; ++frame) {
        // Steps alternate 16 and 700, so the 24 frames move the clock 8592 in all.
        clock.advance(frame % 2 == 0 ? 16 : 700);
        const std::int32_t scroll = frame * 97;
        for (std::int32_t layer = 0; layer <= 5; ++layer) {
            platform::Rect clip = s.clip;
            world.updateLayer(layer, clock.now(), 0.25f * static_cast<float>(layer), scroll, s.target.get(), &clip,
                              2500, 640, font);
        }
        // Shots go from layer 5 down and stop at the first hit; positions stay inside 640×480, and
        // the sixth argument cycles from -1 to 5.
        for (std::int32_t layer = 5; layer >= 0; --layer) {
            if (world.hitLayer(layer, (frame * 53) % 640, (frame * 31) % 480, 0, 0, frame % 7 - 1, score)) break;
        }
    }
}

// Both fonts come from the same entry, read twice; the texts start left of the target and near its
// bottom-right corner, so glyphs run past its edges.
void loadFonts(ArchiveStream& stream) {
    Scene& s = scene();
    GameScreen screen(fuzzClock());
    screen.loadBigFont(&stream, s.device.get());
    stream.closeEntry();
    if (!stream.openEntry(kEntry)) return;
    screen.loadSmallFont(&stream, s.device.get());
    screen.pictures.bigFont.drawText(s.target.get(), &s.clip, -5, 3, "SCORE: 0123456789 -|");
    screen.pictures.smallFont.drawText(s.target.get(), &s.clip, 600, 470, "Abc xyz", &fuzzClock());
}

// Loads the ammo icon, then rereads the entry as the cursor picture and draws it near the bottom
// edge.
void loadPictures(ArchiveStream& stream) {
    Scene& s = scene();
    GameScreen screen(fuzzClock());
    screen.loadAmmoIcon(&stream, s.device.get());
    stream.closeEntry();
    if (!stream.openEntry(kEntry)) return;
    readImage(&stream, &screen.pictures.cursor, s.device.get());
    screen.drawCursor(s.target.get(), &s.clip, 3, 470, s.device.get());
    screen.captureFrame();
}

}  // namespace

const char* loaderName(int selector) {
    static const char* const names[kLoaderCount] = {"settings", "landscape", "figures", "fonts", "pictures"};
    return names[selector % kLoaderCount];
}

void fuzzLoader(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    // Byte 7, for example, gives 7 % 5 = 2, the figures loader.
    const int selector = data[0] % kLoaderCount;
    Bytes program = programWith(data + 1, size - 1);
    // The extra zero byte is left out of the size handed to fmemopen, so the memory file holds
    // exactly the program.
    program.push_back(0);
    ArchiveLocator locator;
    try {
        locator.open(FileHandle(fmemopen(program.data(), program.size() - 1, "rb")));
    } catch (const GameError&) {
        return;
    }
    Archive archive;
    std::unique_ptr<ArchiveStream> stream = archive.openArchive(locator.handOver());
    if (!stream) return;
    if (stream->openEntry(kEntry)) {
        // Starting the count kFuzzPixels short of kMaxLoadPixels leaves only 4 Mi pixels for this
        // input's pictures.
        stream->chargePixels(kMaxLoadPixels - kFuzzPixels, kMaxLoadPixels);
        // A failure that ends the whole loading phase (a grey title that cannot
        // be made) reaches the phase as an exception; the phase catches it.
        try {
            switch (selector) {
                case 0: loadSettingsAndScreens(*stream); break;
                case 1: loadLandscape(*stream); break;
                case 2: loadFigures(*stream); break;
                case 3: loadFonts(*stream); break;
                default: loadPictures(*stream); break;
            }
        } catch (const GameError&) {
        }
        stream->closeEntry();
    }
    archive.release(std::move(stream));
}
