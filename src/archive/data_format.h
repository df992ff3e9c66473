#pragma once

#include <array>
#include <cstddef>

// The game's data as the archive holds it: seven data files, each a sequence
// of tagged records (two ASCII letters, a u32 length, the payload). Every
// reader, the startup check, the packer and its checker, the fuzz targets and
// the tests name files and tags from here.
namespace dataformat {

// The data files in the order the second loading phase reads them; the
// first also holds the sounds and settings of the first phase.
enum class DataFile : std::size_t { Stuff, Background, Figures, Cursor, BigFont, SmallFont, Ammo };
constexpr std::size_t kDataFileCount = 7;

// Entry names; the archive finds them without regard to letter case.
constexpr const char kStuffFile[] = "stuff.x";        // sounds, settings, screen pictures
constexpr const char kBackgroundFile[] = "back.nb";   // the landscape layers
constexpr const char kFiguresFile[] = "figur.xx";     // figure types and their looks
constexpr const char kCursorFile[] = "cur.nl";        // the crosshair
constexpr const char kBigFontFile[] = "font.nl";      // clock, score, popups
constexpr const char kSmallFontFile[] = "fonts.nl";   // labels and texts
constexpr const char kAmmoFile[] = "muni.nl";         // the cartridge
constexpr std::array<const char*, kDataFileCount> kDataFileNames = {
    kStuffFile, kBackgroundFile, kFiguresFile, kCursorFile, kBigFontFile, kSmallFontFile, kAmmoFile};

constexpr const char* fileName(DataFile file) { return kDataFileNames[static_cast<std::size_t>(file)]; }
constexpr std::size_t fileIndex(DataFile file) { return static_cast<std::size_t>(file); }

namespace tag {
// Image records: an optional size header, the JPEG picture, its PNG mask
// (empty when the picture has none).
constexpr const char kImageSize[] = "MP";
constexpr const char kJpeg[] = "JP";
constexpr const char kMask[] = "PG";
// In muni.nl beside the ammunition picture; nothing reads them.
constexpr const char kPreview[] = "TN";
constexpr const char kPreviewMask[] = "OR";
// Animations: frame count, then one timing word per frame.
constexpr const char kFrameCount[] = "FC";
constexpr const char kTimings[] = "TI";
// back.nb: the layer count, which the loader skips.
constexpr const char kLayerCount[] = "PI";
// figur.xx: type count, a type's death look, its parameters, the count of
// looks and each look's id; a type's sound.
constexpr const char kTypeCount[] = "F1";
constexpr const char kDeathLook[] = "EX";
constexpr const char kTypeParameters[] = "F3";
constexpr const char kLookCount[] = "F4";
constexpr const char kLookId[] = "F6";
constexpr const char kTypeSound[] = "SD";
// stuff.x: the miss, empty, reload sounds and the music; the settings; the
// markers before the title, highscore and end screen pictures.
constexpr const char kMissSound[] = "S1";
constexpr const char kEmptySound[] = "S2";
constexpr const char kReloadSound[] = "S3";
constexpr const char kMusic[] = "S4";
constexpr const char kSettings[] = "SS";
constexpr const char kTitleScreen[] = "ST";
constexpr const char kHighscoreScreen[] = "SH";
constexpr const char kEndScreen[] = "SE";
}  // namespace tag

}  // namespace dataformat
