/*
 * Writes figure-world files from TypeSpec values and look blocks, and sets up RoundTest to load
 * them and run layer passes. A file holds a type count, one block per type in list order, a look
 * count and then the looks. load feeds the file through an Entry stream and asserts success. Tests
 * then push figures straight into a type's list with placeDrawn and drive the world with pass or
 * frame at the clock's current tick.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "archive/data_format.h"
#include "display/font.h"
#include "fakes/headless_video.h"
#include "fakes/manual_clock.h"
#include "fakes/scripted_random.h"
#include "platform/sdl/sdl_video_offscreen_device.h"
#include "world/figure_world.h"
#include "world/score_keeper.h"
#include "world_fixture.h"

// A figure world built from type parameters, on a manual clock with scripted
// random numbers, drawn into a 32-bit view of 640 by 480.
namespace worldtest {

struct TypeSpec {
    std::int32_t id = 0;
    std::int32_t baseY = 240;
    std::int32_t ySpread = 0;
    std::int32_t layer = 0;
    std::int32_t baseSpeed = 100;
    std::int32_t speedSpread = 0;
    std::int32_t points = 100;
    std::int32_t maxCount = 3;
    std::int32_t hitPoints = 1;
    std::int32_t spawnChance = 0;
    std::int32_t motionMode = 0;
    std::uint8_t mirrored = 0;
    // An own death animation of one blue frame per timing word, used by this type.
    std::vector<std::uint32_t> death;
    std::int32_t deathWidth = 10;
    std::int32_t deathHeight = 10;
};

inline Bytes typeBlock(const TypeSpec& t, std::int32_t position) {
    TypeParams p;
    p.id = t.id;
    // The ten values follow the order TypeParams lists, from baseY to motionMode. Swapping two
    // here would load a spec into the wrong parameter.
    const std::int32_t values[10] = {t.baseY,  t.ySpread, t.layer,     t.baseSpeed,  t.speedSpread,
                                     t.points, t.maxCount, t.hitPoints, t.spawnChance, t.motionMode};
    for (int i = 0; i < 10; ++i) p.values[i] = values[i];
    p.mirrored = t.mirrored;
    // Without its own death animation, a type is just its parameter record. With one, the block is
    // a death record naming this position with flag 1, then the frame count, the timings and one
    // blue picture per timing word, and the parameters last.
    if (t.death.empty()) return parameterRecord(p);
    Bytes own = concat({record(dataformat::tag::kFrameCount, u32le(static_cast<std::uint32_t>(t.death.size()))), record(dataformat::tag::kTimings, words(t.death))});
    for (std::size_t i = 0; i < t.death.size(); ++i) own = concat({own, image(t.deathWidth, t.deathHeight, blue)});
    return concat({deathRecord(position, 1), own, parameterRecord(p)});
}

// A look of one red w by h frame per timing word; transparent marks holes.
inline Bytes look(std::int32_t id, const std::vector<std::uint32_t>& timings, std::int32_t w = 20,
                  std::int32_t h = 20, const Transparent& transparent = nullptr) {
    // The frame count and timings come first, then one picture per timing, and the look id record
    // closes the block.
    Bytes out = concat({record(dataformat::tag::kFrameCount, u32le(static_cast<std::uint32_t>(timings.size()))), record(dataformat::tag::kTimings, words(timings))});
    for (std::size_t i = 0; i < timings.size(); ++i) out = concat({out, image(w, h, red, transparent)});
    return concat({out, record(dataformat::tag::kLookId, u32le(static_cast<std::uint32_t>(id)))});
}

inline Bytes worldFile(const std::vector<TypeSpec>& types, const std::vector<Bytes>& looks) {
    Bytes out = record(dataformat::tag::kTypeCount, u32le(static_cast<std::uint32_t>(types.size())));
    // Each type's index in the list becomes the position its death record names.
    for (std::size_t i = 0; i < types.size(); ++i) out = concat({out, typeBlock(types[i], static_cast<std::int32_t>(i))});
    out = concat({out, record(dataformat::tag::kLookCount, u32le(static_cast<std::uint32_t>(looks.size())))});
    for (const Bytes& l : looks) out = concat({out, l});
    return out;
}

// What the shot needs of the round: a score that never falls below 0.
struct Score : ScoreKeeper {
    bool hasShots() const override { return true; }
    void playEmpty() override {}
    // Points may be negative, and the total is clamped at 0: 50 then -80 leaves 0.
    void addScore(std::int32_t points) override {
        score += points;
        if (score < 0) score = 0;
    }
    std::int32_t score = 0;
};

class RoundTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kWidest = 2500;

    void load(const std::vector<TypeSpec>& types, const std::vector<Bytes>& looks) {
        Entry entry(worldFile(types, looks));
        ASSERT_TRUE(world.load(entry.stream(), device.get()));
    }

    // typeAt's result is dereferenced directly, so the position must name a loaded type.
    FigureType& type(std::int32_t position) { return *world.typeAt(position); }

    // A figure already drawn centred on (x, y) in frame 0.
    Figure& placeDrawn(std::int32_t position, std::int32_t x, std::int32_t y, std::int32_t hitPoints = 1) {
        // Screen and world x are set alike, so the figure starts where it would be at scroll 0.
        Figure f;
        f.screenX = f.worldX = x;
        f.drawnY = y;
        f.hitPoints = hitPoints;
        type(position).figures.push_back(f);
        // The reference points into the type's vector, so adding another figure to that type can
        // reallocate it and leave the reference dangling.
        return type(position).figures.back();
    }

    // One layer pass at the current tick, scrolled by scroll at factor.
    void pass(std::int32_t layer, float factor = 1.0f, std::int32_t scroll = 0) {
        world.updateLayer(layer, clock.now(), factor, scroll, view.get(), &rect, kWidest, 640, font);
    }
    void frame(float factor = 1.0f, std::int32_t scroll = 0) {
        // Six passes, layers 0 through 5, all at one tick.
        for (std::int32_t i = 0; i <= 5; ++i) pass(i, factor, scroll);
    }

    void clearView() {
        platform::Rect all{0, 0, 640, 480};
        view->colorFill(&all, 0);
    }
    std::uint32_t px(std::int32_t x, std::int32_t y) { return pixelAt(*view, x, y); }

    ManualClock clock{1000};
    ScriptedRandom rng;
    std::unique_ptr<platform::VideoDevice> device = platform::createOffscreenDevice(platform::kFormat32);
    // view is made from device, and world from clock and rng, so these members must stay declared
    // after what they use.
    std::unique_ptr<platform::VideoSurface> view = device->createSurface(640, 480);
    platform::Rect rect{0, 0, 640, 480};
    Font font;
    FigureWorld world{clock, rng};
    Score score;
};

}  // namespace worldtest
