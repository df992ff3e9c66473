/*
 * Loads a FigureWorld from record streams built by the fixture helpers and checks the result. It
 * covers each type's parameter fields, its death animation link, and looks found by id, with
 * mirrored frames only where a mirrored type needs them. It also checks that a second load or a
 * clear starts over, and how many types are left when a damaged stream makes the load fail. The
 * world draws on an offscreen 565 device.
 */
#include "archive/data_format.h"
#include "platform/sdl/sdl_video_offscreen_device.h"
#include "world/figure_world.h"

#include <gtest/gtest.h>

#include "fakes/manual_clock.h"
#include "fakes/scripted_random.h"
#include "world_fixture.h"

namespace {

using namespace worldtest;

// Fills the ten parameter values with id * 100 + i - 3, so each value shows both its position and
// its type; id 0 gives -3..6.
TypeParams params(std::int32_t id, std::uint8_t mirrored = 0) {
    TypeParams p;
    p.id = id;
    p.mirrored = mirrored;
    for (std::int32_t i = 0; i < 10; ++i) p.values[i] = id * 100 + i - 3;
    return p;
}

// Five types and four looks, covering each shape a type block can take.
Bytes smallWorld() {
    // Each type block ends at its parameter record, with the optional sound, death and animation
    // records before it. Two looks share id 0 so that the first-wins rule can be seen. Look 4
    // pairs with the mirrored type of id 4, while the mirrored type of id 9 has no look.
    return concat({
        record(dataformat::tag::kTypeCount, u32le(5)),
        // 0: sound, its own death animation, pointing at itself.
        record(dataformat::tag::kTypeSound, Bytes(12, 7)), deathRecord(0, 1), animationBlock({100, 100, 100}), parameterRecord(params(0)),
        // 1: no sound, no death record, mirrored.
        parameterRecord(params(4, 1)),
        // 2: a death index but no own animation.
        deathRecord(2, 0), parameterRecord(params(5)),
        // 3: own animation, but an index that names no type; mirrored without a look.
        deathRecord(7, 1), animationBlock({40}), parameterRecord(params(9, 1)),
        // 4: an empty sound, dying with type 2's empty animation.
        record(dataformat::tag::kTypeSound), deathRecord(2, 0), parameterRecord(params(6)),
        record(dataformat::tag::kLookCount, u32le(4)),
        lookBlock(0, {225, 225, 225}), lookBlock(4, {150, 150}), lookBlock(5, {80}), lookBlock(0, {1}),
    });
}

class FigureWorldTest : public ::testing::Test {
protected:
    bool load(const Bytes& data) {
        Entry entry(data);
        return world_.load(entry.stream(), device_.get());
    }

