/*
 * Tests the archive reader against ZIPs built in memory by the fixture helpers. An Archive takes
 * ownership of a file handle and hands out an ArchiveStream, which opens one entry at a time by
 * name, reads little-endian numbers and raw bytes, and walks records made of a two-byte tag, a
 * four-byte length and a payload. The parameterized suite puts the same ZIP behind four
 * executables. Other tests count how often a cookie-backed file is closed. The damage tests
 * corrupt deflate data, checksums and size fields and check that reads fail or stay bounded.
 */
#include "archive/archive.h"

#include <gtest/gtest.h>

#include <numeric>

#include <zlib.h>

#include "archive/archive_locator.h"
#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "fakes/archive_builder.h"
#include "cookie_file.h"

using namespace fixture;

namespace {

// Gives a non-constant byte pattern, so a read from the wrong offset shows up. The i / 256 term
// shifts each 256-byte block, so the pattern does not repeat: byte 0 is 0, but byte 256 is (1792 +
// 1) mod 256 = 1.
Bytes counting(std::size_t n) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The cast keeps the low eight bits of the sum.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    return bytes;
}

// "muni.nl" is deflated, "back.nb" stored; both hold a few records.
std::vector<ZipEntry> sampleEntries() {
    // Each record is a 6-byte header plus its payload. So back.nb holds 6 + 4 + 6 = 16 bytes,
    // which OpensEntriesWithoutRegardToCase checks.
    return {
        {dataformat::kAmmoFile, concat({record(dataformat::tag::kFrameCount, u32le(1)), record(dataformat::tag::kPreview, counting(1000)), record(dataformat::tag::kImageSize),
                            record(dataformat::tag::kJpeg, counting(3000))})},
        {dataformat::kBackgroundFile, concat({record(dataformat::tag::kLayerCount, u32le(5)), record(dataformat::tag::kMask)}), false},
    };
}

Bytes peExecutable() {
    return makePe(PeImage());
}

// The same archive behind a crafted PE, a crafted ELF, this very test binary
// and the game's own bare binary: the ZIP's offsets count from its own start
// in every case, as the packer writes them.
class AppendedArchive : public ::testing::TestWithParam<int> {
protected:
    // Kinds 2 and 3 read real files. Kind 3 comes back empty when the game binary is not built,
    // and SetUp then skips.
    static Bytes executable(int kind) {
        switch (kind) {
        case 0: return peExecutable();
        case 1: return smallElf();
        case 2: return readFile("/proc/self/exe");
        default: return readFile(SHOOTER_BINARY_DIR "/shooter_bare");
        }
    }

    void SetUp() override {
        const Bytes image = executable(GetParam());
        // GTEST_SKIP returns from SetUp, so no fixture is built and the test body does not run.
        if (image.empty()) {
            GTEST_SKIP() << "the game binary is not built";
        }
        fixture_ = std::make_unique<ArchiveFixture>(sampleEntries(), image);
        ASSERT_NE(fixture_->stream(), nullptr);
        // The stream is owned by fixture_. stream_ only borrows it for the test's lifetime.
        stream_ = fixture_->stream();
    }

    std::unique_ptr<ArchiveFixture> fixture_;
    ArchiveStream* stream_ = nullptr;
};

