/*
 * Reads up to kHeadBytes of a record and, when they begin with the Ogg capture pattern, hands them
 * and the stream to OggVorbisSound, which reads the rest.
 */
#include "sound/sound_source_factory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "archive/archive_stream.h"
#include "sound/ogg_vorbis_sound.h"

std::unique_ptr<SoundSource> SoundSourceFactory::createSource(ArchiveStream& stream) const {
    const std::int32_t n = std::min(kHeadBytes, stream.size());
    // Fewer than 5 bytes cannot hold what is compared below; a 300-byte record is read whole into
    // head.
    if (n < 5) return nullptr;
    std::uint8_t head[kHeadBytes];
    if (!stream.readExact(head, static_cast<std::uint32_t>(n))) return nullptr;
    if (std::memcmp(head, "OggS", 5) != 0) return nullptr;  // with the zero stream structure version
    return std::make_unique<OggVorbisSound>(head, n, stream);
}
