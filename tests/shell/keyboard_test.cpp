/*
 * Tests that arrow-key scrolling follows held time on the clock, not frames or key repeats.
 * Scrolling is one pixel per millisecond, right adding and left subtracting. Each press gets a
 * record in game.keyboard. scrollByKeyboard counts each record's time up to its release, and an
 * expired record is removed on a later frame. The cases cover frame and repeat rates, Space held
 * alongside, the 32-bit tick wrap, a left press cutting off a held right arrow, and a repressed
 * key.
 */
#include <gtest/gtest.h>

#include "shell_fixture.h"

using namespace platform;

namespace {

// Drives the arrow keys millisecond by millisecond: key repeats arrive every
// repeatMs while held, frames every frameMs, and the frames go on after the
// release until the keyboard has accounted for everything.
std::int32_t scrollFor(Game& game, ManualClock& clock, std::uint32_t holdMs, std::uint32_t frameMs,
                       std::uint32_t repeatMs, bool withSpace) {
    const std::uint32_t start = clock.now();
    game.view.scrollX = 0;
    game.keyboard.keyDown(static_cast<std::int32_t>(VK_RIGHT));
    if (withSpace) game.keyboard.keyDown(static_cast<std::int32_t>(VK_SPACE));
    // Six frames beyond the release let the last frame count the rest of the hold and the records
    // expire and be deleted.
    for (std::uint32_t t = 1; t <= holdMs + 6 * frameMs; ++t) {
        clock.set(start + t);
        // Repeats come only while the key is held, never at 0, and must add nothing beyond the
        // held time.
        if (t < holdMs && repeatMs != 0 && t % repeatMs == 0) game.keyboard.keyDown(static_cast<std::int32_t>(VK_RIGHT));
        if (t == holdMs) {
            game.keyboard.keyUp(static_cast<std::int32_t>(VK_RIGHT));
            if (withSpace) game.keyboard.keyUp(static_cast<std::int32_t>(VK_SPACE));
        }
        // With frames every 33 ms, the last frame while held falls at 495, and a later frame
        // counts the remaining 5 ms.
        if (t % frameMs == 0) game.scrollByKeyboard();
    }
    EXPECT_EQ(game.keyboard.size(), 0u) << "everything expired and was deleted";
    return game.view.scrollX;
}

TEST_F(ShellTest, HeldArrowScrollsOnePixelPerMillisecondAtAnyRate) {
    for (std::uint32_t frameMs : {1u, 7u, 16u, 33u, 100u}) {
        for (std::uint32_t repeatMs : {0u, 5u, 33u}) {
            for (bool withSpace : {false, true}) {
                EXPECT_EQ(scrollFor(game, clock, 500, frameMs, repeatMs, withSpace), 500)
                    << "frames every " << frameMs << " ms, repeat " << repeatMs << ", space " << withSpace;
            }
        }
    }
}

TEST_F(ShellTest, ArrowHeldAcrossTheTickWrapKeepsScrollingAndExpires) {
    for (std::uint32_t frameMs : {1u, 16u, 100u}) {
        for (bool withSpace : {false, true}) {
            // Starting 250 ms before the wrap, start + t passes 0xFFFFFFFF part way through, so
            // the press and the release lie on opposite sides of the wrap.
            clock.set(0xFFFFFFFFu - 250u);
            EXPECT_EQ(scrollFor(game, clock, 500, frameMs, 33, withSpace), 500)
                << "frames every " << frameMs << " ms, space " << withSpace;
        }
    }
}

TEST_F(ShellTest, PressingLeftDropsTheHeldRightArrow) {
    clock.set(10000);
    game.keyboard.keyDown(static_cast<std::int32_t>(VK_RIGHT));
    clock.advance(100);
    game.scrollByKeyboard();
    EXPECT_EQ(game.view.scrollX, 100);
    // The left press stops the right arrow's scrolling at once: 100 - 50 gives 50.
    game.keyboard.keyDown(static_cast<std::int32_t>(VK_LEFT));
    clock.advance(50);
    game.scrollByKeyboard();
    EXPECT_EQ(game.view.scrollX, 50) << "turns left at once";
    clock.advance(50);
    game.keyboard.keyUp(static_cast<std::int32_t>(VK_LEFT));
    clock.advance(50);
    game.scrollByKeyboard();
    // Left was held 100 ms in all, so 50 + 50 more to the left brings scrollX back to 0. The 50 ms
    // after its release add nothing.
    EXPECT_EQ(game.view.scrollX, 0) << "the rest up to the release";
    for (int i = 0; i < 3; ++i) {
        clock.advance(50);
        game.scrollByKeyboard();
    }
    EXPECT_EQ(game.view.scrollX, 0) << "the right arrow, still held, no longer scrolls";
    game.keyboard.keyUp(static_cast<std::int32_t>(VK_RIGHT));
    EXPECT_EQ(game.keyboard.size(), 0u);
}

// The press is at 5000 and a frame at 5010 counts 10. The release is at 5015, and the frame at
// 5030 counts only the 5 ms up to it, giving 15.
TEST_F(ShellTest, AKeyReleasedBetweenFramesCountsItsRestOnceThenExpires) {
    clock.set(5000);
    game.keyboard.keyDown(static_cast<std::int32_t>(VK_RIGHT));
    clock.advance(10);
    game.scrollByKeyboard();
    clock.advance(5);
    game.keyboard.keyUp(static_cast<std::int32_t>(VK_RIGHT));
    clock.advance(15);
    game.scrollByKeyboard();
    EXPECT_EQ(game.view.scrollX, 15);
    clock.advance(10);
    game.scrollByKeyboard();
    EXPECT_EQ(game.view.scrollX, 15);
    // That frame found the record expired but leaves it in place; the following frame deletes it.
    EXPECT_EQ(game.keyboard.size(), 1u) << "expired, deleted by the next frame";
    game.scrollByKeyboard();
    EXPECT_EQ(game.keyboard.size(), 0u);
}

// The first hold lasts 20 ms and the second 30 ms, in separate records, so the total is 50.
TEST_F(ShellTest, ARepressedKeyGetsASecondRecordAndBothAreAccounted) {
    clock.set(1000);
    game.keyboard.keyDown(static_cast<std::int32_t>(VK_RIGHT));
    clock.advance(20);
    game.keyboard.keyUp(static_cast<std::int32_t>(VK_RIGHT));
    clock.advance(5);
    game.keyboard.keyDown(static_cast<std::int32_t>(VK_RIGHT));
    EXPECT_EQ(game.keyboard.size(), 2u);
    clock.advance(30);
    game.keyboard.keyUp(static_cast<std::int32_t>(VK_RIGHT));
    for (int i = 0; i < 6; ++i) game.scrollByKeyboard();
    EXPECT_EQ(game.view.scrollX, 50);
}

}  // namespace
