/*
 * Maps a sound record's tag to the effect channel it loads into, with null for any other tag, and
 * unloads all three effects and the music together.
 */
#include "shell/game_sounds.h"

#include "archive/archive_stream.h"
#include "archive/data_format.h"

SoundChannel* GameSounds::channelFor(const char* tag) {
    if (tagEquals(tag, dataformat::tag::kMissSound)) return &missSound;
    if (tagEquals(tag, dataformat::tag::kEmptySound)) return &emptySound;
    if (tagEquals(tag, dataformat::tag::kReloadSound)) return &reloadSound;
    return nullptr;
}

void GameSounds::unload() {
    missSound.unload();
    emptySound.unload();
    reloadSound.unload();
    music.unload();
}