    // The clock starts at 5000, which load stamps into each type's lastSpawnTick. world_ is
    // declared after clock_ and random_ because it takes them at construction, and members are
    // built in declaration order.
    ManualClock clock_{5000};
    ScriptedRandom random_;
    std::unique_ptr<platform::VideoDevice> device_ = platform::createOffscreenDevice(platform::kFormat565);
    FigureWorld world_{clock_, random_};
};

TEST_F(FigureWorldTest, LoadsTypesLooksAndDeathAnimations) {
    ASSERT_TRUE(load(smallWorld()));
    EXPECT_EQ(world_.declaredTypeCount(), 5);
    ASSERT_EQ(world_.typeCount(), 5);
    ASSERT_EQ(world_.animationCount(), 4);

    const FigureType& first = *world_.typeAt(0);
    EXPECT_EQ(first.id, 0);
    const std::int32_t fields[] = {first.baseY,  first.ySpread,   first.layer,     first.baseSpeed,   first.speedSpread,
                                   first.points, first.maxCount, first.hitPoints, first.spawnChance, first.motionMode};
    // Field i of id 0 holds i - 3, which pins the order in which the parameter values map to
    // fields.
    for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(fields[i], i - 3) << "field " << i;
    EXPECT_FALSE(first.mirrored);
    EXPECT_EQ(first.lastSpawnTick, 5000u);
    EXPECT_TRUE(first.figures.empty());
    EXPECT_TRUE(first.hasOwnAnimation);
    EXPECT_EQ(first.ownAnimation.frameCount(), 3);
    // Type 0's death index 0 names itself, so its death animation is its own.
    EXPECT_EQ(first.deathAnimation, &first.ownAnimation);

    struct Expect {
        std::int32_t id, index;
        bool mirrored, hasOwn;
        const SpriteAnimation* death;
    };
    // Type 1 has no death record, so its index is -1 and it has no animation. Types 2 and 4 name
    // type 2 and link to its own animation, even though type 2 loaded none. Type 3 names 7, beyond
    // the five types, so it links nowhere.
    const Expect expected[] = {
        {4, -1, true, false, nullptr},
        {5, 2, false, false, &world_.typeAt(2)->ownAnimation},
        {9, 7, true, true, nullptr},
        {6, 2, false, false, &world_.typeAt(2)->ownAnimation},
    };
    for (std::int32_t i = 1; i < 5; ++i) {
        const FigureType& t = *world_.typeAt(i);
        const Expect& e = expected[i - 1];
        EXPECT_EQ(t.id, e.id) << i;
        EXPECT_EQ(t.baseY, e.id * 100 - 3) << i;
        EXPECT_EQ(t.deathAnimationIndex, e.index) << i;
        EXPECT_EQ(t.mirrored, e.mirrored) << i;
        EXPECT_EQ(t.hasOwnAnimation, e.hasOwn) << i;
        EXPECT_EQ(t.deathAnimation, e.death) << i;
    }
    EXPECT_EQ(world_.typeAt(4)->deathAnimation->totalDuration(), 0) << "an empty death animation";
    EXPECT_EQ(world_.typeAt(-1), nullptr);
    EXPECT_EQ(world_.typeAt(5), nullptr);

    // The first look with an id wins; mirrored frames only where a mirrored type uses the look.
    ASSERT_NE(world_.findAnimation(0), nullptr);
    // 675 = 3 * 225, which is the first look with id 0.
    EXPECT_EQ(world_.findAnimation(0)->animation.totalDuration(), 675);
    EXPECT_FALSE(world_.findAnimation(0)->animation.isMirroredBuilt());
    ASSERT_NE(world_.findAnimation(4), nullptr);
    // Look 4 gets mirrored frames because type 4 is mirrored.
    EXPECT_TRUE(world_.findAnimation(4)->animation.isMirroredBuilt());
    EXPECT_NE(world_.findAnimation(4)->animation.mirroredFrame(1), nullptr);
    EXPECT_EQ(world_.findAnimation(9), nullptr);
}

TEST_F(FigureWorldTest, EmptyWorldLoadsAndLoadingStartsOver) {
    ASSERT_TRUE(load(concat({record(dataformat::tag::kTypeCount, u32le(0)), record(dataformat::tag::kLookCount, u32le(0))})));
    EXPECT_EQ(world_.typeCount(), 0);
    // Loading twice leaves five types, not ten, because each load replaces what was there.
    ASSERT_TRUE(load(smallWorld()));
    ASSERT_TRUE(load(smallWorld()));
    EXPECT_EQ(world_.typeCount(), 5);
    EXPECT_EQ(world_.animationCount(), 4);

    world_.effects().push_back(HitEffect{1, 2, 3, &world_.typeAt(0)->ownAnimation, 0});
    world_.popups().push_back(ScorePopup{});
    // clear drops the effects together with the types and looks, but the popups survive it.
    world_.clear();
    EXPECT_EQ(world_.typeCount(), 0);
    EXPECT_EQ(world_.animationCount(), 0);
    EXPECT_EQ(world_.declaredTypeCount(), 0);
    EXPECT_TRUE(world_.effects().empty()) << "effects point into the types";
    EXPECT_EQ(world_.popups().size(), 1u);
}

TEST_F(FigureWorldTest, DamagedFilesFailCleanly) {
    const Bytes f3 = parameterRecord(params(3));
    const Bytes shortF3 = record(dataformat::tag::kTypeParameters, Bytes(44, 0));
    const Bytes noLooks = record(dataformat::tag::kLookCount, u32le(0));
    struct Case {
        const char* what;
        Bytes data;
        std::int32_t typesKept;
    };
    // typesKept shows how many types a failed load leaves behind. A bad or short count, or a count
    // the entry cannot hold, fails before any type is made. A failure inside or after the type
    // blocks leaves the declared number of types, including those whose blocks were never read.
    const Case cases[] = {
        {"empty entry", Bytes{}, 0},
        {"first record is not F1", concat({record(dataformat::tag::kLookCount, u32le(0)), noLooks}), 0},
        {"F1 without its count", concat({record(dataformat::tag::kTypeCount, Bytes{1, 0}), f3, noLooks}), 0},
        {"four billion types", concat({record(dataformat::tag::kTypeCount, u32le(0xFFFFFFFF)), f3, noLooks}), 0},
        {"more types than the entry can hold", concat({record(dataformat::tag::kTypeCount, u32le(3)), f3, noLooks}), 0},
        {"type block without F3", concat({record(dataformat::tag::kTypeCount, u32le(1)), record(dataformat::tag::kTypeSound, Bytes(60, 1)), noLooks}), 1},
        {"more types than blocks", concat({record(dataformat::tag::kTypeCount, u32le(2)), f3, record(dataformat::tag::kTypeSound, Bytes(60, 1)), noLooks}), 2},
        {"F3 one byte short", concat({record(dataformat::tag::kTypeCount, u32le(1)), shortF3, noLooks}), 1},
        {"EX too short", concat({record(dataformat::tag::kTypeCount, u32le(1)), record(dataformat::tag::kDeathLook, u32le(0)), f3, noLooks}), 1},
        {"own animation with frame count 0",
         concat({record(dataformat::tag::kTypeCount, u32le(1)), deathRecord(0, 1), record(dataformat::tag::kFrameCount, u32le(0)), record(dataformat::tag::kTimings), f3, noLooks}), 1},
        {"no F4", concat({record(dataformat::tag::kTypeCount, u32le(1)), f3}), 1},
        {"F4 is another record", concat({record(dataformat::tag::kTypeCount, u32le(1)), f3, record(dataformat::tag::kLookId, u32le(0))}), 1},
        {"four billion looks", concat({record(dataformat::tag::kTypeCount, u32le(1)), f3, record(dataformat::tag::kLookCount, u32le(0xFFFFFFFF)), lookBlock(3, {9})}),
         1},
        {"look without F6", concat({record(dataformat::tag::kTypeCount, u32le(1)), f3, record(dataformat::tag::kLookCount, u32le(1)), animationBlock({9})}), 1},
        {"look closed by another record",
         concat({record(dataformat::tag::kTypeCount, u32le(1)), f3, record(dataformat::tag::kLookCount, u32le(1)), animationBlock({9}), record("F7", u32le(3))}), 1},
        {"more looks than blocks", concat({record(dataformat::tag::kTypeCount, u32le(1)), f3, record(dataformat::tag::kLookCount, u32le(2)), lookBlock(3, {9})}), 1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(load(c.data)) << c.what;
        EXPECT_EQ(world_.typeCount(), c.typesKept) << c.what;
    }
    // A null stream or a null device makes the load fail outright.
    EXPECT_FALSE(world_.load(nullptr, device_.get()));
    Entry entry(smallWorld());
    EXPECT_FALSE(world_.load(entry.stream(), nullptr));
}

}  // namespace
