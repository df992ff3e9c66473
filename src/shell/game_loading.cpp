#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "archive/archive.h"
#include "archive/data_format.h"
#include "archive/archive_locator.h"
#include "archive/archive_stream.h"
#include "image/image_records.h"
#include "platform/game_error.h"
#include "platform/problem_reports.h"
#include "shell/game.h"

namespace {

using dataformat::DataFile;
using dataformat::fileName;

// The program's file, its archive and the entry stream, open for one phase
// and released in the right order at its end, however the phase ends.
class DataSession {
public:
    ~DataSession() {
        if (stream_) archive_.release(std::move(stream_));
        locator_.close();
    }

    // Null when there is no file, no archive behind it or no readable archive.
    ArchiveStream* open(const char* path) {
        if (path == nullptr || path[0] == '\0') return nullptr;
        if (locator_.open(path) == nullptr) return nullptr;
        stream_ = archive_.openArchive(locator_.handOver());
        return stream_.get();
    }

    Archive& archive() { return archive_; }

private:
    ArchiveLocator locator_;
    Archive archive_;
    std::unique_ptr<ArchiveStream> stream_;
};

// Record tags are two letters; damaged data may hold any bytes there.
std::string printable(const std::string& tag) {
    std::string out;
    for (const char c : tag) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            out += escaped;
        }
    }
    return out;
}

// Loading stops at damaged data and the loading screen stays, as it always
// has; this line tells the maker of the gallery where to look.
void reportStop(platform::ProblemReports& problems, const char* file, const ArchiveStream* stream) {
    std::string text;
    if (stream == nullptr) {
        text = std::string("the game data has no \"") + file + "\"";
    } else if (stream->lastRecordStart() < 0) {
        text = std::string("\"") + file + "\" in the game data could not be read from its start";
    } else {
        text = std::string("\"") + file + "\" in the game data could not be read (last record begun: \"" +
               printable(stream->lastRecordTag()) + "\" at byte " + std::to_string(stream->lastRecordStart()) + ")";
    }
    problems.report(text + "; loading stops here");
}

}  // namespace

bool Game::loadSettings() {
    try {
        DataSession data;
        ArchiveStream* stream = data.open(commandLine);
        if (stream == nullptr) return false;
        if (!stream->openEntry(fileName(DataFile::Stuff))) return false;
        screen.loadSoundsAndSettings(stream, sound_);
        stream->closeEntry();
    } catch (const GameError&) {
        return false;
    }
    state = GameState::Loading;
    return true;
}

void Game::progressStep(std::int64_t done, std::int64_t total) {
    // Sizes come from the data: form the percentage in 64 bits.
    screen.loadPercent = total > 0 ? static_cast<std::int32_t>(done * 100 / total) : 0;
    frame();
}

bool Game::loadAssets() {
    // The file being read and its stream, for the report when a loader throws.
    const char* current = fileName(DataFile::Stuff);
    const ArchiveStream* reading = nullptr;
    DataSession data;
    try {
        ArchiveStream* stream = data.open(commandLine);
        if (stream == nullptr) return false;
        platform::VideoDevice* device = display.directDraw();

        std::int64_t sizes[dataformat::kDataFileCount] = {};
        std::int64_t total = 0;
        for (std::size_t i = 0; i < dataformat::kDataFileCount; ++i) {
            sizes[i] = data.archive().entrySize(dataformat::kDataFileNames[i]);
            total += sizes[i];
        }

        if (!stream->openEntry(fileName(DataFile::Stuff))) {
            reportStop(*services_.problems, fileName(DataFile::Stuff), nullptr);
            return false;
        }
        reading = stream;
        screen.loadTitleImage(stream, device);
        const std::int64_t stuff = sizes[dataformat::fileIndex(DataFile::Stuff)];
        std::int64_t done = stuff / 3;
        progressStep(done, total);
        screen.loadScreenImages(stream, device);
        done = stuff / 3 + (2 * stuff) / 3;
        progressStep(done, total);

        // One data file: open it, hand it to its loader, count it as done.
        auto loadFile = [&](DataFile file, auto&& loader) {
            const char* name = fileName(file);
            current = name;
            reading = nullptr;
            if (!stream->openEntry(name)) {
                reportStop(*services_.problems, name, nullptr);
                return false;
            }
            reading = stream;
            if (!loader()) {
                reportStop(*services_.problems, name, stream);
                return false;
            }
            stream->closeEntry();
            done += sizes[dataformat::fileIndex(file)];
            progressStep(done, total);
            return true;
        };
        const auto ignored = [](bool) { return true; };
        if (!loadFile(DataFile::Background, [&] { return ignored(background.load(stream, device)); }) ||
            !loadFile(DataFile::Figures, [&] { return world.load(stream, device, sound_); }) ||
            !loadFile(DataFile::Cursor, [&] { return ignored(readImage(stream, &screen.pictures.cursor, device)); }) ||
            !loadFile(DataFile::BigFont, [&] { return ignored(screen.loadBigFont(stream, device)); }) ||
            !loadFile(DataFile::SmallFont, [&] { return ignored(screen.loadSmallFont(stream, device)); }) ||
            !loadFile(DataFile::Ammo, [&] { return ignored(screen.loadAmmoIcon(stream, device)); })) {
            return false;
        }

        screen.sounds.music.playLooped();
        screen.loadPercent = 100;
        frame();
    } catch (const GameError&) {
        reportStop(*services_.problems, current, reading);
        return false;
    }
    state = GameState::Title;
    return true;
}
