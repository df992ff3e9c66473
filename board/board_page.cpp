/*
 * Builds the set of static files the board serves. Its own page comes from files embedded in the
 * program, and in each HTML file the @GAME_SERVED@ marker is set to yes or no. When the browser
 * game is served, the packed game's data archive is also read whole into memory. Each file carries
 * the content-security policy its answers are sent with.
 */
#include "board_page.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "archive/archive_locator.h"
#include "platform/game_error.h"

namespace board {

const char* const kPagePolicy =
    "default-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
const char* const kGamePolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";
const char* const kAnswerPolicy = "default-src 'none'; frame-ancestors 'none'";

StaticFiles boardPage(bool gameServed) {
    StaticFiles files;
    for (std::size_t i = 0; i < kPageFilesCount; ++i) {
        const EmbeddedFile& embedded = kPageFiles[i];
        StaticFile file{contentTypeOf(embedded.name),
                        std::string(reinterpret_cast<const char*>(embedded.bytes), embedded.size), kPagePolicy};
        // Only HTML files hold the marker, and only its first occurrence is replaced; an HTML file
        // without it throws std::logic_error.
        if (file.contentType.rfind("text/html", 0) == 0) {
            constexpr const char* kMarker = "@GAME_SERVED@";
            const std::size_t at = file.bytes.find(kMarker);
            if (at == std::string::npos) throw std::logic_error(std::string(embedded.name) + " has no " + kMarker);
            file.bytes.replace(at, std::char_traits<char>::length(kMarker), gameServed ? "yes" : "no");
        }
        files.add(std::string("/") + embedded.name, std::move(file));
    }
    return files;
}

bool addGameData(StaticFiles& files, const std::string& game, const std::string& path) {
    try {
        ArchiveLocator locator;
        std::FILE* file = locator.open(game.c_str());
        if (file == nullptr) return false;
        // The locator leaves the file at the archive's first byte.
        std::string bytes;
        char buffer[64 * 1024];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
        // A read error or an empty archive counts as no game data, as does a GameError thrown by
        // the locator.
        if (std::ferror(file) || bytes.empty()) return false;
        files.add(path, StaticFile{contentTypeOf(path), std::move(bytes), kGamePolicy});
        return true;
    } catch (const GameError&) {
        return false;
    }
}

}  // namespace board
