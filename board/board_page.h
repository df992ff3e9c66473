#pragma once

#include <cstddef>
#include <string>

#include "static_files.h"

namespace board {

// A file the board carries in its own program (cmake/embed_files.cmake).
struct EmbeddedFile {
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
};

// The board's own page (board/page/), built into the program.
extern const EmbeddedFile kPageFiles[];
extern const std::size_t kPageFilesCount;

// What answers may do in a browser: the page runs its own script and reads
// the board; the game runs its module too; an answer of the API is data only.
// None may be framed by another page.
extern const char* const kPagePolicy;
extern const char* const kGamePolicy;
extern const char* const kAnswerPolicy;

// The board's page as "/", "/board.js" and "/board.css"; gameServed says
// whether the browser game is served under "/play/", so that the page offers
// to watch a round there.
StaticFiles boardPage(bool gameServed);

// The data archive behind the packed game at path, served as the browser
// game's data (path as the game's page asks for it): the page then replays
// every listed round with the data the board verified it with. False when
// the game carries no archive.
bool addGameData(StaticFiles& files, const std::string& game, const std::string& path);

}  // namespace board
