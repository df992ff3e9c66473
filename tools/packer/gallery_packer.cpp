/*
 * Checks an artist's gallery folder against its manifest.json and packs it into the game's data
 * files. GalleryReader reads the files, decodes them to check them, and gathers every problem it
 * finds instead of stopping at the first. Each builder turns a part of the manifest into a
 * RecordWriter byte stream. packGallery runs every builder, and at the end either throws one
 * PackError listing all the problems or returns the files in a fixed order. gameBinaryProblem
 * checks the game binary that the packed data is appended to, and writePlayable writes the result
 * through a temporary file.
 */
#include "gallery_packer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

#include <sys/stat.h>

#include "archive/archive_locator.h"
#include "archive/data_format.h"
#include "gallery_manifest.h"
#include "platform/game_error.h"
#include "shell/startup.h"
#include "jpeg_codec.h"
#include "ogg_codec.h"
#include "png_codec.h"
#include "record_file.h"

namespace datatools {
namespace {

// Stays within the 10-bit hotspot fields that addAnimation packs.
constexpr int kMaxFrameSide = 1023;  // the timing word keeps hotspots in 10 bits
// The fixed size of the name field in the settings record. The name must be shorter so that at
// least one zero byte is left.
constexpr std::size_t kSettingsNameBytes = 31;
// The slack allowed below the view height for screen pictures.
constexpr int kUnseenScreenRows = 18;

struct Size {
    int width = 0;
    int height = 0;
};

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Reads the gallery's files and collects every problem found on the way, so
// that one run names them all.
class GalleryReader {
public:
    // The members are const while problems_ is mutable, so builders can record problems through a
    // const reference.
    explicit GalleryReader(std::string folder) : folder_(std::move(folder)) {}

    // Records a problem unless the condition holds; returns the condition.
    bool require(bool condition, const std::string& where, const std::string& what) const {
        // Does not throw. Checking goes on after a problem, so later checks can still run on
        // invalid values.
        if (!condition) problems_.push_back(where + ": " + what);
        return condition;
    }
    // Runs one independent check; a problem it throws is recorded and the
    // check's result is left empty.
    template <typename Check>
    void attempt(Check&& check) const {
        // Only PackError is caught. Any other exception passes up unchanged.
        try {
            check();
        } catch (const PackError& e) {
            problems_.push_back(e.what());
        }
    }
    const std::vector<std::string>& problems() const { return problems_; }

    Bytes file(const std::string& name) const {
        // Turns away any name that contains "..", even inside a word such as "a..b", and any name
        // that starts with '/'.
        if (name.find("..") != std::string::npos || (!name.empty() && name[0] == '/'))
            throw PackError(name + ": file names must stay inside the gallery folder");
        try {
            // Every read failure becomes a PackError, which attempt can then record.
            return readFile(folder_ + "/" + name);
        } catch (const std::exception&) {
            throw PackError(name + ": file is missing or cannot be read");
        }
    }

    // Reads a picture and its mask, checks that both decode and agree in size.
    std::pair<Bytes, Bytes> picture(const PictureRef& ref, Size* size, const std::string& role) const {
        // The JPEG is decoded only to check it and measure it. The stored bytes are the file as
        // read.
        Bytes jpeg = file(ref.picture);
        RgbImage decoded;
        try {
            decoded = decodeJpeg(jpeg);
        } catch (const std::exception& e) {
            throw PackError(ref.picture + ": " + e.what() + " (" + role + ")");
        }
        Bytes png;
        // The mask is optional. Without one, the PNG bytes stay empty.
        if (!ref.mask.empty()) {
            png = file(ref.mask);
            Mask mask;
            try {
                mask = maskFromPng(decodePng(png));
            } catch (const std::exception& e) {
                throw PackError(ref.mask + ": " + e.what() + " (" + role + ")");
            }
            // A mask must match its picture pixel for pixel.
            if (mask.width != decoded.width || mask.height != decoded.height)
                throw PackError(ref.mask + ": mask is " + sizeText(mask.width, mask.height) + " but its picture " +
                                ref.picture + " is " + sizeText(decoded.width, decoded.height) + " (" + role + ")");
        }
        // The size is written only after both files have passed, so on an error the caller's Size
        // keeps its old value.
        size->width = decoded.width;
        size->height = decoded.height;
        return {std::move(jpeg), std::move(png)};
    }

