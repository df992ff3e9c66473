// Feeds bytes as the payload of a sound record through the source factory
// and decodes it the two ways the game does: whole, as an effect, and a
// second at a time round and round, as the music. Nothing here may crash,
// hang or take memory by the size a record claims.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "fakes/archive_builder.h"
#include "sound/sound_source_factory.h"

namespace {

constexpr std::uint32_t kRing = 16384;  // smaller than the game's, so more inputs run

void decodeAsEffect(SoundSource& source) {
    platform::AudioFormat format;
    source.copyFormat(&format);
    (void)source.lengthMs();
    const std::int32_t bytes = source.decodedBytes();
    if (bytes <= 0) return;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(bytes));
    (void)source.read(out.data(), bytes);
}

void decodeAsMusic(SoundSource& source) {
    std::vector<std::uint8_t> ring(kRing);
    for (int pass = 0; pass < 6; ++pass) {
        source.prefetch(kRing, true);
        source.readAvailable(ring.data(), static_cast<std::int32_t>(kRing / 2));
    }
    source.rewind(0);
    source.prefetch(kRing, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fixture::Bytes record = fixture::record(dataformat::tag::kMissSound, fixture::Bytes(data, data + size));
    fixture::ArchiveFixture archive({{dataformat::kStuffFile, record, false}});
    ArchiveStream* stream = archive.stream();
    if (stream == nullptr) return 0;
    const SoundSourceFactory factory;
    for (int use = 0; use < 2; ++use) {
        char tag[2];
        if (!stream->openEntry(dataformat::kStuffFile) || !stream->beginRecord(tag)) return 0;
        auto source = factory.createSource(*stream);
        if (source) use == 0 ? decodeAsEffect(*source) : decodeAsMusic(*source);
        stream->closeEntry();
    }
    return 0;
}
