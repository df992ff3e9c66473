/*
 * Reads an entry's animation records through an ArchiveStream: readCount takes the first word of
 * the next FC record, and readTimings takes n words of the next TI record. Both skip records of
 * other tags on the way. Every failure is thrown as GameError inside and reported to the caller as
 * false.
 */
#include "archive/tagged_records.h"

#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "platform/game_error.h"

namespace {

// Walks records until one tagged name is current; the end of the data
// before that is a failure.
void findRecord(ArchiveStream& stream, const char* name) {
    char tag[2];
    while (true) {
        if (!stream.beginRecord(tag)) {
            throw GameError();
        }
        // The matching record stays current, so the caller reads its payload from the start.
        if (tagEquals(tag, name)) {
            return;
        }
        if (!stream.endRecord()) {
            throw GameError();
        }
    }
}

void readWord(ArchiveStream& stream, std::uint32_t* out) {
    if (!stream.readU32(out)) {
        throw GameError();
    }
}

void endFound(ArchiveStream& stream) {
    if (!stream.endRecord()) {
        throw GameError();
    }
}

}  // namespace

bool readCount(ArchiveStream* stream, std::uint32_t* out) {
    try {
        if (stream == nullptr || out == nullptr) {
            throw GameError();
        }
        findRecord(*stream, dataformat::tag::kFrameCount);
        readWord(*stream, out);
        // Skips any words after the first, leaving the stream at the next record.
        endFound(*stream);
        return true;
    } catch (const GameError&) {
        return false;
    }
}

bool readTimings(ArchiveStream* stream, std::int32_t* total, std::uint32_t* values, std::uint32_t n) {
    try {
        if (stream == nullptr || total == nullptr || values == nullptr) {
            throw GameError();
        }
        findRecord(*stream, dataformat::tag::kTimings);
        // Summed unsigned: a long record of large words wraps rather than
        // overflowing.
        std::uint32_t sum = 0;
        *total = 0;
        // Only the low 12 bits of each word count, so words 0x1064 and 0x2032 give 100 + 50 = 150.
        // The total is stored after every word, so after a failed read it holds the partial sum.
        for (std::uint32_t i = 0; i < n; ++i) {
            readWord(*stream, &values[i]);
            sum += values[i] & 0xFFF;
            *total = static_cast<std::int32_t>(sum);
        }
        endFound(*stream);
        return true;
    } catch (const GameError&) {
        return false;
    }
}
