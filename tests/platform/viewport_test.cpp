/*
 * Checks the two sizing helpers against a 640x480 picture. pictureViewport scales the picture to
 * fill the window at its own aspect ratio, centring it with bars on the spare axis. windowedScale
 * picks the largest whole factor that fits a framed window, and never less than 1.
 */
#include <gtest/gtest.h>

#include "platform/sdl/viewport.h"

using platform::pictureViewport;
using platform::windowedScale;

namespace {

TEST(Viewport, WholeFactorsFillTheWindowAndOtherSizesGetBars) {
    struct Case {
        int ww, wh, x, y, w, h;
    } cases[] = {
        {640, 480, 0, 0, 640, 480},      // 1x
        {1280, 960, 0, 0, 1280, 960},    // 2x
        {1280, 1024, 0, 32, 1280, 960},  // bars above and below
        {1920, 1080, 240, 0, 1440, 1080},// bars left and right
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // For 1920x1080 the height limits the picture: 1080/480 is 2.25, so the width is 1440, and
        // the 480 spare columns split into 240 on each side.
        const auto v = pictureViewport(c.ww, c.wh, 640, 480);
        EXPECT_EQ(v.x, c.x) << c.ww << "x" << c.wh;
        EXPECT_EQ(v.y, c.y) << c.ww << "x" << c.wh;
        EXPECT_EQ(v.w, c.w) << c.ww << "x" << c.wh;
        EXPECT_EQ(v.h, c.h) << c.ww << "x" << c.wh;
    }
}

TEST(Viewport, TheFramedWindowScalesByTheLargestWholeFactorThatFits) {
    // The width would allow 3 (1920/640), but the height allows only 2 (1040/480 is about 2.17),
    // and the smaller factor wins.
    EXPECT_EQ(windowedScale(1920, 1040, 640, 480), 2);
    EXPECT_EQ(windowedScale(1280, 1024, 640, 480), 2);
    EXPECT_EQ(windowedScale(3840, 2100, 640, 480), 4);
    EXPECT_EQ(windowedScale(1024, 768, 640, 480), 1);
    EXPECT_EQ(windowedScale(320, 200, 640, 480), 1) << "never below 1";
}

}  // namespace
