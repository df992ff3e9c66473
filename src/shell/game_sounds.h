#pragma once

#include "sound/sound_channel.h"
#include "sound/sound_stream.h"

// The gun's three sounds and the music, all read from "stuff.x".
struct GameSounds {
    // The effect a sound record's tag fills; null for any other tag.
    SoundChannel* channelFor(const char* tag);
    // Gives up all four sounds; the music stops.
    void unload();

    SoundChannel missSound;    // a shot that hits nothing
    SoundChannel emptySound;   // a click on an empty magazine
    SoundChannel reloadSound;  // the magazine is refilled
    SoundStream music;         // streamed and repeated
};
