#include "shell/game_settings.h"

#include <cstring>

#include "archive/archive_stream.h"

namespace {

// A picture larger than this is no screen the game can show; such settings
// would only make the window and its buffers as large as the data says.
constexpr std::int32_t kLargestPicture = 4096;

bool readI32(ArchiveStream& stream, std::int32_t& field) {
    std::uint32_t v = 0;
    if (!stream.readU32(&v)) return false;
    field = static_cast<std::int32_t>(v);
    return true;
}

bool readFlag(ArchiveStream& stream, bool& field) {
    std::uint8_t v = 0;
    if (!stream.readU8(&v)) return false;
    field = v != 0;
    return true;
}

}  // namespace

void GameSettings::resetToDefaults() {
    width = 640;
    height = 480;
    magazineSize = 10;
    roundMinutes = 2;
    roundSeconds = 30;
    hasTitleImage = false;
    hasHighscoreImage = false;
    hasEndImage = false;
}

bool GameSettings::read(ArchiveStream& stream) {
    const bool complete = readI32(stream, width) && readI32(stream, height) && readI32(stream, roundMinutes) &&
                          readI32(stream, roundSeconds) && readI32(stream, magazineSize) &&
                          readFlag(stream, hasTitleImage) && readFlag(stream, hasHighscoreImage) &&
                          readFlag(stream, hasEndImage);
    // Only a refused size goes back to its default, also when the record
    // ends early; the rest of the record is read as usual.
    if (width < 1 || height < 1 || width > kLargestPicture || height > kLargestPicture) {
        width = 640;
        height = 480;
    }
    if (!complete) return false;
    readFlag(stream, startFullscreen);
    std::memset(highscoreName, 0, sizeof highscoreName);
    stream.readExact(highscoreName, kNameBytes);
    return true;
}
