// The packed executable read the way the game reads it: the locator checks
// the ELF image, the archive reader finds the ZIP behind it, and the image
// reader decodes the pictures into surfaces.
#include <gtest/gtest.h>

#include <memory>

#include "archive/archive.h"
#include "archive/archive_locator.h"
#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "image/image_records.h"
#include "display/surface.h"
#include "fakes/headless_video.h"
#include "fakes/manual_clock.h"
#include "fakes/scripted_random.h"
#include "world/figure_world.h"
#include "world/parallax_background.h"

namespace {

// This fixture opens the packed executable for each test. The locator recognises the image and
// hands its data to the archive, and each test then reads entries from stream_ using the headless
// video device.
class GameReaders : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = video_.createDevice();
        ASSERT_NE(device_, nullptr);
        // A fatal assertion here ends SetUp, so the test body does not run when the image or the
        // archive cannot be opened.
        ASSERT_NE(locator_.open(SHOOTER_PACKED), nullptr) << "the executable image is not recognised";
        // handOver passes what the locator found on to openArchive, so open must have succeeded
        // before this call.
        stream_ = archive_.openArchive(locator_.handOver());
        ASSERT_NE(stream_, nullptr) << "no archive behind the image";
    }
    // The stream is returned to the archive that opened it rather than simply being destroyed.
    void TearDown() override { archive_.release(std::move(stream_)); }

    HeadlessVideo video_;
    std::unique_ptr<platform::VideoDevice> device_;
    ArchiveLocator locator_;
    Archive archive_;
    std::unique_ptr<ArchiveStream> stream_;
};

}  // namespace

TEST_F(GameReaders, SingleImageFilesDecodeIntoSurfacesOfTheirSize) {
    // These are the expected pixel sizes for each single-picture entry. Each entry is opened,
    // decoded and closed in turn, and each must have a transparent top-left corner.
    const struct {
        const char* entry;
        int width, height;
    } files[] = {{dataformat::kCursorFile, 30, 30}, {"Muni.nl", 25, 25}, {dataformat::kBigFontFile, 327, 236}, {dataformat::kSmallFontFile, 208, 130}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.entry);
        ASSERT_TRUE(stream_->openEntry(f.entry));
        Surface surface;
        ASSERT_TRUE(readImage(stream_.get(), &surface, device_.get()));
        EXPECT_EQ(surface.width(), f.width);
        EXPECT_EQ(surface.height(), f.height);
        EXPECT_FALSE(surface.isOpaqueAt(0, 0)) << "the corner is masked out";
        stream_->closeEntry();
    }
    // The loop above closed every entry, so the cursor is opened again to probe its centre pixel
    // at (15, 15).
    ASSERT_TRUE(stream_->openEntry(dataformat::kCursorFile));
    Surface crosshair;
    ASSERT_TRUE(readImage(stream_.get(), &crosshair, device_.get()));
    EXPECT_TRUE(crosshair.isOpaqueAt(15, 15)) << "the crosshair has a solid centre";
}

TEST_F(GameReaders, BackgroundLayersAndScreenPictures) {
    ASSERT_TRUE(stream_->openEntry(dataformat::kBackgroundFile));
    // Successive readImage calls on one open entry return the five layers in order, widest first,
    // all 480 rows tall.
    const int widths[5] = {2500, 2350, 2000, 1800, 1200};
    for (int layer = 0; layer < 5; ++layer) {
        SCOPED_TRACE(layer);
        Surface surface;
        ASSERT_TRUE(readImage(stream_.get(), &surface, device_.get()));
        EXPECT_EQ(surface.width(), widths[layer]);
        EXPECT_EQ(surface.height(), 480);
        // Only layer 0 is opaque at (300, 20), and every layer is opaque near the bottom at row
        // 475.
        EXPECT_EQ(surface.isOpaqueAt(300, 20), layer == 0) << "only the sky layer is solid at the top";
        EXPECT_TRUE(surface.isOpaqueAt(300, 475)) << "every layer has ground at the bottom";
    }
    stream_->closeEntry();

    ASSERT_TRUE(stream_->openEntry(dataformat::kStuffFile));
    char tag[2];
    const char* expected[] = {dataformat::tag::kTitleScreen, dataformat::tag::kHighscoreScreen, dataformat::tag::kEndScreen};
    const int heights[] = {498, 480, 480};
    int screens = 0;
    // Records are walked in order, and only a record whose tag equals the next expected screen is
    // read as a picture. The three screens must therefore appear in the listed order, and any
    // other record is passed over by endRecord.
    while (screens < 3 && stream_->beginRecord(tag)) {
        if (tagEquals(tag, expected[screens])) {
            ASSERT_TRUE(stream_->endRecord());
            Surface picture;
            ASSERT_TRUE(readImagePair(stream_.get(), &picture, device_.get()));
            EXPECT_EQ(picture.width(), 640);
            EXPECT_EQ(picture.height(), heights[screens]);
            ++screens;
        }
        ASSERT_TRUE(stream_->endRecord());
    }
    EXPECT_EQ(screens, 3);
}

TEST_F(GameReaders, WorldAndLandscapeLoadFromTheShippedFiles) {
    ASSERT_TRUE(stream_->openEntry(dataformat::kBackgroundFile));
    ParallaxBackground background;
    ASSERT_TRUE(background.load(stream_.get(), device_.get()));
    EXPECT_EQ(background.layerCount(), 5);
    EXPECT_EQ(background.widestLayerWidth(), 2500);
    stream_->closeEntry();

    // The figure file loads with a fake clock and a fake random source. All 15 types must load,
    // and each must find its look through its id.
    ASSERT_TRUE(stream_->openEntry(dataformat::kFiguresFile));
    ManualClock clock;
    ScriptedRandom random;
    FigureWorld world(clock, random);
    ASSERT_TRUE(world.load(stream_.get(), device_.get()));
    ASSERT_EQ(world.typeCount(), 15);
    EXPECT_EQ(world.animationCount(), 15);
    // Loop times of the looks, in list order of the types.
    const int loops[15] = {675, 1350, 850, 38250, 2600, 350, 1200, 525, 1225, 1400, 1000, 875, 2250, 2075, 2550};
    for (int pos = 0; pos < 15; ++pos) {
        SCOPED_TRACE(pos);
        FigureType* type = world.typeAt(pos);
        ASSERT_NE(type, nullptr);
        FigureAnimation* look = world.findAnimation(type->id);
        ASSERT_NE(look, nullptr) << "every type has its look";
        EXPECT_EQ(look->animation.totalDuration(), loops[pos]);
        // Types at positions 3 and 12 have no death animation; every other type's death animation
        // is its own ownAnimation member.
        const bool dies = pos != 3 && pos != 12;
        EXPECT_EQ(type->deathAnimation != nullptr, dies);
        if (dies) {
            EXPECT_EQ(type->deathAnimation, &type->ownAnimation);
            EXPECT_GT(type->deathAnimation->totalDuration(), 0);
        }
    }
}
