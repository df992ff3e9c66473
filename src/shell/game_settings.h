#pragma once

#include <cstdint>

class ArchiveStream;

// The settings record of "stuff.x": the picture size, the round's length,
// the magazine, which screen pictures the data holds, the start mode and the
// name the highscore table is stored under. Until it is read, the defaults.
struct GameSettings {
    static constexpr std::int32_t kNameBytes = 31;

    // Back to the defaults, except the start mode and the table's name.
    void resetToDefaults();
    // Reads the record's payload from the stream's current record. False when
    // one of the sizes, the round's length, the magazine or the three picture
    // flags cannot be read; the fields read before keep their new values.
    bool read(ArchiveStream& stream);

    std::int32_t magazineSize = 10;
    std::int32_t roundMinutes = 2;
    std::int32_t roundSeconds = 30;
    std::int32_t width = 640;
    std::int32_t height = 480;
    bool hasTitleImage = false;
    bool hasHighscoreImage = false;
    bool hasEndImage = false;
    bool startFullscreen = false;
    char highscoreName[kNameBytes + 1] = {};  // one more byte, so a full name stays terminated
};
