/*
 * Loaders over an open entry of the data: each reads records until the one it wants has been
 * taken, returning false as soon as a record cannot be begun or ended. The title and screen images
 * come from the same entry as the sounds and settings, so each loader starts where the last one
 * stopped. makeGreyTitle builds a grey copy of the title picture row by row.
 */
#include <cstdint>
#include <vector>

#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "image/image_records.h"
#include "platform/game_error.h"
#include "shell/game_screen.h"

// Sound channels, music and settings are taken by tag in any order; the loop returns after the
// settings record, leaving the records after it for the image loaders.
bool GameScreen::loadSoundsAndSettings(ArchiveStream* stream, const SoundDevice* sound) {
    if (stream == nullptr) return false;
    char tag[2];
    for (;;) {
        if (!stream->beginRecord(tag)) return false;
        const bool settingsRecord = tagEquals(tag, dataformat::tag::kSettings);
        if (SoundChannel* channel = sounds.channelFor(tag)) {
            if (!channel->load(stream, false, sound)) return false;
        } else if (tagEquals(tag, dataformat::tag::kMusic)) {
            sounds.music.open(stream, sound);
        } else if (settingsRecord) {
            if (!settings.read(*stream)) return false;
            // The table can be loaded only once the settings give its name.
            highscores.load(settings.highscoreName);
        }
        if (!stream->endRecord()) return false;
        if (settingsRecord) return true;
    }
}

bool GameScreen::loadTitleImage(ArchiveStream* stream, platform::VideoDevice* device) {
    if (stream == nullptr || device == nullptr) return false;
    // With no title picture announced nothing is read and the stream stays where it is.
    if (!settings.hasTitleImage) return true;
    char tag[2];
    for (;;) {
        if (!stream->beginRecord(tag)) return false;
        bool found = false;
        if (tagEquals(tag, dataformat::tag::kTitleScreen)) {
            if (!stream->endRecord()) return false;
            readImagePair(stream, &pictures.titleImage, device);
            makeGreyTitle(device);
            found = true;
        }
        if (!stream->endRecord()) return false;
        if (found) return true;
    }
}

void GameScreen::makeGreyTitle(platform::VideoDevice* device) {
    Surface& titleImage = pictures.titleImage;
    Surface& titleGrey = pictures.titleGrey;
    // A failed create throws GameError, which loadAssets catches and reports.
    if (!titleGrey.create(titleImage.width(), titleImage.height(), device)) throw GameError();
    // Three bytes per pixel: a width of 640 gives a row of 1920 bytes.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(titleImage.width()) * 3);
    // Both surfaces stay locked across all rows and are unlocked together after the last.
    titleImage.lock();
    titleGrey.lock();
    for (std::int32_t y = 0; y < titleImage.height(); ++y) {
        titleImage.readRow(row.data(), y, false);
        for (std::size_t i = 0; i + 2 < row.size(); i += 3) {
            // The weights add up to 1.0, so the result stays within 0 to 255; bytes 100, 200, 50
            // give 11 + 118 + 15 = 144.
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
    // Neither picture announced: nothing is read.
    if (!settings.hasHighscoreImage && !settings.hasEndImage) return true;
    bool seenHighscore = false;
    bool seenEnd = false;
    char tag[2];
    for (;;) {
        if (!stream->beginRecord(tag)) return false;
        if (tagEquals(tag, dataformat::tag::kEndScreen) || tagEquals(tag, dataformat::tag::kHighscoreScreen)) {
            const bool end = tagEquals(tag, dataformat::tag::kEndScreen);
            if (!stream->endRecord()) return false;
            readImagePair(stream, end ? &pictures.endImage : &highscores.image, device);
            (end ? seenEnd : seenHighscore) = true;
        }
        if (!stream->endRecord()) return false;
        // Returns once the pictures seen match those the settings announce; with only a highscore
        // picture announced it returns after that record.
        if (seenHighscore == settings.hasHighscoreImage && seenEnd == settings.hasEndImage) return true;
    }
}

bool GameScreen::loadBigFont(ArchiveStream* stream, platform::VideoDevice* device) {
    if (stream == nullptr || device == nullptr) return false;
    if (!readImage(stream, &pictures.bigFont.sheet(), device)) return false;
    // The font's metrics are fixed here and not read from the data.
    pictures.bigFont.setMetrics(2, 2, 23, 37, 2, 2, 18, 10);
    return true;
}

bool GameScreen::loadSmallFont(ArchiveStream* stream, platform::VideoDevice* device) {
    if (stream == nullptr || device == nullptr) return false;
    if (!readImage(stream, &pictures.smallFont.sheet(), device)) return false;
    pictures.smallFont.setMetrics(0, 0, 16, 26, 0, 0, 12, 5);
    return true;
}

bool GameScreen::loadAmmoIcon(ArchiveStream* stream, platform::VideoDevice* device) {
    if (stream == nullptr || device == nullptr) return false;
    // The result is readImage's.
    return readImage(stream, &pictures.ammoIcon, device);
}
