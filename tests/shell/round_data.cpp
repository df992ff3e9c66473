/*
 * Builds the byte images of a round's landscape and figure files as tagged records, using the
 * fixture helpers record, concat and ByteWriter. landscape() and figureTypes() hold the specs in
 * function-local statics. landscapeFile and figureFile turn those specs into bytes, and roundFiles
 * lays both files over the small game's files. The position of each layer and each type in its
 * vector becomes its index in the file.
 */
#include "round_data.h"

#include "archive/data_format.h"
#include "fakes/archive_builder.h"

namespace rounddata {

using fixture::ByteWriter;
using fixture::concat;
using fixture::record;
using fixture::u32le;

namespace {

// Returns one JPEG record of a single colour at every pixel, followed by a mask record that is
// given no payload.
Bytes solidPicture(std::int32_t w, std::int32_t h, fixture::Rgb colour) {
    return concat({record(dataformat::tag::kJpeg, fixture::encodeJpeg(w, h, [colour](std::int32_t, std::int32_t) { return colour; })),
                   record(dataformat::tag::kMask)});
}

// Writes a frame-count record, then a timings record holding one u32 of ms for each frame, then
// frames solid square pictures. For example, animation(2, 300, 16, c) gives count 2, timings 300
// and 300, and two 16 by 16 pictures.
Bytes animation(std::int32_t frames, std::uint32_t ms, std::int32_t size, fixture::Rgb colour) {
    ByteWriter timings;
    for (std::int32_t i = 0; i < frames; ++i) timings.u32(ms);
    Bytes out = concat({record(dataformat::tag::kFrameCount, u32le(static_cast<std::uint32_t>(frames))), record(dataformat::tag::kTimings, timings.take())});
    // The pictures follow the timings, in frame order.
    for (std::int32_t i = 0; i < frames; ++i) out = concat({out, solidPicture(size, size, colour)});
    return out;
}

}  // namespace

// Writes the layer count, then one JPEG record and one mask record per layer, in vector order.
// Every layer is 480 rows high.
Bytes landscapeFile(const std::vector<LayerSpec>& layers) {
    Bytes out = record(dataformat::tag::kLayerCount, u32le(static_cast<std::uint32_t>(layers.size())));
    for (const LayerSpec& l : layers) {
        const fixture::Rgb c = l.colour;
        const std::int32_t from = l.opaqueFromY;
        const Bytes jpeg = fixture::encodeJpeg(l.width, 480, [c](std::int32_t, std::int32_t) { return c; });
        // An opaqueFromY of 0 or less gets a mask record with an empty payload. Otherwise the
        // predicate marks the rows above opaqueFromY: for 430 it marks rows 0 to 429 and leaves
        // rows 430 to 479 unmarked.
        const Bytes mask =
            from <= 0 ? Bytes{}
                      : fixture::encodeMask(l.width, 480, [from](std::int32_t, std::int32_t y) { return y < from; });
        out = concat({out, record(dataformat::tag::kJpeg, jpeg), record(dataformat::tag::kMask, mask)});
    }
    return out;
}

// Each type becomes, in order, an optional death look, then a parameter record keyed by its index.
// The look count follows, then one two-frame, 150 ms, kLookSize look per type, each followed by
// its id record.
Bytes figureFile(const std::vector<FigureSpec>& types) {
    Bytes out = record(dataformat::tag::kTypeCount, u32le(static_cast<std::uint32_t>(types.size())));
    for (std::size_t i = 0; i < types.size(); ++i) {
        const FigureSpec& t = types[i];
        if (t.dies) {
            ByteWriter death;
            // The death record's payload is the type index as a u32, followed by the byte 1. The
            // burst after it has two frames of 300 ms, 16 by 16, in kBurstColour.
            death.u32(static_cast<std::uint32_t>(i)).u8(1);
            out = concat({out, record(dataformat::tag::kDeathLook, death.take()), animation(2, 300, 16, kBurstColour)});
        }
        ByteWriter p;
        p.u32(static_cast<std::uint32_t>(i));
        // The ten values go out in exactly this order as u32s. A negative value keeps its
        // two's-complement bits, so points -100 is written as 0xFFFFFF9C.
        for (std::int32_t v : {t.baseY, t.ySpread, t.layer, t.baseSpeed, t.speedSpread, t.points, t.maxCount,
                               t.hitPoints, t.spawnChance, t.motionMode}) {
            p.u32(static_cast<std::uint32_t>(v));
        }
        p.u8(0);
        out = concat({out, record(dataformat::tag::kTypeParameters, p.take())});
    }
    // The look count equals the type count, and look i gets id i, so each type has exactly one
    // look.
    out = concat({out, record(dataformat::tag::kLookCount, u32le(static_cast<std::uint32_t>(types.size())))});
    for (std::size_t i = 0; i < types.size(); ++i) {
        out = concat({out, animation(2, 150, kLookSize, kLookColour), record(dataformat::tag::kLookId, u32le(static_cast<std::uint32_t>(i)))});
    }
    return out;
}

// Five layers, with widths growing toward the front. The widest, 2500, minus a 640-wide view gives
// the scroll range 0 to 1860. A smaller opaqueFromY makes a nearer layer cover more of the
// picture.
const std::vector<LayerSpec>& landscape() {
    static const std::vector<LayerSpec> layers = {
        {1200, {20, 20, 200}, 0},     // sky, opaque everywhere
        {1600, {20, 150, 20}, 430},   // each nearer layer rises higher
        {2000, {20, 150, 150}, 380},
        {2300, {120, 20, 150}, 330},
        {2500, {90, 90, 20}, 280},
    };
    return layers;
}

const std::vector<FigureSpec>& figureTypes() {
    // The figure layers are 1, 3, 5 and 2. Only the types at index 0 and 2 die with a burst. Index
    // 1 takes two hits, and index 3 scores -100.
    static const std::vector<FigureSpec> types = {
        // baseY ySpread layer speed spread points max hits chance mode dies
        {200, 40, 1, 120, 40, 100, 10, 1, 50, 0, true},
        {150, 40, 3, 90, 20, 250, 10, 2, 40, 3, false},
        {330, 20, 5, 200, 60, 50, 10, 1, 30, 1, true},
        {350, 0, 2, 60, 0, -100, 10, 1, 40, 0, false},  // walks behind the near scenery
    };
    return types;
}

// Starts from the small game's files for s, then inserts or replaces the background and figures
// entries. Every other file stays as gameFiles produced it.
std::map<std::string, Bytes> roundFiles(const gamedata::Settings& s) {
    std::map<std::string, Bytes> files = gamedata::gameFiles(s);
    files[dataformat::kBackgroundFile] = landscapeFile(landscape());
    files[dataformat::kFiguresFile] = figureFile(figureTypes());
    return files;
}

}  // namespace rounddata
