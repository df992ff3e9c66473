/*
 * Tests the JPEG picture decoder and the mask decoder on archive entries built by the image
 * fixture, once for each pixel format of the offscreen device. Each test wraps record bytes in an
 * `Entry`, opens its first record with `atFirstPayload` and passes the stream to `decodeJpeg`,
 * which fills a `Surface`. `decodeMask` then works on that decoded surface, so a picture is always
 * decoded before its mask. Failed decodes are checked to leave no tile locked, and the last test
 * shows a pixel budget that belongs to the stream rather than to any one entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive/data_format.h"
#include "image/jpeg_decoder.h"
#include "image/mask_decoder.h"
#include "image/picture_limits.h"
#include "image_fixture.h"
#include "platform/sdl/sdl_video_offscreen_device.h"

namespace {

using fixture::Bytes;
using fixture::concat;
using fixture::record;
using imagetest::Entry;

class Decoders : public ::testing::TestWithParam<platform::PixelFormat> {
protected:
    // The device is made in the member initialiser from `GetParam`, so each test of each
    // instantiation gets a fresh device in that format.
    std::unique_ptr<platform::VideoDevice> device_ = platform::createOffscreenDevice(GetParam());
};

// Begins the entry's first record, as the record readers do before decoding.
ArchiveStream* atFirstPayload(Entry& entry) {
    char tag[2];
    ArchiveStream* s = entry.stream();
    // A missing stream or a missing first record gives null, which the decoders must refuse, as
    // the null case in `BrokenOrOversizedDataFailsCleanly` shows.
    if (!s || !s->beginRecord(tag)) return nullptr;
    return s;
}

// The 30x30 cross picture decodes fully opaque. After the mask, exactly the pixels for which
// `aroundCross` holds become transparent, and every other pixel stays opaque.
TEST_P(Decoders, MaskMakesExactlyItsPixelsTransparent) {
    Entry picture(record(dataformat::tag::kJpeg, imagetest::crossPicture()));
    Entry mask(record(dataformat::tag::kMask, imagetest::crossMask()));
    Surface s;
    ASSERT_TRUE(decodeJpeg(atFirstPayload(picture), &s, device_.get()));
    EXPECT_EQ(s.width(), 30);
    EXPECT_EQ(s.height(), 30);
    for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 30; ++x) ASSERT_TRUE(s.isOpaqueAt(x, y));
    }
    ASSERT_TRUE(decodeMask(atFirstPayload(mask), &s));
    for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 30; ++x) {
            ASSERT_EQ(s.isOpaqueAt(x, y), !imagetest::aroundCross(x, y)) << x << "," << y;
        }
    }
    EXPECT_TRUE(imagetest::noTileLocked(s));
}

// The whole picture is one grey, 180,180,180. With no mask applied, every pixel must stay opaque,
// so colour alone does not make a pixel transparent.
TEST_P(Decoders, KeyGreyInThePictureStaysOpaque) {
    Entry picture(record(dataformat::tag::kJpeg, fixture::encodeJpeg(16, 16, [](std::int32_t, std::int32_t) {
                      return fixture::Rgb{180, 180, 180};
                  })));
    Surface s;
    ASSERT_TRUE(decodeJpeg(atFirstPayload(picture), &s, device_.get()));
    for (std::int32_t y = 0; y < 16; ++y) {
        for (std::int32_t x = 0; x < 16; ++x) ASSERT_TRUE(s.isOpaqueAt(x, y)) << x << "," << y;
    }
}

// Half of the encoded bytes are dropped. The decoder still reports success, keeps the size from
// the header at 64x64 and leaves no tile locked.
TEST_P(Decoders, PictureCutShortStillDecodes) {
    Bytes jpeg = fixture::encodeJpeg(64, 64, imagetest::reddish);
    jpeg.resize(jpeg.size() / 2);
    Entry picture(record(dataformat::tag::kJpeg, jpeg));
    Surface s;
    ASSERT_TRUE(decodeJpeg(atFirstPayload(picture), &s, device_.get()));
    EXPECT_EQ(s.width(), 64);
    EXPECT_EQ(s.height(), 64);
    EXPECT_TRUE(imagetest::noTileLocked(s));
}

// Each JPEG case must fail without locking a tile. That covers an empty record, 100 bytes that are
// not JPEG data, and a picture 8200 pixels wide.
TEST_P(Decoders, BrokenOrOversizedDataFailsCleanly) {
    struct Case {
        const char* what;
        Bytes entry;
    };
    const Bytes png = imagetest::crossMask();
    const Case jpegCases[] = {
        {"empty JP", record(dataformat::tag::kJpeg)},
        {"not a JPEG", record(dataformat::tag::kJpeg, Bytes(100, 0x42))},
        {"too wide", record(dataformat::tag::kJpeg, fixture::encodeJpeg(8200, 8, imagetest::reddish, 50))},
    };
    for (const Case& c : jpegCases) {
        Entry entry(c.entry);
        Surface s;
        EXPECT_FALSE(decodeJpeg(atFirstPayload(entry), &s, device_.get())) << c.what;
        EXPECT_TRUE(imagetest::noTileLocked(s)) << c.what;
    }
    // A null stream and a null surface together must also give false.
    EXPECT_FALSE(decodeJpeg(nullptr, nullptr, device_.get()));

    // `cut` drops the PNG's last 20 bytes, and `damaged` flips bits of its middle byte with 0x5A.
    // Both should make the mask fail to decode.
    Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() - 20));
    Bytes damaged = png;
    damaged[damaged.size() / 2] ^= 0x5A;
    const Case maskCases[] = {
        {"cut short at the end of the entry", record(dataformat::tag::kMask, cut)},
        {"damaged", record(dataformat::tag::kMask, damaged)},
        {"too tall", record(dataformat::tag::kMask, fixture::encodeMask(1, 8193, [](std::int32_t, std::int32_t) { return true; }))},
    };
    for (const Case& c : maskCases) {
        // Each mask case first decodes a fresh cross picture, so the failing mask meets a real
        // surface. The checks after the failure show that surface can still be locked and
        // unlocked.
        Entry picture(record(dataformat::tag::kJpeg, imagetest::crossPicture()));
        Surface s;
        ASSERT_TRUE(decodeJpeg(atFirstPayload(picture), &s, device_.get()));
        Entry entry(c.entry);
        EXPECT_FALSE(decodeMask(atFirstPayload(entry), &s)) << c.what;
        EXPECT_TRUE(imagetest::noTileLocked(s)) << c.what;
        EXPECT_TRUE(s.lock()) << c.what;
        EXPECT_TRUE(s.unlock());
    }
}

// The mask is 40x30 over a 20x10 picture, with even columns transparent. Column 0 of the last
// picture row turns transparent and column 19 stays opaque, and decoding still succeeds.
TEST_P(Decoders, MaskLargerThanThePictureChangesOnlyThePicture) {
    Entry picture(record(dataformat::tag::kJpeg, fixture::encodeJpeg(20, 10, imagetest::reddish)));
    Entry mask(record(dataformat::tag::kMask, fixture::encodeMask(40, 30, [](std::int32_t x, std::int32_t) { return x % 2 == 0; })));
    Surface s;
    ASSERT_TRUE(decodeJpeg(atFirstPayload(picture), &s, device_.get()));
    ASSERT_TRUE(decodeMask(atFirstPayload(mask), &s));
    EXPECT_FALSE(s.isOpaqueAt(0, 9));
    EXPECT_TRUE(s.isOpaqueAt(19, 9));
}

// Charging `kMaxLoadPixels` - 1000 leaves 1000 pixels. Entry a.nl's 30x30 picture takes 900 of
// them. The second cross, in b.nl, needs 900 with only 100 left, so it is refused before any
// surface is made. The 10x10 picture then uses exactly the last 100, after which even one more
// pixel cannot be charged. The charge from a.nl still counts while reading b.nl.
TEST(PictureBudget, PicturesOfOneStreamShareItAcrossEntriesAndAreRefusedBeforeDecoding) {
    const auto device = platform::createOffscreenDevice(platform::kFormat565);
    fixture::ArchiveFixture data({{"a.nl", record(dataformat::tag::kJpeg, imagetest::crossPicture())},
                                  {"b.nl", concat({record(dataformat::tag::kJpeg, imagetest::crossPicture()),
                                                   record(dataformat::tag::kJpeg, fixture::encodeJpeg(10, 10, imagetest::reddish))})}});
    ArchiveStream* stream = data.stream();
    ASSERT_NE(stream, nullptr);
    // Leaves room for one 30x30 picture and then 100 pixels.
    ASSERT_TRUE(stream->chargePixels(kMaxLoadPixels - 1000, kMaxLoadPixels));
    char tag[2];
    Surface first;
    ASSERT_TRUE(stream->openEntry("a.nl") && stream->beginRecord(tag));
    EXPECT_TRUE(decodeJpeg(stream, &first, device.get()));

    ASSERT_TRUE(stream->openEntry("b.nl") && stream->beginRecord(tag));
    Surface refused;
    EXPECT_FALSE(decodeJpeg(stream, &refused, device.get())) << "900 pixels with 100 left";
    EXPECT_EQ(refused.width(), 0) << "nothing was made for it";
    // The refused record is closed and the next one opened, which brings the stream to b.nl's
    // 10x10 picture.
    ASSERT_TRUE(stream->endRecord() && stream->beginRecord(tag));
    Surface small;
    EXPECT_TRUE(decodeJpeg(stream, &small, device.get())) << "exactly the 100 pixels left";
    EXPECT_FALSE(stream->chargePixels(1, kMaxLoadPixels));
}

// Gives each instantiation a readable name. Formats that are not 16-bit are named by their bit
// count. 16-bit ones are told apart by the six-bit green mask 0x07E0 of RGB565.
std::string formatName(const ::testing::TestParamInfo<platform::PixelFormat>& info) {
    if (info.param.bitCount != 16) return "bits" + std::to_string(info.param.bitCount);
    return info.param.greenMask == 0x07E0 ? "rgb565" : "rgb555";
}

INSTANTIATE_TEST_SUITE_P(AllFormats, Decoders,
                         ::testing::Values(platform::kFormat565, platform::kFormat555, platform::kFormat24,
                                           platform::kFormat32),
                         formatName);

}  // namespace
