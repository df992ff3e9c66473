#pragma once

#include <memory>

#include "sound/sound_source.h"

class ArchiveStream;

// Decides which format a sound record has. Ogg Vorbis is the only one known.
class SoundSourceFactory {
public:
    static constexpr std::int32_t kHeadBytes = 1024;

    // A source for the record at which stream stands, reading the whole
    // record; null when it is not an Ogg stream or cannot be read.
    std::unique_ptr<SoundSource> createSource(ArchiveStream& stream) const;
};
