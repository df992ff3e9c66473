/*
 * Reads one image's records from an archive stream into a surface: an optional size record, a JPEG
 * picture and a mask, with other tags skipped. readImage remembers the size the surface should
 * have and ends each record itself, while readImagePair reads only picture and mask and leaves its
 * last record open. Each failing step throws GameError, and the reader turns it into false.
 */
#include "image/image_records.h"

#include <cstdint>

#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "display/surface.h"
#include "image/jpeg_decoder.h"
#include "image/mask_decoder.h"
#include "image/picture_limits.h"
#include "platform/game_error.h"

namespace {

constexpr std::uint16_t kSizeHeaderVersion = 10;

void readMask(ArchiveStream& stream, Surface& surface) {
    // An empty mask record decodes nothing and still counts as the mask.
    if (stream.recordLength() > 0 && !decodeMask(&stream, &surface)) throw GameError();
}

void readPicture(ArchiveStream& stream, Surface& surface, platform::VideoDevice* device) {
    if (!decodeJpeg(&stream, &surface, device)) throw GameError();
}

}  // namespace

bool readImage(ArchiveStream* stream, Surface* surface, platform::VideoDevice* device) {
    if (!stream || !surface || !device) return false;
    try {
        // These start at 0 by 0, so without a size record the first picture is compared against an
        // empty surface.
        std::int32_t w = 0;
        std::int32_t h = 0;
        bool sawMP = false;
        bool sawJP = false;
        bool sawPG = false;
        for (;;) {
            char tag[2];
            if (!stream->beginRecord(tag)) {
                // The end of the data closes the image only after a size record and a picture,
                // even if no mask came.
                if (sawMP && sawJP) return true;
                throw GameError();
            }
            if (tagEquals(tag, dataformat::tag::kMask)) {
                readMask(*stream, *surface);
                sawPG = true;
            } else if (tagEquals(tag, dataformat::tag::kJpeg)) {
                // Example: a size record of 640 by 480 on an empty surface makes it 640 by 480;
                // the decoder then sizes it from the picture, and those sizes are kept below.
                if (surface->width() != w || surface->height() != h) {
                    if (!surface->create(w, h, device)) throw GameError();
                }
                readPicture(*stream, *surface, device);
                w = surface->width();
                h = surface->height();
                sawJP = true;
            } else if (tagEquals(tag, dataformat::tag::kImageSize)) {
                std::uint16_t version = 0;
                std::uint32_t width = 0;
                std::uint32_t height = 0;
                if (!stream->readU16(&version) || version != kSizeHeaderVersion) throw GameError();
                if (!stream->readU32(&width) || !stream->readU32(&height)) throw GameError();
                // The surface is made at this size before the picture says its own.
                if (width > kMaxPictureSide || height > kMaxPictureSide) throw GameError();
                w = static_cast<std::int32_t>(width);
                h = static_cast<std::int32_t>(height);
                sawMP = true;
            }
            if (!stream->endRecord()) throw GameError();
            // Checked after endRecord, so the stream stays behind the closing record; picture and
            // mask may come in either order.
            if (sawJP && sawPG) return true;
        }
    } catch (const GameError&) {
        return false;
    }
}

bool readImagePair(ArchiveStream* stream, Surface* surface, platform::VideoDevice* device) {
    if (!stream || !surface || !device) return false;
    try {
        bool sawJP = false;
        bool sawPG = false;
        for (;;) {
            char tag[2];
            if (!stream->beginRecord(tag)) throw GameError();
            if (tagEquals(tag, dataformat::tag::kMask)) {
                readMask(*stream, *surface);
                sawPG = true;
            } else if (tagEquals(tag, dataformat::tag::kJpeg)) {
                readPicture(*stream, *surface, device);
                sawJP = true;
            }
            // Returns before endRecord, so the last of the two records stays current.
            if (sawJP && sawPG) return true;
            if (!stream->endRecord()) throw GameError();
        }
    } catch (const GameError&) {
        return false;
    }
}
