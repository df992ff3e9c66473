/*
 * Loads an animation from archive records: a frame count, a timing record, and one image per
 * frame. It answers which frame shows at a given time, where a frame is drawn and which of its
 * pixels are opaque. Frames are centred on the given point, so draw, opaqueAt and hotspot all
 * subtract half the frame size. Mirrored copies live in a second list that buildMirrored fills
 * from the plain frames. draw takes its placement from the plain frame but its picture from that
 * list, so mirrored drawing needs buildMirrored first.
 */
#include "world/sprite_animation.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "image/image_records.h"
#include "archive/tagged_records.h"
#include "platform/game_error.h"

namespace {

// Bytes per timing word, used to check that the record can hold n words.
constexpr std::uint32_t kWordSize = 4;

// The "TI" record after the frame count. A record too short for n words is
// damaged: reading on would take the next records' bytes as timings, so it
// fails instead. The words are collected as they are read, so a count the
// data cannot back never reserves memory.
std::vector<std::uint32_t> readTimingWords(ArchiveStream& stream, std::uint32_t n) {
    char tag[2];
    for (;;) {
        // Records before the timing record are skipped whole; running out of records first is a
        // failure.
        if (!stream.beginRecord(tag)) throw GameError();
        if (tagEquals(tag, dataformat::tag::kTimings)) break;
        if (!stream.endRecord()) throw GameError();
    }
    const auto length = static_cast<std::uint32_t>(std::max(0, stream.recordLength()));
    const auto room = static_cast<std::uint32_t>(std::max(0, stream.size()));
    // Besides the record's length, the bytes left in the stream must also hold n words; a negative
    // size counts as 0.
    if (n > length / kWordSize || n > room / kWordSize) throw GameError();
    std::vector<std::uint32_t> words;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t word = 0;
        if (!stream.readU32(&word)) throw GameError();
        words.push_back(word);
    }
    if (!stream.endRecord()) throw GameError();
    return words;
}

}  // namespace

bool SpriteAnimation::load(ArchiveStream* stream, platform::VideoDevice* device) {
    if (!stream || !device) return false;
    // Cleared before reading, and nothing throws once frames are being added, so a failed load
    // leaves an empty animation.
    clear();
    try {
        std::uint32_t n = 0;
        if (!readCount(stream, &n) || n < 1) throw GameError();
        const std::vector<std::uint32_t> timings = readTimingWords(*stream, n);

        std::int64_t total = 0;
        for (const std::uint32_t timing : timings) {
            auto frame = std::make_unique<AnimationFrame>();
            frame->timing = timing;
            // An image that cannot be read ends the list early, and the load still succeeds with
            // the frames read so far.
            if (!readImage(stream, &frame->surface, device)) break;
            frame->applyDefaultHotspot();
            total += frame->duration();
            frames_.push_back(std::move(frame));
        }
        // The total is summed in 64 bits and held to INT32_MAX, so many long frames cannot
        // overflow it.
        totalDuration_ = static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
        frameCount_ = static_cast<std::int32_t>(frames_.size());
        return true;
    } catch (const GameError&) {
        return false;
    }
}

void SpriteAnimation::clear() {
    frames_.clear();
    mirroredFrames_.clear();
    totalDuration_ = 0;
    frameCount_ = 0;
    mirroredBuilt_ = false;
}

std::int32_t SpriteAnimation::frameAt(std::int32_t t) const {
    if (totalDuration_ <= 0) return 0;
    // Frames are found by their running end, and a time exactly on an end belongs to the earlier
    // frame. With durations 100 and 100, time 100 gives frame 0 and 150 gives frame 1. A negative
    // t gives a negative remainder and so frame 0.
    const std::int32_t r = t % totalDuration_;
    std::int64_t shownUntil = 0;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        shownUntil += frames_[i]->duration();
        if (r <= shownUntil) return static_cast<std::int32_t>(i);
    }
    // A remainder past all the frames' summed durations falls to the last frame.
    return frameCount_ - 1;
}

