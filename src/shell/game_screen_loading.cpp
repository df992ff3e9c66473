#include <cstring>
#include <vector>

#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "image/image_records.h"
#include "platform/game_error.h"
#include "shell/game_screen.h"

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

bool GameScreen::loadSoundsAndSettings(ArchiveStream* stream, const SoundDevice* sound) {
    if (stream == nullptr) return false;
    char tag[2];
    for (;;) {
        if (!stream->beginRecord(tag)) return false;
        const bool settings = tagEquals(tag, dataformat::tag::kSettings);
        if (tagEquals(tag, dataformat::tag::kMissSound) || tagEquals(tag, dataformat::tag::kEmptySound) || tagEquals(tag, dataformat::tag::kReloadSound)) {
            SoundChannel& channel = tagEquals(tag, dataformat::tag::kMissSound)    ? missSound
                                    : tagEquals(tag, dataformat::tag::kEmptySound) ? emptySound
                                                                                   : reloadSound;
            if (!channel.load(stream, false, sound)) return false;
        } else if (tagEquals(tag, dataformat::tag::kMusic)) {
            music.open(stream, sound);
        } else if (settings) {
            const bool complete = readI32(*stream, width) && readI32(*stream, height) &&
                                  readI32(*stream, roundMinutes) && readI32(*stream, roundSeconds) &&
                                  readI32(*stream, magazineSize) && readFlag(*stream, hasTitleImage) &&
                                  readFlag(*stream, hasHighscoreImage) && readFlag(*stream, hasEndImage);
            // Only a refused size goes back to its default, also when the
            // record ends early; the rest of the record is read as usual.
            if (width < 1 || height < 1 || width > kLargestPicture || height > kLargestPicture) {
                width = 640;
                height = 480;
            }
            if (!complete) return false;
            readFlag(*stream, startFullscreen);
            std::memset(highscoreName, 0, sizeof highscoreName);
            stream->readExact(highscoreName, kNameBytes);
            highscores.load(highscoreName);
        }
        if (!stream->endRecord()) return false;
        if (settings) return true;
    }
}

bool GameScreen::loadTitleImage(ArchiveStream* stream, platform::VideoDevice* device) {
    if (stream == nullptr || device == nullptr) return false;
    if (!hasTitleImage) return true;
    char tag[2];
    for (;;) {
        if (!stream->beginRecord(tag)) return false;
        bool found = false;
        if (tagEquals(tag, dataformat::tag::kTitleScreen)) {
            if (!stream->endRecord()) return false;
            readImagePair(stream, &titleImage, device);
            makeGreyTitle(device);
            found = true;
        }
        if (!stream->endRecord()) return false;
        if (found) return true;
    }
}

void GameScreen::makeGreyTitle(platform::VideoDevice* device) {
    if (!titleGrey.create(titleImage.width(), titleImage.height(), device)) throw GameError();
    std::vector<std::uint8_t> row(static_cast<std::size_t>(titleImage.width()) * 3);
    titleImage.lock();
    titleGrey.lock();
    for (std::int32_t y = 0; y < titleImage.height(); ++y) {
        titleImage.readRow(row.data(), y, false);
        for (std::size_t i = 0; i + 2 < row.size(); i += 3) {
            const double grey = 0.11 * row[i] + 0.59 * row[i + 1] + 0.30 * row[i + 2];
            const auto g = static_cast<std::uint8_t>(grey);
            row[i] = row[i + 1] = row[i + 2] = g;
        }
        titleGrey.writeRow(row.data(), y, false);
    }
    titleImage.unlock();
    titleGrey.unlock();
}

bool GameScreen::loadScreenImages(ArchiveStream* stream, platform::VideoDevice* device) {
    if (stream == nullptr || device == nullptr) return false;
    if (!hasHighscoreImage && !hasEndImage) return true;
    bool seenHighscore = false;
    bool seenEnd = false;
    char tag[2];
    for (;;) {
        if (!stream->beginRecord(tag)) return false;
        if (tagEquals(tag, dataformat::tag::kEndScreen) || tagEquals(tag, dataformat::tag::kHighscoreScreen)) {
            const bool end = tagEquals(tag, dataformat::tag::kEndScreen);
            if (!stream->endRecord()) return false;
            readImagePair(stream, end ? &endImage : &highscores.image, device);
            (end ? seenEnd : seenHighscore) = true;
        }
        if (!stream->endRecord()) return false;
        if (seenHighscore == hasHighscoreImage && seenEnd == hasEndImage) return true;
    }
}

bool GameScreen::loadBigFont(ArchiveStream* stream, platform::VideoDevice* device) {
    if (stream == nullptr || device == nullptr) return false;
    if (!readImage(stream, &bigFont.sheet(), device)) return false;
    bigFont.setMetrics(2, 2, 23, 37, 2, 2, 18, 10);
    return true;
}

bool GameScreen::loadSmallFont(ArchiveStream* stream, platform::VideoDevice* device) {
    if (stream == nullptr || device == nullptr) return false;
    if (!readImage(stream, &smallFont.sheet(), device)) return false;
    smallFont.setMetrics(0, 0, 16, 26, 0, 0, 12, 5);
    return true;
}

bool GameScreen::loadAmmoIcon(ArchiveStream* stream, platform::VideoDevice* device) {
    if (stream == nullptr || device == nullptr) return false;
    return readImage(stream, &ammoIcon, device);
}