    void addImage(RecordWriter& out, const PictureRef& ref, Size* size, const std::string& role) const {
        auto [jpeg, png] = picture(ref, size, role);
        out.add(dataformat::tag::kJpeg, jpeg);
        // The mask record is written even when it is empty, so every image is always a JPEG record
        // followed by a mask record.
        out.add(dataformat::tag::kMask, png);
    }

    void addFixedImage(RecordWriter& out, const PictureRef& ref, int width, int height, const std::string& role) const {
        Size size;
        auto [jpeg, png] = picture(ref, &size, role);
        // A wrong size throws instead of being recorded, so the caller's attempt skips whatever it
        // would have done next.
        if (size.width != width || size.height != height)
            throw PackError(ref.picture + ": " + role + " must be " + sizeText(width, height) + ", is " +
                            sizeText(size.width, size.height));
        out.add(dataformat::tag::kJpeg, jpeg);
        out.add(dataformat::tag::kMask, png);
    }

    Bytes sound(const std::string& name, const std::string& role) const {
        Bytes ogg = file(name);
        try {
            // The sound is decoded only to check it. An Ogg stream that opens but holds no samples
            // is also rejected.
            const DecodedOgg decoded = decodeOgg(ogg);
            if (decoded.samples.empty()) throw std::runtime_error("stream holds no samples");
        } catch (const std::exception& e) {
            throw PackError(name + ": Ogg Vorbis sound does not decode: " + e.what() + " (" + role + ")");
        }
        return ogg;
    }

private:
    std::string folder_;
    mutable std::vector<std::string> problems_;
};

Bytes settingsRecord(const Settings& s, const GalleryReader& gallery) {
    const std::string where = "manifest.json settings";
    // The values are appended even when a check fails. A failed check still makes the whole run
    // throw in packGallery.
    gallery.require(s.width > 0 && s.height > 0, where, "width and height must be positive");
    const bool minutes = gallery.require(s.roundMinutes >= 0, where, "roundMinutes must not be negative");
    const bool seconds = gallery.require(s.roundSeconds >= 0 && s.roundSeconds <= 59, where, "roundSeconds must be 0..59");
    // The total length is checked only when both parts are valid on their own, so a bad field
    // gives one message, not two.
    if (minutes && seconds) {
        gallery.require(s.roundMinutes * 60 + s.roundSeconds > 0, where, "a round must last at least one second");
    }
    gallery.require(s.magazineSize >= 1 && s.magazineSize <= 99, where, "magazineSize must be 1..99");
    // One byte stays zero so the stored name always ends inside its field.
    gallery.require(s.highscoreName.size() < kSettingsNameBytes, where,
                    "highscoreName may have at most 30 characters");
    // Five 32-bit fields. stuffFile then adds four presence and option bytes and the 31-byte name
    // field.
    Bytes out;
    appendU32(out, static_cast<std::uint32_t>(s.width));
    appendU32(out, static_cast<std::uint32_t>(s.height));
    appendU32(out, static_cast<std::uint32_t>(s.roundMinutes));
    appendU32(out, static_cast<std::uint32_t>(s.roundSeconds));
    appendU32(out, static_cast<std::uint32_t>(s.magazineSize));
    return out;
}

Bytes stuffFile(const GalleryManifest& m, const GalleryReader& gallery) {
    RecordWriter out;
    // Each sound tag is paired with the manifest field it comes from and the name that messages
    // use for it.
    const std::pair<const char*, std::pair<const std::string*, const char*>> sounds[] = {
        {dataformat::tag::kMissSound, {&m.missSound, "sounds.miss"}},
        {dataformat::tag::kEmptySound, {&m.emptySound, "sounds.empty"}},
        {dataformat::tag::kReloadSound, {&m.reloadSound, "sounds.reload"}},
        {dataformat::tag::kMusic, {&m.music, "sounds.music"}}};
    for (const auto& [tag, sound] : sounds) {
        // The structured bindings are copied into named captures because a C++17 lambda cannot
        // capture a structured binding. A sound that fails is left out while the others are still
        // written.
        gallery.attempt([&, tag = tag, sound = sound] { out.add(tag, gallery.sound(*sound.first, sound.second)); });
    }
    Bytes settings = settingsRecord(m.settings, gallery);
    settings.push_back(m.title ? 1 : 0);
    settings.push_back(m.highscore ? 1 : 0);
    settings.push_back(m.end ? 1 : 0);
    settings.push_back(m.settings.startFullscreen ? 1 : 0);
    // The name is copied into a zero-filled field of fixed size. A name shorter than 31 bytes
    // always leaves zero bytes after it.
    Bytes name(kSettingsNameBytes, 0);
    std::copy(m.settings.highscoreName.begin(), m.settings.highscoreName.end(), name.begin());
    settings.insert(settings.end(), name.begin(), name.end());
    out.add(dataformat::tag::kSettings, settings);
    struct Screen {
        const char* tag;
        const std::optional<PictureRef>* picture;
        const char* role;
    };
    const Screen screens[] = {
        {dataformat::tag::kTitleScreen, &m.title, "title screen"}, {dataformat::tag::kHighscoreScreen, &m.highscore, "highscore screen"}, {dataformat::tag::kEndScreen, &m.end, "end screen"}};
    const int w = m.settings.width, h = m.settings.height;
    for (const Screen& screen : screens) {
        // Absent screens are skipped. Their presence bytes in the settings record are already
        // zero.
        if (!*screen.picture) continue;
        gallery.attempt([&] {
            Size size;
            // The empty marker record comes before the image records, so a failed image still
            // leaves its marker behind.
            out.addEmpty(screen.tag);
            gallery.addImage(out, **screen.picture, &size, screen.role);
            // The game shows the top left w x h of a screen picture: anything
            // else loses part of it. Rows below, like the shipped title's
            // last 18, never show.
            gallery.require(size.width == w && size.height >= h && size.height <= h + kUnseenScreenRows,
                            (*screen.picture)->picture,
                            std::string(screen.role) + " picture is " + sizeText(size.width, size.height) +
                                ", the game shows " + sizeText(w, h) + ": it must be " + std::to_string(w) +
                                " wide and " + std::to_string(h) + " to " + std::to_string(h + kUnseenScreenRows) +
                                " high");
        });
    }
    return out.bytes();
}

Bytes backgroundFile(const GalleryManifest& m, const GalleryReader& gallery) {
    RecordWriter out;
    // Returns at once on an empty list, because the checks below read m.background[0].
    if (!gallery.require(!m.background.empty(), "manifest.json background", "needs at least one layer")) {
        return out.bytes();
    }
    // The layer count is written first, followed by the JPEG and mask records for each layer in
    // manifest order.
    out.addU32(dataformat::tag::kLayerCount, static_cast<std::uint32_t>(m.background.size()));
    int widest = 0;
    for (std::size_t i = 0; i < m.background.size(); ++i) {
        const PictureRef& layer = m.background[i];
        gallery.attempt([&] {
            Size size;
            gallery.addImage(out, layer, &size, "background layer " + std::to_string(i));
            gallery.require(size.width >= m.settings.width, layer.picture,
                            "layer is " + std::to_string(size.width) + " wide, narrower than the view (" +
                                std::to_string(m.settings.width) + ")");
            gallery.require(size.height == m.settings.height, layer.picture,
                            "layer is " + std::to_string(size.height) + " high, must be " +
                                std::to_string(m.settings.height));
            // Only layers that loaded count toward the widest width.
            widest = std::max(widest, size.width);
        });
    }
    // The parallax factors divide by how much wider than the view the widest layer is.
    gallery.require(widest > m.settings.width, "manifest.json background",
                    "the widest layer must be wider than the view, or nothing can scroll");
    // Layer 0, the farthest one, must have no mask.
    gallery.require(m.background[0].mask.empty(), m.background[0].picture,
            "the farthest layer is the sky and must be opaque (no mask)");
    return out.bytes();
}

void addAnimation(RecordWriter& out, const AnimationRef& animation, const GalleryReader& gallery,
                  const std::string& where) {
    gallery.require(!animation.frames.empty(), "manifest.json " + where, "an animation needs at least one frame");
    // The frame images are collected in a separate writer, so they can follow the count and timing
    // records.
    RecordWriter images;
    Bytes timings;
    for (std::size_t i = 0; i < animation.frames.size(); ++i) {
        const FrameRef& frame = animation.frames[i];
        const std::string at = where + " frame " + std::to_string(i);
        Size size;
        // A frame whose image fails keeps a size of 0x0. The size check then passes, and the
        // hotspot check is skipped.
        bool loaded = false;
        gallery.attempt([&] {
            gallery.addImage(images, frame.image, &size, at);
            loaded = true;
        });
        gallery.require(size.width <= kMaxFrameSide && size.height <= kMaxFrameSide, frame.image.picture,
                        "frame is " + sizeText(size.width, size.height) + ", at most 1023x1023 fits");
        gallery.require(frame.duration >= 1 && frame.duration <= 4095, "manifest.json " + at,
                        "duration must be 1..4095 milliseconds");
        // Duration goes in bits 0 to 11, hotspot y in bits 12 to 21 and hotspot x in bits 22 to
        // 31. For example, 100 ms with a hotspot of (5, 7) gives 100 + 7·4096 + 5·4194304 =
        // 21000292.
        std::uint32_t word = static_cast<std::uint32_t>(frame.duration);
        // A hotspot is packed only when both coordinates are given. Otherwise its bits stay zero.
        if (frame.hotspotX && frame.hotspotY) {
            const int hx = *frame.hotspotX, hy = *frame.hotspotY;
            // Without its picture the frame has no size to hold the hotspot.
            gallery.require(!loaded || (hx >= 0 && hy >= 0 && hx <= size.width && hy <= size.height),
                            "manifest.json " + at, "hotspot lies outside the frame");
            word |= static_cast<std::uint32_t>(hy) << 12 | static_cast<std::uint32_t>(hx) << 22;
        }
        // Every frame gets a timing word, even one whose image failed, so the word count always
        // matches the frame count.
        appendU32(timings, word);
    }
    out.addU32(dataformat::tag::kFrameCount, static_cast<std::uint32_t>(animation.frames.size()));
    out.add(dataformat::tag::kTimings, timings);
    out.addRaw(images.bytes());
}

Bytes figureFile(const GalleryManifest& m, const GalleryReader& gallery) {
    gallery.require(!m.figures.empty(), "manifest.json figures", "needs at least one figure type");
    RecordWriter out;
    out.addU32(dataformat::tag::kTypeCount, static_cast<std::uint32_t>(m.figures.size()));
    // Look ids must be non-negative and unique. Every figure must name one of them, and every look
    // must be named by at least one figure.
    std::set<int> lookIds;
    for (std::size_t i = 0; i < m.looks.size(); ++i) {
        const std::string at = "manifest.json looks[" + std::to_string(i) + "]";
        gallery.require(m.looks[i].id >= 0, at, "id must not be negative");
        gallery.require(lookIds.insert(m.looks[i].id).second, at, "id " + std::to_string(m.looks[i].id) + " is used twice");
    }
    std::set<int> typeIds;
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
        const FigureRef& f = m.figures[i];
        const std::string at = "figures[" + std::to_string(i) + "]";
        const std::string where = "manifest.json " + at;
        gallery.require(f.id >= 0, where, "id must not be negative");
        gallery.require(lookIds.count(f.id) == 1, where, "id " + std::to_string(f.id) + " has no look (unknown figure id)");
        // A set, so two figures with the same id both pass. Only looks that no figure names are
        // reported.
        typeIds.insert(f.id);
        gallery.require(f.layer >= 0 && f.layer <= 5, where, "layer must be 0..5");
        gallery.require(f.motionMode >= 0 && f.motionMode <= 3, where, "motionMode must be 0..3");
        gallery.require(f.hitPoints >= 1, where, "hitPoints must be at least 1");
        gallery.require(f.maxCount >= 0, where, "maxCount must not be negative");
        gallery.require(f.spawnChance >= 0 && f.spawnChance <= 100, where, "spawnChance must be 0..100");
        gallery.require(f.baseSpeed >= 0 && f.speedSpread >= 0 && f.ySpread >= 0, where,
                "speeds and spreads must not be negative");
        // Every figure type gets a sound record. It is empty when the manifest names no sound.
        gallery.attempt([&] { out.add(dataformat::tag::kTypeSound, f.sound.empty() ? Bytes() : gallery.sound(f.sound, at + ".sound")); });
        if (f.death) {
            Bytes ex;
            // The death look record holds the figure's index in the manifest and a 1 byte, and its
            // animation follows right after it.
            appendU32(ex, static_cast<std::uint32_t>(i));
            ex.push_back(1);
            out.add(dataformat::tag::kDeathLook, ex);
            addAnimation(out, *f.death, gallery, at + ".death");
        }
        // Eleven 32-bit fields in a fixed order, then one mirrored byte.
        Bytes params;
        for (int value : {f.id, f.baseY, f.ySpread, f.layer, f.baseSpeed, f.speedSpread, f.points, f.maxCount,
                          f.hitPoints, f.spawnChance, f.motionMode})
            appendU32(params, static_cast<std::uint32_t>(value));
        params.push_back(f.mirrored ? 1 : 0);
        out.add(dataformat::tag::kTypeParameters, params);
    }
    for (std::size_t i = 0; i < m.looks.size(); ++i)
        gallery.require(typeIds.count(m.looks[i].id) == 1, "manifest.json looks[" + std::to_string(i) + "]",
                "id " + std::to_string(m.looks[i].id) + " belongs to no figure type");
    // After all the figure types come the look count and, for each look, its animation followed by
    // its id.
    out.addU32(dataformat::tag::kLookCount, static_cast<std::uint32_t>(m.looks.size()));
    for (std::size_t i = 0; i < m.looks.size(); ++i) {
        addAnimation(out, m.looks[i].animation, gallery, "looks[" + std::to_string(i) + "]");
        out.addU32(dataformat::tag::kLookId, static_cast<std::uint32_t>(m.looks[i].id));
    }
    return out.bytes();
}

Bytes ammoFile(const GalleryManifest& m, const GalleryReader& gallery) {
    RecordWriter out;
    out.addU32(dataformat::tag::kFrameCount, 1);
    // A preview that cannot be read throws here, so packGallery's attempt records it and the
    // ammunition file is left out.
    Bytes preview = gallery.file(m.ammo.preview);
    try {
        const RgbImage image = decodeJpeg(preview);
        gallery.require(image.width == 94 && image.height == 94, m.ammo.preview,
                "ammunition preview must be 94x94, is " + sizeText(image.width, image.height));
    } catch (const PackError&) {
        throw;
    } catch (const std::exception& e) {
        throw PackError(m.ammo.preview + ": " + e.what());
    }
    out.add(dataformat::tag::kPreview, preview);
    Bytes header;
    // A 16-bit value followed by six 32-bit ones. The two 25s match the 25x25 picture checked
    // next.
    appendU16(header, 10);
    appendU32(header, 25);
    appendU32(header, 25);
    for (int i = 0; i < 4; ++i) appendU32(header, 0);
    out.add(dataformat::tag::kImageSize, header);
    gallery.addFixedImage(out, m.ammo.image, 25, 25, "ammunition picture");
    Bytes colour = gallery.file(m.ammo.colour);
    try {
        // The colour picture must be an 8-bit, three-channel 25x25 PNG. It is stored under the
        // preview mask tag.
        const DecodedPng png = decodePng(colour);
        gallery.require(png.width == 25 && png.height == 25 && png.channels == 3 && png.bitDepth == 8, m.ammo.colour,
                "must be a 25x25 8-bit RGB PNG");
    } catch (const PackError&) {
        throw;
    } catch (const std::exception& e) {
        throw PackError(m.ammo.colour + ": " + e.what());
    }
    out.add(dataformat::tag::kPreviewMask, colour);
    return out.bytes();
}

Bytes singleImage(const PictureRef& ref, int width, int height, const GalleryReader& gallery, const std::string& role) {
    RecordWriter out;
    gallery.addFixedImage(out, ref, width, height, role);
    return out.bytes();
}

}  // namespace

