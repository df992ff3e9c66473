/*
 * Tests `readImage` and `readImagePair`, which read a picture record and its mask record from one
 * archive entry through an `ArchiveStream`. `readImage` skips records it has no use for, takes an
 * optional image-size record, decodes the `kJpeg` record and applies a `kMask` record that follows
 * it. The tests check which record sequences succeed, and where the stream stops afterwards.
 * `readImagePair` instead expects the picture and mask records next, and leaves the mask record
 * open for the caller to close.
 */
#include "archive/data_format.h"
#include "image/image_records.h"

#include <gtest/gtest.h>

#include "image_fixture.h"
#include "platform/sdl/sdl_video_offscreen_device.h"

namespace {

using fixture::Bytes;
using fixture::concat;
using fixture::record;
using imagetest::Entry;

// The payload is a `u16` version, then width and height, then four fixed `u32` fields that no test
// varies.
Bytes sizeHeader(std::uint16_t version, std::uint32_t w, std::uint32_t h) {
    fixture::ByteWriter payload;
    payload.u16(version).u32(w).u32(h).u32(254).u32(254).u32(254).u32(46);
    return record(dataformat::tag::kImageSize, payload.take());
}

class ImageRecords : public ::testing::Test {
protected:
    std::unique_ptr<platform::VideoDevice> device_ = platform::createOffscreenDevice(platform::kFormat565);
    const Bytes jp_ = record(dataformat::tag::kJpeg, imagetest::crossPicture());
    const Bytes pg_ = record(dataformat::tag::kMask, imagetest::crossMask());
};

// All three layouts must give the 30x30 cross, transparent at the corner (0,0) and opaque at the
// centre (15,15).
TEST_F(ImageRecords, ReadsWithAndWithoutSizeHeader) {
    const Bytes png = imagetest::crossMask();
    // Shipped masks carry a second IEND chunk behind the first.
    const Bytes doubleEnd = concat({png, Bytes(png.end() - 12, png.end())});
    struct Case {
        const char* what;
        Bytes data;
    };
    const Case cases[] = {
        {"plain", concat({jp_, pg_})},
        {"second IEND", concat({jp_, record(dataformat::tag::kMask, doubleEnd)})},
        {"size header among others",
         concat({record(dataformat::tag::kFrameCount, fixture::u32le(1)), record(dataformat::tag::kPreview, Bytes(40, 1)), sizeHeader(10, 30, 30), jp_, pg_,
                 record(dataformat::tag::kPreviewMask, Bytes(9, 2))})},
    };
    for (const Case& c : cases) {
        Entry entry(c.data);
        Surface s;
        ASSERT_TRUE(readImage(entry.stream(), &s, device_.get())) << c.what;
        EXPECT_EQ(s.width(), 30);
        EXPECT_FALSE(s.isOpaqueAt(0, 0)) << c.what;
        EXPECT_TRUE(s.isOpaqueAt(15, 15)) << c.what;
        char tag[2];
        // After reading, a further record remains only in the size-header case, where the
        // preview-mask record follows the mask.
        const bool more = entry.stream()->beginRecord(tag);
        EXPECT_EQ(more, std::string(c.what) == "size header among others") << c.what;
    }
}

// At the end of the data, a size record plus a picture without a mask succeeds, but a picture
// alone fails. The other cases also fail: a size record of version 9, a size payload of three
// bytes, a width of 100000, and an empty entry. None of them may leave a tile locked.
TEST_F(ImageRecords, EndOfDataDecidesBySizeHeaderAndPicture) {
    struct Case {
        const char* what;
        Bytes data;
        bool ok;
    };
    const Case cases[] = {
        {"MP and JP only", concat({sizeHeader(10, 30, 30), jp_}), true},
        {"JP only", jp_, false},
        {"MP version 9", concat({sizeHeader(9, 30, 30), jp_, pg_}), false},
        {"MP too short", concat({record(dataformat::tag::kImageSize, Bytes{10, 0, 30}), jp_, pg_}), false},
        {"MP absurd size", concat({sizeHeader(10, 100000, 30), jp_, pg_}), false},
        {"nothing", Bytes{}, false},
    };
    for (const Case& c : cases) {
        Entry entry(c.data);
        Surface s;
        EXPECT_EQ(readImage(entry.stream(), &s, device_.get()), c.ok) << c.what;
        EXPECT_TRUE(imagetest::noTileLocked(s));
    }
}

// A mask that comes before the picture is not applied, so the corner stays opaque. Reading stops
// right after the picture, so the second mask is still unread.
TEST_F(ImageRecords, MaskBeforePictureLeavesItUnmasked) {
    Entry entry(concat({pg_, jp_, pg_}));
    Surface s;
    ASSERT_TRUE(readImage(entry.stream(), &s, device_.get()));
    EXPECT_TRUE(s.isOpaqueAt(0, 0));
    char tag[2];
    ASSERT_TRUE(entry.stream()->beginRecord(tag));  // the stream stopped behind "JP"
    EXPECT_TRUE(tagEquals(tag, dataformat::tag::kMask));
}

// Once the surface holds a picture, a second headerless read fails. The same records preceded by a
// size record succeed and replace the picture at 30x30.
TEST_F(ImageRecords, SurfaceStillHoldingAPictureNeedsASizeHeader) {
    Surface s;
    {
        Entry first(concat({jp_, pg_}));
        ASSERT_TRUE(readImage(first.stream(), &s, device_.get()));
    }
    Entry again(concat({jp_, pg_}));
    EXPECT_FALSE(readImage(again.stream(), &s, device_.get()));
    Entry withHeader(concat({sizeHeader(10, 30, 30), jp_, pg_}));
    ASSERT_TRUE(readImage(withHeader.stream(), &s, device_.get()));
    EXPECT_EQ(s.width(), 30);
}

TEST_F(ImageRecords, PairLeavesTheMaskRecordCurrent) {
    // The first record is opened and closed by hand, so `readImagePair` starts at the picture
    // record.
    Entry entry(concat({record(dataformat::tag::kTitleScreen), jp_, record(dataformat::tag::kMask), record(dataformat::tag::kHighscoreScreen)}));
    ArchiveStream* stream = entry.stream();
    char tag[2];
    ASSERT_TRUE(stream->beginRecord(tag));
    ASSERT_TRUE(stream->endRecord());
    Surface s;
    ASSERT_TRUE(readImagePair(stream, &s, device_.get()));
    // The pair returns with the mask record still current. The empty mask left every pixel opaque,
    // and closing that record leads to the highscore-screen record.
    EXPECT_TRUE(stream->tagIs(dataformat::tag::kMask));
    EXPECT_TRUE(s.isOpaqueAt(0, 0));
    ASSERT_TRUE(stream->endRecord());
    ASSERT_TRUE(stream->beginRecord(tag));
    EXPECT_TRUE(tagEquals(tag, dataformat::tag::kHighscoreScreen));

    Entry broken(concat({record(dataformat::tag::kJpeg), record(dataformat::tag::kMask)}));
    // An empty picture record fails the pair, and so does a null stream.
    EXPECT_FALSE(readImagePair(broken.stream(), &s, device_.get()));
    EXPECT_FALSE(readImagePair(nullptr, &s, device_.get()));
}

}  // namespace
