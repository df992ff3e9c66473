/*
 * Reads one figure type block from the archive into the FigureType's fields. The records must come
 * in a fixed order: an optional sound, then an optional death record with the type's own
 * animation, then the parameters, which every block needs. Any GameError raised inside the block
 * makes load return false. Fields read before the failure keep their values.
 */
#include "world/figure_type.h"

#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "platform/game_error.h"
#include "world/record_fields.h"

namespace {

// One int32 death animation index plus one flag byte: 4 + 1 = 5 bytes.
constexpr std::int32_t kDeathRecordSize = 5;
// Eleven int32 parameters plus the mirrored byte: 11 * 4 + 1 = 45 bytes.
constexpr std::int32_t kParameterRecordSize = 45;

}  // namespace

FigureType::FigureType(std::uint32_t now) : lastSpawnTick(now) {}

bool FigureType::load(ArchiveStream* stream, platform::VideoDevice* device, const SoundDevice* soundDevice) {
    if (!stream) return false;
    using namespace recordfields;
    try {
        char tag[2];
        begin(*stream, tag);
        // Each optional record is checked only once, against the current tag, so a sound placed
        // after the death record is not recognised.
        if (tagEquals(tag, dataformat::tag::kTypeSound)) {
            // Effects are short: decoded whole, never streamed.
            if (stream->recordLength() > 0 && !sound.load(stream, false, soundDevice)) throw GameError();
            end(*stream);
            begin(*stream, tag);
        }
        if (tagEquals(tag, dataformat::tag::kDeathLook)) {
            requirePayload(*stream, kDeathRecordSize);
            deathAnimationIndex = readI32(*stream);
            hasOwnAnimation = readByte(*stream) != 0;
            end(*stream);
            // The own animation follows the closed death record directly, before the next tag is
            // read.
            if (hasOwnAnimation && !ownAnimation.load(stream, device)) throw GameError();
            begin(*stream, tag);
        }
        // Whatever tag is left at this point must be the parameters, or the block fails.
        if (!tagEquals(tag, dataformat::tag::kTypeParameters)) throw GameError();
        requirePayload(*stream, kParameterRecordSize);
        id = readI32(*stream);
        baseY = readI32(*stream);
        ySpread = readI32(*stream);
        layer = readI32(*stream);
        baseSpeed = readI32(*stream);
        speedSpread = readI32(*stream);
        points = readI32(*stream);
        maxCount = readI32(*stream);
        hitPoints = readI32(*stream);
        spawnChance = readI32(*stream);
        motionMode = readI32(*stream);
        mirrored = readByte(*stream) != 0;
        end(*stream);
        return true;
    } catch (const GameError&) {
        return false;
    }
}