DataFiles packGallery(const std::string& folder) {
    GalleryReader gallery(folder);
    GalleryManifest manifest;
    // An unreadable or unparsable manifest throws before any builder runs, so it is reported
    // alone.
    const Bytes text = gallery.file("manifest.json");
    try {
        manifest = manifestFromJson(std::string(text.begin(), text.end()));
    } catch (const std::exception& e) {
        throw PackError(std::string("manifest.json: ") + e.what());
    }
    // The builders run in this order, and the returned files follow it.
    const std::pair<const char*, std::function<Bytes()>> builders[] = {
        {dataformat::kStuffFile, [&] { return stuffFile(manifest, gallery); }},
        {dataformat::kBackgroundFile, [&] { return backgroundFile(manifest, gallery); }},
        {dataformat::kFiguresFile, [&] { return figureFile(manifest, gallery); }},
        {dataformat::kCursorFile, [&] { return singleImage(manifest.cursor, 30, 30, gallery, "crosshair"); }},
        {dataformat::kBigFontFile, [&] { return singleImage(manifest.bigFont, 327, 236, gallery, "big glyph sheet"); }},
        {dataformat::kSmallFontFile, [&] { return singleImage(manifest.smallFont, 208, 130, gallery, "small glyph sheet"); }},
        {dataformat::kAmmoFile, [&] { return ammoFile(manifest, gallery); }},
    };
    DataFiles files;
    for (const auto& builder : builders) {
        // A builder that throws is recorded and its file left out. Its problems still stop the run
        // below.
        gallery.attempt([&files, &builder] { files.emplace_back(builder.first, builder.second()); });
    }
    // Throws once with every problem from every builder. Files are returned only when none was
    // found.
    if (!gallery.problems().empty()) throw PackError(gallery.problems());
    return files;
}