TEST_P(AppendedArchive, OpensEntriesWithoutRegardToCase) {
    Archive& archive = fixture_->archive();
    // The lookup ignores case, and entrySize answers without opening the entry.
    EXPECT_EQ(archive.entrySize("MUNI.NL"), static_cast<std::int32_t>(sampleEntries()[0].data.size()));
    EXPECT_EQ(archive.entrySize("Back.Nb"), 16);
    // An entry that is not in the archive reports size 0 rather than failing.
    EXPECT_EQ(archive.entrySize(dataformat::kCursorFile), 0);
    EXPECT_FALSE(archive.entryOpen());

    ASSERT_TRUE(stream_->openEntry("Muni.nl"));
    char tag[2];
    ASSERT_TRUE(stream_->beginRecord(tag));
    EXPECT_TRUE(tagEquals(tag, dataformat::tag::kFrameCount));
    std::uint32_t count = 0;
    ASSERT_TRUE(stream_->readU32(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(stream_->endRecord());
    // 10 is the 6-byte header plus the 4-byte count. endRecord has nothing left to skip, so the
    // position stays there.
    EXPECT_EQ(stream_->tell(), 10);
}

TEST_P(AppendedArchive, MissingEntryLeavesNoEntryOpen) {
    // A failed openEntry also closes the entry that was open before it. After that, reads fail and
    // tell and currentEntrySize report 0.
    ASSERT_TRUE(stream_->openEntry(dataformat::kBackgroundFile));
    EXPECT_FALSE(stream_->openEntry("front.nb"));
    EXPECT_FALSE(fixture_->archive().entryOpen());
    std::uint8_t byte;
    EXPECT_FALSE(stream_->readU8(&byte));
    EXPECT_EQ(stream_->tell(), 0);
    EXPECT_EQ(fixture_->archive().currentEntrySize(), 0);
    EXPECT_FALSE(stream_->openEntry(nullptr));
}

// The names are indexed by the parameter, so they must stay in the same order as the Values on the
// INSTANTIATE line.
std::string executableName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"CraftedPe", "CraftedElf", "ThisTestBinary", "GameBinary"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Executables, AppendedArchive, ::testing::Values(0, 1, 2, 3), executableName);

TEST(Archive, ClosesItsHandleExactlyOnce) {
    CookieFile notAZip(counting(5000));
    {
        Archive archive;
        // openArchive owns the handle even when the data is not a ZIP, so it closes the handle
        // once on failure.
        EXPECT_EQ(archive.openArchive(FileHandle(notAZip.open())), nullptr);
        EXPECT_EQ(notAZip.closeCount(), 1);
        // An empty handle yields no stream and has nothing to close.
        EXPECT_EQ(archive.openArchive(FileHandle()), nullptr);
    }
    // The Archive's destructor must not close the handle a second time.
    EXPECT_EQ(notAZip.closeCount(), 1);

    // The ZIP sits behind a PE image, as in the appended-archive cases.
    CookieFile zip(concat({peExecutable(), makeZip(sampleEntries())}));
    {
        Archive archive;
        auto stream = archive.openArchive(FileHandle(zip.open()));
        ASSERT_NE(stream, nullptr);
        EXPECT_TRUE(stream->openEntry(dataformat::kBackgroundFile));
        // release takes the stream back and closes the file. The archive is then closed, so
        // openEntry on it fails.
        archive.release(std::move(stream));
        EXPECT_EQ(zip.closeCount(), 1);
        EXPECT_FALSE(archive.isOpen());
        EXPECT_FALSE(archive.openEntry(dataformat::kBackgroundFile));
    }
    EXPECT_EQ(zip.closeCount(), 1);

    // Opening a second archive closes the first one's handle.
    CookieFile first(makeZip(sampleEntries()));
    CookieFile second(makeZip(sampleEntries()));
    Archive archive;
    auto one = archive.openArchive(FileHandle(first.open()));
    // The second open closes the first file's handle but keeps the second one until close().
    auto two = archive.openArchive(FileHandle(second.open()));
    EXPECT_EQ(first.closeCount(), 1);
    EXPECT_EQ(second.closeCount(), 0);
    archive.close();
    EXPECT_EQ(second.closeCount(), 1);
}

class StreamTest : public ::testing::Test {
protected:
    // Assigning fixture_ destroys any earlier fixture and stream. Each call therefore starts a
    // fresh entry, positioned at 0.
    void open(const Bytes& data) {
        fixture_ = singleEntry("data.x", data);
        ASSERT_NE(fixture_->stream(), nullptr);
        stream_ = fixture_->stream();
        ASSERT_TRUE(stream_->openEntry("data.x"));
    }

    std::unique_ptr<ArchiveFixture> fixture_;
    ArchiveStream* stream_ = nullptr;
    // A tag is two characters with no terminator.
    char tag_[2] = {0, 0};
};

TEST_F(StreamTest, ReadsLittleEndianNumbers) {
    // The entry is 7 bytes: 1 + 2 + 4, written little-endian.
    open(ByteWriter().u8(0xAB).u16(0x1234).u32(0xDEADBEEF).take());
    std::uint8_t a = 0;
    std::uint16_t b = 0;
    std::uint32_t c = 0;
    EXPECT_TRUE(stream_->readU8(&a));
    EXPECT_TRUE(stream_->readU16(&b));
    EXPECT_TRUE(stream_->readU32(&c));
    EXPECT_EQ(a, 0xAB);
    EXPECT_EQ(b, 0x1234);
    EXPECT_EQ(c, 0xDEADBEEFu);
    // The entry is used up, so a further read fails. A null destination fails too.
    EXPECT_FALSE(stream_->readU8(&a));
    EXPECT_FALSE(stream_->readU8(nullptr));
}

TEST_F(StreamTest, ReadExactAndSkipToMoveOnlyForward) {
    const Bytes data = counting(10000);
    open(data);
    std::uint8_t buffer[16];
    // A zero-length read and a null buffer are both rejected.
    EXPECT_FALSE(stream_->readExact(buffer, 0));
    EXPECT_FALSE(stream_->readExact(nullptr, 4));
    ASSERT_TRUE(stream_->skipTo(9000));
    EXPECT_EQ(stream_->tell(), 9000);
    // skipTo takes an absolute offset. A target behind the position succeeds without moving.
    EXPECT_TRUE(stream_->skipTo(100));
    EXPECT_EQ(stream_->tell(), 9000);
    ASSERT_TRUE(stream_->readExact(buffer, 16));
    EXPECT_EQ(buffer[0], data[9000]);
    EXPECT_EQ(buffer[15], data[9015]);
    // A target past the end fails but still leaves the position at the end, 10000.
    EXPECT_FALSE(stream_->skipTo(20000));
    EXPECT_EQ(stream_->tell(), 10000);
    // A short read consumes what was left.
    open(data);
    ASSERT_TRUE(stream_->skipTo(9990));
    std::uint8_t rest[16];
    // Only 10 bytes remain, so the 16-byte read fails, yet it still consumes those 10.
    EXPECT_FALSE(stream_->readExact(rest, 16));
    EXPECT_EQ(stream_->tell(), 10000);
}

TEST_F(StreamTest, RecordWalkAndEndOfEntry) {
    // The entry is (6 + 5) + 6 + (6 + 3) = 26 bytes.
    open(concat({record(dataformat::tag::kSettings, counting(5)), record(dataformat::tag::kTitleScreen), record(dataformat::tag::kMask, counting(3))}));
    ASSERT_TRUE(stream_->beginRecord(tag_));
    EXPECT_TRUE(stream_->tagIs(dataformat::tag::kSettings));
    // Inside a record that has a payload, size() reports the record's length.
    EXPECT_EQ(stream_->recordLength(), 5);
    EXPECT_EQ(stream_->size(), 5);
    EXPECT_TRUE(stream_->endRecord());  // skips the unread payload
    // recordLength is -1 whenever no record is open, and endRecord then fails.
    EXPECT_EQ(stream_->recordLength(), -1);
    EXPECT_FALSE(stream_->endRecord());

    ASSERT_TRUE(stream_->beginRecord(tag_));
    EXPECT_TRUE(tagEquals(tag_, dataformat::tag::kTitleScreen));
    EXPECT_EQ(stream_->size(), 26);  // empty record: the entry's size
    const std::int32_t before = stream_->tell();
    EXPECT_TRUE(stream_->endRecord());
    // A zero-length record ends where it began.
    EXPECT_EQ(stream_->tell(), before);

    ASSERT_TRUE(stream_->beginRecord(tag_));
    std::uint8_t payload[3];
    ASSERT_TRUE(stream_->readExact(payload, 3));
    // At the end of the entry a new record cannot begin, and the current one
    // stays as it was.
    EXPECT_FALSE(stream_->beginRecord(tag_));
    EXPECT_TRUE(tagEquals(tag_, dataformat::tag::kMask));
    EXPECT_TRUE(stream_->tagIs(dataformat::tag::kMask));
    EXPECT_EQ(stream_->recordLength(), 3);
    EXPECT_TRUE(stream_->endRecord());
    // After the last record, the stream is at the entry's end, so nothing more can begin and no
    // record is open.
    EXPECT_FALSE(stream_->beginRecord(tag_));
    EXPECT_FALSE(stream_->inRecord());
    EXPECT_EQ(stream_->recordLength(), -1);
    EXPECT_FALSE(stream_->beginRecord(nullptr));
}

TEST_F(StreamTest, ReadUpToStopsAtTheRecordEnd) {
    open(concat({record(dataformat::tag::kJpeg, counting(1024)), record(dataformat::tag::kMask, counting(10))}));
    std::uint8_t buffer[4096];
    // readUpTo only reads inside a record, so it gives 0 before the first beginRecord.
    EXPECT_EQ(stream_->readUpTo(buffer, 4096), 0);  // no record yet
    ASSERT_TRUE(stream_->beginRecord(tag_));
    ASSERT_TRUE(stream_->readExact(buffer, 24));
    // readUpTo is capped at what is left of the record: 1024 - 24 = 1000. The next record's bytes
    // are never touched.
    EXPECT_EQ(stream_->readUpTo(buffer, 4096), 1000);
    EXPECT_EQ(buffer[999], counting(1024)[1023]);
    EXPECT_EQ(stream_->readUpTo(buffer, 4096), 0);
    EXPECT_TRUE(stream_->endRecord());
    ASSERT_TRUE(stream_->beginRecord(tag_));
    EXPECT_TRUE(tagEquals(tag_, dataformat::tag::kMask));
    // The 10-byte record is read as 4, then the remaining 6.
    EXPECT_EQ(stream_->readUpTo(buffer, 4), 4);
    EXPECT_EQ(stream_->readUpTo(buffer, 4096), 6);
}

TEST_F(StreamTest, RecordLongerThanTheEntryFailsCleanly) {
    // Each length exceeds the 16 bytes after the header. 0x80000000 and above would be negative as
    // a 32-bit signed int, and 17 is one byte too many.
    const std::uint32_t lengths[] = {0xFFFFFFF0u, 0x80000000u, 0xFFFFFFFFu, 17};
    for (std::uint32_t length : lengths) {
        open(ByteWriter().recordHeader(dataformat::tag::kTypeSound, length).bytes(counting(10)).record(dataformat::tag::kMask).take());
        ASSERT_TRUE(stream_->beginRecord(tag_)) << length;
        // recordLength must stay a positive count here, never a wrapped negative value.
        EXPECT_GT(stream_->recordLength(), 10) << length;
        // The size offered for buffers is what the entry really holds.
        EXPECT_EQ(stream_->size(), 16) << length;
        // The block read runs into the end of the entry and fails whole.
        std::uint8_t buffer[64];
        EXPECT_EQ(stream_->readUpTo(buffer, 64), 0) << length;
        // 22 is the entry's whole length: the 6-byte header, 10 bytes and the mask record.
        EXPECT_EQ(stream_->tell(), 22) << length;
        // The record cannot be completed, so ending it fails, and no later record is found.
        EXPECT_FALSE(stream_->endRecord()) << length;
        EXPECT_FALSE(stream_->beginRecord(tag_)) << length;
    }
}

TEST_F(StreamTest, TruncatedRecordHeaderLeavesTheStateAlone) {
    // After the 10-byte frame-count record, only 4 bytes follow, short of a 6-byte header.
    open(ByteWriter().record(dataformat::tag::kFrameCount, u32le(7)).u8('J').u8('P').u16(3).take());
    ASSERT_TRUE(stream_->beginRecord(tag_));
    EXPECT_TRUE(stream_->endRecord());
    // The truncated header is rejected, and no half-read record is left open.
    EXPECT_FALSE(stream_->beginRecord(tag_));
    EXPECT_FALSE(stream_->inRecord());
    EXPECT_EQ(stream_->recordLength(), -1);
}

// Copies `to` over each place where `from` occurs, continuing from one past the start of each
// match. The bytes keep their length.
Bytes replaceAll(Bytes bytes, const Bytes& from, const Bytes& to) {
    for (auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end()); at != bytes.end();
         at = std::search(at + 1, bytes.end(), from.begin(), from.end())) {
        std::copy(to.begin(), to.end(), at);
    }
    return bytes;
}

