/*
 * Checks the figurepath functions that turn a figure's start values and the tick into a layer x, a
 * bobbing y and a screen x. It then runs whole rounds through the RoundTest fixture to check
 * several things: how many figures open a round and with which drawn values, how the 200 ms spawn
 * clock and the spawn chance add figures, and where figures cross the bounds and are retired. It
 * also checks that odd gallery values and the tick's wrap are survived.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "round_fixture.h"
#include "world/figure_path.h"

namespace {

using namespace worldtest;

// Builds a figure with only its motion fields set, for feeding to figurepath or pushing straight
// into a type's list.
Figure moving(std::int32_t startX, std::int32_t speed, std::uint32_t motionStart, std::int32_t homeY = 240) {
    Figure f;
    f.startX = startX;
    f.speed = speed;
    f.motionStart = motionStart;
    f.homeY = homeY;
    return f;
}

TEST(FigurePath, HorizontalTravelTruncatesAndNeverOverflows) {
    struct Case {
        const char* what;
        std::int32_t startX, speed, mode;
        std::uint32_t motionStart, now;
        std::int32_t x;
    };
    // Worked cases follow. 45 px/s over 999 ms gives 44.955, which truncates to 44. The elapsed
    // time is signed, so 5 ms before the jittered start puts the figure 5 px back. A motionStart
    // 100 ms before the wrap with now at 900 gives an unsigned difference of 1000 ms. 3,000,000
    // px/s over one second is 3e9, which is past the int32 range. 20 days at 2 px/s is
    // 1,728,000,000 * 2 / 1000 = 3,456,000. A sum beyond INT32_MAX is held at INT32_MAX.
    const Case cases[] = {
        {"45 px/s after 999 ms", 100, 45, 0, 5000, 5999, 144},
        {"45 px/s after 1000 ms", 100, 45, 0, 5000, 6000, 145},
        {"leftward", 2700, 45, 1, 5000, 6000, 2655},
        {"bobbing rightward", 100, 45, 2, 5000, 6000, 145},
        {"bobbing leftward", 100, 45, 3, 5000, 6000, 55},
        {"before the jittered start, slightly back", 100, 1000, 0, 5009, 5004, 95},
        {"across the tick's wrap", 100, 100, 0, 0xFFFFFF9Cu, 900, 200},
        {"fast gallery figure", 0, 3000000, 0, 5000, 6000, 3000000},
        {"slow figure after 20 days", 0, 2, 0, 0, 20u * 86400000u, 3456000},
        {"unknown mode stands", 100, 45, 7, 5000, 9000, 100},
        {"far beyond the int range stops at its end", 2147483000, 2000000000, 0, 0, 1000000, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(figurepath::x(moving(c.startX, c.speed, c.motionStart), c.mode, c.now), c.x) << c.what;
    }
}

TEST(FigurePath, BobbingTakesWaveAndSwingFromTheStartTick) {
    // motionStart 7: wavelength 150 (7 mod 5 = 2), amplitude /3 (7 mod 3 = 1), sine (odd).
    const Figure seven = moving(0, 100, 7, 300);
    EXPECT_EQ(figurepath::y(seven, 2, 15, 7), 300 + static_cast<std::int32_t>(std::sin(100.0) * 5 + 0.5));
    EXPECT_EQ(figurepath::y(seven, 2, 15, 7), 298) << "sin(100) * 5 = -2.53, +0.5 truncates to -2";
    // After 1500 ms at 100 px/s the figure has gone 150 px, which is one wavelength, so the phase
    // is 150 / 150 + 100.
    EXPECT_EQ(figurepath::y(seven, 3, 15, 1507),
              300 + static_cast<std::int32_t>(std::sin(150.0 / 150 + 100) * 5 + 0.5));
    // motionStart 6: wavelength 125, amplitude /2, cosine.
    const Figure six = moving(0, 100, 6, 300);
    // 1000 ms at 100 px/s is 100 px, so the cosine's phase is 100 / 125 + 100 and the swing is 15
    // / 2 = 7.5.
    EXPECT_EQ(figurepath::y(six, 2, 15, 1006), 300 + static_cast<std::int32_t>(std::cos(100.0 / 125 + 100) * 7.5 + 0.5));
    EXPECT_EQ(figurepath::y(seven, 0, 15, 1507), 300) << "straight modes keep homeY";
    EXPECT_EQ(figurepath::y(seven, 7, 15, 1507), 300) << "unknown mode keeps homeY";
}

TEST(FigurePath, ScreenXRoundsTheScrolledLayerPosition) {
    // The screen x is the layer x minus scroll times factor, plus 0.5, truncated: 500 - 100 * 1 =
    // 400.
    EXPECT_EQ(figurepath::screenX(500, 100, 1.0f), 400);
    EXPECT_EQ(figurepath::screenX(500, 101, 0.5f), 450) << "449.5 + 0.5";
    EXPECT_EQ(figurepath::screenX(-300, 0, 1.0f), -299) << "truncation toward zero of -299.5";
}

class FigureRoundTest : public RoundTest {};

TEST_F(FigureRoundTest, OpeningFiguresFollowMaxCount) {
    // maxCount 0 opens with no figures, 3 and 10 with one each, and 25 with two; a huge maxCount
    // is held to the per-type cap.
    const std::pair<std::int32_t, std::size_t> cases[] = {
        {0, 0}, {3, 1}, {10, 1}, {25, 2}, {2000000000, FigureWorld::kMostFiguresPerType}};
    for (const auto& c : cases) {
        TypeSpec t;
        t.maxCount = c.first;
        load({t}, {look(0, {100})});
        world.startRound();
        EXPECT_EQ(type(0).figures.size(), c.second) << "maxCount " << c.first;
    }
}

TEST_F(FigureRoundTest, OpeningFigureDrawsStartXJitterSpeedThenHeight) {
    TypeSpec t;
    t.baseSpeed = 100;
    t.speedSpread = 10;
    t.baseY = 240;
    t.ySpread = 20;
    t.hitPoints = 4;
    TypeSpec slow = t;
    slow.baseSpeed = 2;
    slow.baseY = 5;
    load({t, slow}, {look(0, {100})});
    // A leftover popup, which startRound is expected to clear.
    world.popups().push_back(ScorePopup{});
    clock.set(7000);
    // The draws go to each figure in the order start x, motion-start jitter, speed and then
    // height. 1234 gives startX 1084, and 7 moves motionStart to 7007. Speed is 100 + 3 - 10 / 2 =
    // 98, and height is 240 + 15 - 20 / 2 = 245. The slow type then draws 2990, 2, 0 and 0.
    rng.script({1234, 7, 3, 15, 2990, 2, 0, 0});
    world.startRound();
    EXPECT_TRUE(world.popups().empty());
    ASSERT_EQ(type(0).figures.size(), 1u);
    const Figure& f = type(0).figures.front();
    EXPECT_EQ(f.startX, 1084);
    EXPECT_EQ(f.motionStart, 7007u);
    EXPECT_EQ(f.animationStart, 7000u);
    EXPECT_EQ(f.speed, 98);
    EXPECT_EQ(f.homeY, 245);
    EXPECT_EQ(f.hitPoints, 1) << "only spawned figures take the type's hit points";
    EXPECT_EQ(type(0).lastSpawnTick, 7000u);

    const Figure& g = type(1).figures.front();
    EXPECT_EQ(g.startX, 2840);
    EXPECT_EQ(g.speed, 0) << "2 - 5 is raised to 0";
    EXPECT_EQ(g.homeY, 0) << "5 - 10 is raised to 0";
}

TEST_F(FigureRoundTest, SpawnChanceDecidesEveryAttempt) {
    // Each 201 ms frame makes one attempt. Chance 0 never adds to the single opening figure.
    // Chance 100 adds one figure per frame until maxCount 5 is reached.
    for (std::int32_t chance : {0, 100}) {
        TypeSpec t;
        t.maxCount = 5;
        t.baseSpeed = 0;
        t.spawnChance = chance;
        load({t}, {look(0, {100})});
        world.startRound();
        std::vector<std::size_t> counts;
        for (int i = 0; i < 6; ++i) {
            clock.advance(201);
            frame();
            counts.push_back(type(0).figures.size());
        }
        const std::vector<std::size_t> expected =
            chance == 0 ? std::vector<std::size_t>{1, 1, 1, 1, 1, 1} : std::vector<std::size_t>{2, 3, 4, 5, 5, 5};
        EXPECT_EQ(counts, expected) << "spawnChance " << chance;
    }
}

TEST_F(FigureRoundTest, SpawnClockAdvancesInStepsAndCatchesUp) {
    TypeSpec t;
    t.maxCount = 20;
    t.baseSpeed = 0;
    t.spawnChance = 100;
    load({t}, {look(0, {100})});
    world.startRound();
    // Set by hand so that the spawn clock's steps are plain to read from 1000.
    type(0).lastSpawnTick = 1000;
    struct Step {
        std::uint32_t now, clockAfter;
        std::size_t figures;
    };
    // At 1150 less than 200 ms has passed, so nothing happens. At 1201 one attempt moves the clock
    // by 200, not to now. At 1900 the clock lags by 700, but each frame makes only one attempt and
    // moves it 200. So later frames at the same time catch up to 1800, where the remaining 100 ms
    // is too short for another attempt.
    const Step steps[] = {{1150, 1000, 2}, {1201, 1200, 3}, {1900, 1400, 4},
                          {1900, 1600, 5}, {1900, 1800, 6}, {1900, 1800, 6}};
    for (const Step& s : steps) {
        clock.set(s.now);
        frame();
        EXPECT_EQ(type(0).lastSpawnTick, s.clockAfter) << "frame at " << s.now;
        EXPECT_EQ(type(0).figures.size(), s.figures) << "frame at " << s.now;
    }
}

TEST_F(FigureRoundTest, LeftwardFigureStartsBeyondTheRightEdgeAndLeavesOnTheLeft) {
    TypeSpec t;
    t.maxCount = 1;
    t.baseSpeed = 1000;
    t.spawnChance = 100;
    t.motionMode = 1;
    load({t}, {look(0, {100})});
    world.startRound();
    type(0).figures.clear();
    clock.advance(201);
    frame();
    ASSERT_EQ(type(0).figures.size(), 1u);
    const std::uint32_t start = type(0).figures.front().motionStart;
    EXPECT_EQ(type(0).figures.front().startX, 2700) << "640 + (2500 - 640) + 200";
    EXPECT_EQ(type(0).figures.front().worldX, 2700) << "on the right bound, not beyond it";

    // At 1000 px/s, 2900 ms carries the figure from 2700 to -200, which is still inside the bound.
    // One more millisecond puts it at -201.
    clock.set(start + 2900);
    frame();
    ASSERT_EQ(type(0).figures.size(), 1u);
    EXPECT_EQ(type(0).figures.front().worldX, -200);
    clock.set(start + 2901);
    frame();
    EXPECT_TRUE(type(0).figures.empty()) << "x = -201 is retired";
}

TEST_F(FigureRoundTest, RetiringFiguresLeavesTheOthersDrawnInOneFrame) {
    TypeSpec t;
    t.baseSpeed = 0;
    t.maxCount = 0;
    load({t}, {look(0, {100})});
    struct Place {
        std::int32_t x, y;
        bool stays;
    };
    // Figures are kept while x is within -200..2700 and y is within -200..680, so 681, -201 and
    // 2701 are retired. The survivors keep their order and are still drawn in the same frame.
    const Place places[] = {{100, 100, true}, {300, 681, false}, {200, 300, true},  {400, -201, false},
                            {-201, 50, false}, {2701, 50, false}, {2700, 680, true}, {-200, -200, true}};
    for (const Place& p : places) type(0).figures.push_back(moving(p.x, 0, clock.now(), p.y));
    clearView();
    frame();
    std::vector<std::pair<std::int32_t, std::int32_t>> left;
    for (const Figure& f : type(0).figures) left.push_back({f.worldX, f.drawnY});
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {{100, 100}, {200, 300}, {2700, 680}, {-200, -200}};
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(isRed(px(100, 100)));
    EXPECT_TRUE(isRed(px(200, 300)));
}

TEST_F(FigureRoundTest, UserGalleryOddsStayHarmless) {
    TypeSpec still;       // never moves, spawns at every attempt, for ever
    still.baseSpeed = 0;
    still.maxCount = 2000000000;
    still.spawnChance = 100;
    TypeSpec timeless;    // its look has no duration at all
    timeless.id = 1;
    timeless.baseSpeed = 0;
    timeless.layer = 1;
    TypeSpec oddMode;     // a mode that no path knows
    oddMode.id = 1;
    oddMode.layer = 2;
    oddMode.motionMode = 7;
    oddMode.maxCount = 10;
    oddMode.spawnChance = 100;
    TypeSpec offLayer;    // a layer no pass visits
    offLayer.layer = 9;
    offLayer.spawnChance = 100;
    load({still, timeless, oddMode, offLayer}, {look(0, {100}), look(1, {0, 0})});
    world.startRound();
    const Figure standing = type(2).figures.front();
    for (int i = 0; i < 1000; ++i) {
        clock.advance(250);
        frame();
    }
    // 250 s of attempts at chance 100 fill the unbounded type only up to the cap.
    EXPECT_EQ(type(0).figures.size(), static_cast<std::size_t>(FigureWorld::kMostFiguresPerType));
    // A look whose frames last zero in total stays on frame 0.
    EXPECT_EQ(type(1).figures.front().frameIndex, 0);
    ASSERT_EQ(type(2).figures.size(), 1u) << "an unknown mode spawns nothing";
    EXPECT_EQ(type(2).figures.front().worldX, standing.startX);
    EXPECT_EQ(type(2).figures.front().drawnY, standing.homeY);
    ASSERT_EQ(type(3).figures.size(), 1u);
    EXPECT_EQ(type(3).figures.front().worldX, 0) << "never moved or drawn";

    // A layer whose factor is zero or negative keeps the plain left bound
    // instead of dividing by zero or turning the test round.
    type(1).figures.clear();
    // x -150 is inside the plain -200 bound and -250 is outside it; with factor 0 and then -1,
    // only the -250 figures go.
    type(1).figures.push_back(moving(-150, 0, clock.now()));
    type(1).figures.push_back(moving(-250, 0, clock.now()));
    pass(1, 0.0f);
    ASSERT_EQ(type(1).figures.size(), 1u);
    EXPECT_EQ(type(1).figures.front().worldX, -150);
    type(1).figures.push_back(moving(-250, 0, clock.now()));
    pass(1, -1.0f);
    for (const Figure& f : type(1).figures) EXPECT_NE(f.worldX, -250);
}

TEST_F(FigureRoundTest, ARoundRunsOnThroughTheTickWrap) {
    TypeSpec t;
    t.maxCount = 50;
    t.spawnChance = 100;
    t.motionMode = 2;
    t.baseY = 400;
    t.ySpread = 30;
    t.death = {600, 600};
    load({t}, {look(0, {100})});
    clock.set(0xFFFFF000u);  // 4096 ms before the wrap
    world.startRound();
    frame();
    Figure& first = type(0).figures.front();
    const std::int32_t startX = first.startX;
    const std::uint32_t motionStart = first.motionStart;
    ASSERT_TRUE(world.hitLayer(0, first.screenX, first.drawnY, 0, 0, -1, score));
    ASSERT_EQ(world.popups().size(), 1u);
    ASSERT_EQ(world.effects().size(), 1u);
    const std::int32_t popupY = world.popups().front().y;
    const std::uint32_t hitAt = clock.now();
    const std::size_t countBefore = type(0).figures.size();

    // A figure of the same type, followed across the wrap.
    type(0).figures.push_front(moving(startX, 100, motionStart, 200));
    for (int i = 1; i <= 80; ++i) {  // 8 s: the effect ends after the wrap, at hitAt + 1200
        clock.advance(100);
        frame();
        // The unsigned difference stays correct across the wrap, so the effect is checked for its
        // full 1200 ms.
        if (clock.now() - hitAt < 1200) {
            EXPECT_EQ(world.effects().size(), 1u) << clock.now();
        }
        if (i == 45) {  // after the wrap: six passes, six steps in every frame
            ASSERT_EQ(world.popups().size(), 1u);
            EXPECT_EQ(world.popups().front().y, popupY - 6 * 45);
        }
    }
    EXPECT_LT(clock.now(), 0x10000u) << "the clock has wrapped";
    EXPECT_TRUE(world.effects().empty());
    const Figure& followed = type(0).figures.front();
    // A straight x at 100 px/s is elapsed / 10 whole pixels, with the elapsed time again taken as
    // an unsigned difference across the wrap.
    EXPECT_EQ(followed.worldX, startX + static_cast<std::int32_t>((clock.now() - motionStart) / 10));
    EXPECT_GT(type(0).figures.size(), countBefore + 30) << "an attempt every 200 ms on either side of the wrap";
    EXPECT_TRUE(world.popups().empty()) << "risen out of the view";
}

}  // namespace