const AnimationFrame* SpriteAnimation::pick(const Frames& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

bool SpriteAnimation::draw(platform::VideoSurface* target, const platform::Rect* rect, std::int32_t x,
                           std::int32_t y, std::int32_t index, bool mirrored) const {
    if (!target || !rect) return false;
    const AnimationFrame* plain = pick(frames_, index);
    // An index without a frame draws nothing but is not a failure; a missing mirrored frame is a
    // failure.
    if (!plain) return true;
    const AnimationFrame* shown = mirrored ? pick(mirroredFrames_, index) : plain;
    if (!shown) return false;
    // Centred on x, y using the plain frame's size.
    const std::int32_t left = x - plain->surface.width() / 2;
    const std::int32_t top = y - plain->surface.height() / 2;
    // A tile the target refuses only leaves a gap in one frame's picture.
    shown->surface.draw(target, rect, static_cast<float>(left), static_cast<float>(top), true, 100.0f);
    return true;
}

bool SpriteAnimation::opaqueAt(std::int32_t x, std::int32_t y, std::int32_t index, std::int32_t px,
                               std::int32_t py, bool mirrored) const {
    const AnimationFrame* f = pick(mirrored ? mirroredFrames_ : frames_, index);
    if (!f) return false;
    // The point px, py becomes frame coordinates with the frame centred on x, y. For example,
    // width 40, x 100 and px 110 give column 20 - 100 + 110 = 30.
    return f->surface.isOpaqueAt(f->surface.width() / 2 - x + px, f->surface.height() / 2 - y + py);
}

void SpriteAnimation::hotspot(std::int32_t x, std::int32_t y, std::int32_t index, bool mirrored,
                              std::int32_t& outX, std::int32_t& outY) const {
    const AnimationFrame* f = pick(mirrored ? mirroredFrames_ : frames_, index);
    // Without a frame, outX and outY keep their old values.
    if (!f) return;
    outX = f->hotspotX() - f->surface.width() / 2 + x;
    outY = f->hotspotY() - f->surface.height() / 2 + y;
}

void SpriteAnimation::buildMirrored(platform::VideoDevice* device) {
    mirroredFrames_.clear();
    for (const auto& frame : frames_) {
        // The first frame that cannot be mirrored stops the build, leaving the frames mirrored so
        // far.
        if (!mirrorFrame(*frame, device)) return;
    }
}

bool SpriteAnimation::mirrorFrame(AnimationFrame& source, platform::VideoDevice* device) {
    const std::int32_t w = source.surface.width();
    const std::int32_t h = source.surface.height();
    auto copy = std::make_unique<AnimationFrame>();
    copy->timing = source.timing;
    // The copy is created at the source's size and locked before the source is locked.
    if (!copy->surface.create(w, h, device) || !copy->surface.lock()) return false;
    if (!source.surface.lock()) {
        // The copy is unlocked again when the source cannot be locked.
        copy->surface.unlock();
        return false;
    }
    // Rows are reversed here rather than by the surface, whose mirrored read
    // turns each tile round on its own and so garbles pictures wider than a tile.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
    std::vector<std::uint8_t> row(rowBytes);
    std::vector<std::uint8_t> flipped(rowBytes);
    bool copied = true;
    for (std::int32_t y = 0; y < h && copied; ++y) {
        copied = source.surface.readRow(row.data(), y, false);
        for (std::size_t k = 0; copied && k < rowBytes; k += 3) {
            // Three bytes per pixel, placed in reverse pixel order. For example, width 3 gives a
            // 9-byte row, and bytes 0..2 go to 6..8.
            std::copy_n(row.data() + k, 3, flipped.data() + rowBytes - 3 - k);
        }
        copied = copied && copy->surface.writeRow(flipped.data(), y, false);
    }
    // Both surfaces are unlocked whether or not copying worked, and a failed unlock fails the
    // frame too.
    const bool sourceUnlocked = source.surface.unlock();
    const bool copyUnlocked = copy->surface.unlock();
    if (!copied || !sourceUnlocked || !copyUnlocked) return false;
    // The hotspot is mirrored across the width: width 40 and hotspot x 10 give 30.
    copy->setHotspotX(w - source.hotspotX());
    mirroredFrames_.push_back(std::move(copy));
    mirroredBuilt_ = true;
    return true;
}