std::uint32_t crcOf(const Bytes& data) {
    // zlib's crc32 with a start value of 0 gives the CRC-32 that ZIP headers store.
    return static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
}

TEST(ArchiveDamage, DamagedDeflateFailsTheRead) {
    const Bytes data(20000, 'a');
    Bytes zip = makeZip({{"data.x", data}});
    // The compressed bytes sit behind the 30-byte local header and the name.
    const std::size_t start = 30 + 6;
    for (std::size_t i = start; i < start + 16; ++i) {
        zip[i] = 0xFF;
    }
    CookieFile file(zip);
    Archive archive;
    auto stream = archive.openArchive(FileHandle(file.open()));
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->openEntry("data.x"));
    // The size comes from the entry's header, so it is known before any of the damaged data is
    // inflated.
    EXPECT_EQ(stream->size(), 20000);
    std::uint8_t buffer[256];
    // Inflating the overwritten bytes fails, and the read reports it instead of returning garbage.
    EXPECT_FALSE(stream->readExact(buffer, sizeof buffer));
    stream->closeEntry();
    EXPECT_FALSE(archive.entryOpen());
}

TEST(ArchiveDamage, ChecksumMismatchOnAFullyReadEntryIsIgnored) {
    const Bytes data = counting(300);
    // Flipping the low bit changes every copy of the stored checksum that replaceAll finds.
    const Bytes zip = replaceAll(makeZip({{"data.x", data}, {"next.x", counting(4)}}), u32le(crcOf(data)),
                                 u32le(crcOf(data) ^ 1));
    CookieFile file(zip);
    Archive archive;
    auto stream = archive.openArchive(FileHandle(file.open()));
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->openEntry("data.x"));
    std::uint8_t buffer[300];
    // The whole entry reads back even though its checksum no longer matches.
    ASSERT_TRUE(stream->readExact(buffer, 300));
    stream->closeEntry();
    EXPECT_FALSE(archive.entryOpen());
    // The mismatch does not spoil the archive: the next entry still opens and reads.
    ASSERT_TRUE(stream->openEntry("next.x"));
    EXPECT_TRUE(stream->readExact(buffer, 4));
}

