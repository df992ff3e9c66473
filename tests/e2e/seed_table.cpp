// Writes a highscore table into a user root as the game itself would:
//   seed_table ROOT NAME "row name:score"...
// End-to-end runs use it where the round cannot score (no figures to hit).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "highscore/highscore_table.h"
#include "platform/posix/file_key_value_store.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: seed_table ROOT NAME [\"row name:score\"...]\n");
        return 2;
    }
    platform::FileKeyValueStore store(platform::StoreRoots{"", argv[1]});
    HighscoreTable table;
    table.setStore(&store);
    std::string text;
    for (int i = 3; i < argc; ++i) {
        const char* colon = std::strrchr(argv[i], ':');
        if (colon == nullptr) return 2;
        text += std::string(static_cast<const char*>(argv[i]), colon) + ", " + std::to_string(std::atoi(colon + 1)) + "\n";
    }
    table.parse(text);
    return table.save(argv[2]) ? 0 : 1;
}
