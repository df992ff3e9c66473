/*
 * Tests readCount and readTimings, which look through an open entry for a frame-count record and a
 * timings record. readCount skips other records, takes the first 32-bit word of the frame count
 * and leaves the stream before the next record. readTimings fills n words from the timings record,
 * adds up their low 12 bits into total and skips the words it did not read. Both fail on a missing
 * or too-short record and on null arguments.
 */
#include "archive/data_format.h"
#include "archive/tagged_records.h"

#include <gtest/gtest.h>

#include "archive/archive_stream.h"
#include "fakes/archive_builder.h"

using namespace fixture;

namespace {

// Each value is written as a 4-byte little-endian word.
Bytes words(std::initializer_list<std::uint32_t> values) {
    ByteWriter w;
    for (std::uint32_t v : values) {
        w.u32(v);
    }
    return w.take();
}

class TaggedRecords : public ::testing::Test {
protected:
    ArchiveStream& open(const Bytes& data) {
        fixture_ = singleEntry(dataformat::kFiguresFile, data);
        EXPECT_TRUE(fixture_->stream()->openEntry(dataformat::kFiguresFile));
        return *fixture_->stream();
    }

    // The tag of the record the stream stands before, or "--" at the end.
    std::string nextTag(ArchiveStream& stream) {
        char tag[2];
        // beginRecord consumes the header, so this can only be the last check on a stream.
        return stream.beginRecord(tag) ? std::string(tag, 2) : "--";
    }

    std::unique_ptr<ArchiveFixture> fixture_;
};

TEST_F(TaggedRecords, ReadCountSkipsOtherRecordsAndStopsBehindFc) {
    ArchiveStream& stream = open(concat({record(dataformat::tag::kPreview, Bytes(50, 1)), record(dataformat::tag::kDeathLook),
                                         record(dataformat::tag::kFrameCount, words({12, 99})), record(dataformat::tag::kImageSize)}));
    std::uint32_t count = 0;
    EXPECT_TRUE(readCount(&stream, &count));
    EXPECT_EQ(count, 12u);
    EXPECT_EQ(nextTag(stream), dataformat::tag::kImageSize);
}

TEST_F(TaggedRecords, ReadTimingsSumsTheLow12Bits) {
    // The low 12 bits are 0x64, 0x32, 100, 0xFFF, 5, 6, 7 and 8. With n = 4, only the first four
    // count toward the total.
    const Bytes ti = words({0x1064, 0xF0000032, 100, 0xFFF, 5, 6, 7, 8});
    for (std::uint32_t n : {8u, 4u}) {
        ArchiveStream& stream = open(concat({record(dataformat::tag::kFrameCount, words({8})), record(dataformat::tag::kTimings, ti), record(dataformat::tag::kLookId)}));
        std::uint32_t values[8] = {};
        std::int32_t total = -1;
        ASSERT_TRUE(readTimings(&stream, &total, values, n)) << n;
        // The value array keeps each full word, high bits included. Only the total is masked.
        EXPECT_EQ(values[1], 0xF0000032u);
        EXPECT_EQ(values[n - 1], n == 8 ? 8u : 0xFFFu);
        EXPECT_EQ(total, n == 8 ? 0x64 + 0x32 + 100 + 0xFFF + 26 : 0x64 + 0x32 + 100 + 0xFFF) << n;
        EXPECT_EQ(nextTag(stream), dataformat::tag::kLookId) << n;  // the unread words were skipped
    }
}

TEST_F(TaggedRecords, FailsWhenTheRecordIsMissingOrShort) {
    std::uint32_t count = 0;
    std::uint32_t values[4] = {};
    std::int32_t total = 0;
    ArchiveStream& noFc = open(concat({record(dataformat::tag::kTimings, words({1, 2})), record(dataformat::tag::kJpeg)}));
    EXPECT_FALSE(readCount(&noFc, &count));
    // readCount searched to the entry's end without finding a frame count, so nothing is left.
    EXPECT_EQ(nextTag(noFc), "--");

    ArchiveStream& noTi = open(concat({record(dataformat::tag::kFrameCount, words({1})), record(dataformat::tag::kJpeg)}));
    EXPECT_FALSE(readTimings(&noTi, &total, values, 4));

    ArchiveStream& shortTi = open(concat({record(dataformat::tag::kTimings, words({1, 2})), record(dataformat::tag::kJpeg)}));
    // Two words cannot fill the four that were asked for.
    EXPECT_FALSE(readTimings(&shortTi, &total, values, 4));

    // A 2-byte payload is too short for the 4-byte count.
    ArchiveStream& shortFc = open(record(dataformat::tag::kFrameCount, Bytes{1, 2}));
    EXPECT_FALSE(readCount(&shortFc, &count));

    ArchiveStream& any = open(record(dataformat::tag::kFrameCount, words({3})));
    EXPECT_FALSE(readCount(nullptr, &count));
    EXPECT_FALSE(readCount(&any, nullptr));
    EXPECT_FALSE(readTimings(&any, nullptr, values, 1));
    EXPECT_FALSE(readTimings(&any, &total, nullptr, 1));
}

}  // namespace