TEST(ArchiveDamage, ClaimedEntrySizeIsHeldToWhatTheFileCanHold) {
    const Bytes data(1000, 'a');
    const std::vector<std::pair<bool, std::int32_t>> cases = {{true, 0x7FFFFFF0}, {false, 0x7FFFFFF0}};
    for (const auto& [deflate, claim] : cases) {
        // Every stored 1000, in whichever size fields hold it, becomes a claim of nearly 2 GiB.
        const Bytes zip = replaceAll(makeZip({{"data.x", data, deflate}}), u32le(1000), u32le(claim));
        CookieFile file(zip);
        Archive archive;
        auto stream = archive.openArchive(FileHandle(file.open()));
        ASSERT_NE(stream, nullptr);
        ASSERT_TRUE(stream->openEntry("data.x"));
        // The reported size is bounded by the file's length: stored data cannot exceed its bytes
        // (under 2000 here), and deflated data is limited to 1032 times the file's size plus 1024.
        EXPECT_LT(stream->size(), deflate ? 1032 * static_cast<std::int32_t>(zip.size()) + 1024 : 2000);
        EXPECT_GE(stream->size(), deflate ? 1000 : 0);
        if (deflate) {
            std::uint8_t buffer[1000];
            // Bounding the size must not cut off the real 1000 bytes of deflated data.
            EXPECT_TRUE(stream->readExact(buffer, 1000));
        }
    }
}

}  // namespace