// Returns an empty string when the binary passes. Otherwise it returns the first failing check, in
// this order: executable magic, the archive locator for PE files, the marker for ELF files, and
// data already present.
std::string gameBinaryProblem(const std::string& gameBinary) {
    Bytes bytes;
    try {
        bytes = readFile(gameBinary);
    } catch (const std::exception&) {
        return gameBinary + ": cannot be read: " + std::strerror(errno);
    }
    const std::string bare = " (GAME must be the game binary without data, build/shooter_bare)";
    // A Linux program (ELF) or the Windows one (PE, behind its "MZ" header).
    const std::string elf = "\x7f" "ELF";
    const std::string pe = "MZ";
    const auto startsWith = [&bytes](const std::string& magic) {
        return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    if (!startsWith(elf) && !startsWith(pe)) {
        return gameBinary + ": not an executable program" + bare;
    }
    if (startsWith(pe)) {
        // Only headers the game's own locator reads lead it to the archive.
        try {
            ArchiveLocator locator;
            locator.open(gameBinary.c_str());
        } catch (const GameError&) {
            return gameBinary + ": not an executable program" + bare;
        }
    }
    // The game's window class name is in the game's code. Spelled backwards
    // here, so that this tool does not carry it and pass for the game.
    std::string mark = "ssalCWniaM";
    std::reverse(mark.begin(), mark.end());
    // The trailing zero makes the search match the marker as a whole C string, not as the start of
    // a longer one.
    mark.push_back('\0');
    // The Windows compiler builds so short a name from immediate values, so
    // only a Linux program can be told from other programs this way.
    if (startsWith(elf) && std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end()) == bytes.end()) {
        return gameBinary + ": a program, but not the game" + bare;
    }
    // Checked last, so a binary that already carries data is reported only after it has been found
    // to be the game.
    if (carriesGameData(gameBinary)) return gameBinary + ": already carries game data" + bare;
    return "";
}

// The output is the game binary's bytes with the archive appended after them.
void writePlayable(const std::string& gameBinary, const Bytes& archive, const std::string& output) {
    Bytes playable = readFile(gameBinary);
    playable.insert(playable.end(), archive.begin(), archive.end());
    // Written beside the output and renamed, so a failed run leaves no
    // half-written game; a failure names the output and the reason.
    const std::string temporary = output + ".partial";
    try {
        writeFile(temporary, playable);
    } catch (const std::exception&) {
        // errno is read before std::remove, which can overwrite it.
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        throw std::runtime_error(output + ": cannot be written: " + reason);
    }
    // Marks the file executable (0755) before the rename, so the output appears under its final
    // name already executable. Any failure removes the temporary file.
    if (chmod(temporary.c_str(), 0755) != 0 || std::rename(temporary.c_str(), output.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        throw std::runtime_error(output + ": cannot be written: " + reason);
    }
}

}  // namespace datatools
