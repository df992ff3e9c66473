/*
 * Shoots at placed, already drawn figures through FigureWorld::hitLayer and checks which figure is
 * struck, taking in transparent pixels, shielding scenery and overlapping figures. It then checks
 * what a fall leaves behind: the score change, a score popup and a death burst. The later tests
 * run passes so that the popup rises out of view and the burst plays through on the drawn view.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "round_fixture.h"

namespace {

using namespace worldtest;

class FigureHitTest : public RoundTest {
protected:
    // blocking defaults to -1; the shielding test shows that a value above the shot layer stops
    // the hit.
    bool shoot(std::int32_t layer, std::int32_t x, std::int32_t y, std::int32_t blocking = -1) {
        return world.hitLayer(layer, x, y, 0, 0, blocking, score);
    }
};

// A 20 by 20 frame with a transparent 10 by 10 window in its middle.
bool window(std::int32_t x, std::int32_t y) { return x >= 5 && x < 15 && y >= 5 && y < 15; }

TEST_F(FigureHitTest, TransparentPixelsLetTheShotThroughToTheFigureBehind) {
    TypeSpec solid;
    TypeSpec holed;
    holed.id = 1;
    load({solid, holed}, {look(0, {100}), look(1, {100}, 20, 20, window)});
    placeDrawn(0, 100, 100);
    placeDrawn(1, 100, 100);

    // Both 20 by 20 frames are centred on x 100 and span 90..109. x 100 is local 10, inside the
    // window, so the shot goes through to the solid figure behind. x 92 is local 2, on the opaque
    // rim, and x 111 lies past the frame.
    ASSERT_TRUE(shoot(0, 100, 100)) << "through the window onto the solid figure";
    EXPECT_TRUE(type(0).figures.empty());
    EXPECT_EQ(type(1).figures.size(), 1u);

    placeDrawn(0, 100, 100);
    ASSERT_TRUE(shoot(0, 92, 100)) << "the frame's edge is opaque";
    EXPECT_TRUE(type(1).figures.empty());
    EXPECT_FALSE(shoot(0, 111, 100)) << "beyond the frame";
    EXPECT_FALSE(shoot(1, 100, 100)) << "another layer";
}

TEST_F(FigureHitTest, SceneryInFrontShieldsTheLayersBehindIt) {
    TypeSpec back;
    back.layer = 1;
    TypeSpec front;
    front.layer = 2;
    load({back, front}, {look(0, {100})});
    placeDrawn(0, 100, 100);
    placeDrawn(1, 300, 100);
    // No front figure sits at x 100, so the blocking value alone stops this shot; a blocking layer
    // equal to the shot layer does not stop it.
    EXPECT_FALSE(shoot(1, 100, 100, 2));
    EXPECT_TRUE(shoot(1, 100, 100, 1));
    EXPECT_TRUE(shoot(2, 300, 100, 2));
}

TEST_F(FigureHitTest, TheNewestOfOverlappingFiguresTakesTheShot) {
    TypeSpec t;
    load({t}, {look(0, {100})});
    placeDrawn(0, 100, 100);
    placeDrawn(0, 105, 100);
    placeDrawn(0, 300, 100);
    // x 103 lies in both the frame at 100 (90..109) and the frame at 105 (95..114); the figure
    // placed later, at 105, is the one removed.
    ASSERT_TRUE(shoot(0, 103, 100));
    ASSERT_EQ(type(0).figures.size(), 2u);
    EXPECT_EQ(type(0).figures.front().screenX, 100);
    EXPECT_EQ(type(0).figures.back().screenX, 300);
}

TEST_F(FigureHitTest, OnlyTheFallingHitScoresAndShowsItsPoints) {
    TypeSpec tough;
    tough.hitPoints = 10;
    tough.points = 0;
    load({tough}, {look(0, {100})});
    placeDrawn(0, 100, 100, 10);
    score.score = 70;
    // Each of the nine hits takes away one hit point and leaves the figure standing with no popup.
    // The tenth hit removes it, and points 0 leave the score at 70.
    for (std::int32_t hit = 1; hit <= 9; ++hit) {
        ASSERT_TRUE(shoot(0, 100, 100)) << hit;
        ASSERT_EQ(type(0).figures.size(), 1u);
        EXPECT_EQ(type(0).figures.front().hitPoints, 10 - hit);
        EXPECT_TRUE(world.popups().empty());
    }
    ASSERT_TRUE(shoot(0, 100, 100));
    EXPECT_TRUE(type(0).figures.empty());
    ASSERT_EQ(world.popups().size(), 1u);
    EXPECT_EQ(world.popups().front().points, 0);
    EXPECT_EQ(score.score, 70);
    EXPECT_TRUE(world.effects().empty()) << "no death animation, no effect";
}

TEST_F(FigureHitTest, AFallenFigureLeavesAPopupWithItsPointsWhereItWasDrawn) {
    TypeSpec costly;
    costly.points = -450;
    costly.layer = 3;
    load({costly}, {look(0, {100})});
    placeDrawn(0, 100, 120).worldX = 400;
    score.score = 300;
    clock.set(4321);
    rng.script({5});
    ASSERT_TRUE(shoot(3, 100, 120));
    // 300 - 450 would be -150, but the score is held at zero.
    EXPECT_EQ(score.score, 0);
    ASSERT_EQ(world.popups().size(), 1u);
    const ScorePopup& p = world.popups().front();
    EXPECT_EQ(p.points, -450);
    EXPECT_EQ(p.stepTick, 4321u);
    EXPECT_EQ(p.stepInterval, 9);
    EXPECT_EQ(p.x, 400) << "layer x, so it scrolls with the layer";
    EXPECT_EQ(p.y, 120);
    EXPECT_EQ(p.layer, 3);
}

TEST_F(FigureHitTest, APopupRisesAPixelAPassAndGoesAbove40) {
    TypeSpec t;
    load({t}, {look(0, {100})});
    placeDrawn(0, 100, 200);
    ASSERT_TRUE(shoot(0, 100, 200));  // interval 4
    // Each 5 ms step is longer than the popup's 4 ms interval, so every pass lifts it one pixel,
    // whatever layer the pass draws: 200 - 240 = -40.
    for (int step = 1; step <= 240; ++step) {
        clock.advance(5);
        pass(step % 6);
    }
    ASSERT_EQ(world.popups().size(), 1u);
    EXPECT_EQ(world.popups().front().y, -40);
    clock.advance(5);
    pass(0);
    EXPECT_TRUE(world.popups().empty()) << "deleted at -41, after 241 steps";
}

TEST_F(FigureHitTest, TheDeathBurstLinesUpOnTheShotFiguresHotspotAndPlaysOnce) {
    TypeSpec t;
    t.death = {600 + (2u << 12) + (7u << 22), 600 + (2u << 12) + (7u << 22)};  // 10 by 10, hotspot (7, 2)
    load({t}, {look(0, {100 + (6u << 12) + (4u << 22)})});                    // 20 by 20, hotspot (4, 6)
    Figure& f = placeDrawn(0, 160, 150);
    f.worldX = 200;  // scrolled by 40
    clock.set(9000);
    ASSERT_TRUE(shoot(0, 160, 150));
    // The figure's hotspot is at 200 - 10 + 4 = 194 by 150 - 10 + 6 = 146. The effect stores the
    // burst's centre, which is 194 - 7 + 5 = 192 by 146 - 2 + 5 = 149.
    ASSERT_EQ(world.effects().size(), 1u);
    // The figure's hotspot: layer (194, 146). The burst's centre puts its own
    // hotspot (7, 2 of a 10 by 10 frame) there.
    EXPECT_EQ(world.effects().front().x, 192);
    EXPECT_EQ(world.effects().front().y, 149);

    // The two 600 ms death frames make one 1200 ms loop, so the burst is still drawn at elapsed
    // 1199.
    for (std::uint32_t elapsed : {0u, 1199u}) {
        clock.set(9000 + elapsed);
        clearView();
        pass(0, 1.0f, 40);
        ASSERT_EQ(world.effects().size(), 1u) << elapsed;
        // On screen the hotspot is (154, 146); the frame spans 147..156 by 144..153.
        EXPECT_TRUE(isBlue(px(154, 146))) << elapsed;
        EXPECT_TRUE(isBlue(px(147, 144)));
        EXPECT_TRUE(isBlue(px(156, 153)));
        EXPECT_FALSE(isBlue(px(146, 146)));
        EXPECT_FALSE(isBlue(px(157, 146)));
        EXPECT_FALSE(isBlue(px(154, 143)));
        EXPECT_FALSE(isBlue(px(154, 154)));
    }
    clock.set(10200);
    clearView();
    pass(1);
    EXPECT_TRUE(world.effects().empty()) << "gone after one loop, in any layer's pass";
}

}  // namespace
