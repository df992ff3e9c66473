/*
 * Plays rounds on the round data through the real window procedure and frame, using a manual clock
 * and a deterministic random source. It checks edge scrolling, draw order against the landscape,
 * which figure a shot reaches, scoring and magazine reloads. RoundTest swaps its own generator
 * into the random source for the fixture's lifetime. startRound must run first; it loads the files
 * and clicks past the title. place and clearFigures edit the figure lists directly, and the next
 * frame gives those figures their screen positions. shownLayer classifies a pixel of the last
 * frame by its nearest known colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "loaded_game.h"
#include "fakes/scripted_random.h"
#include "round_data.h"
#include "shell/edge_scroll.h"

using namespace platform;

namespace {

// A round on the landscape and figures of round_data.h, with a fixed
// sequence of random numbers.
class RoundTest : public LoadedGameTest {
protected:
    // The constructor routes random draws to draws_, and the destructor puts sequence back as the
    // inner source.
    RoundTest() { random.setInner(draws_); }
    ~RoundTest() override { random.setInner(sequence); }

    MessageResult send(std::uint32_t id, std::int32_t x, std::int32_t y) {
        // The coordinates travel packed into lParam by pointParam, with wParam 0.
        return app.windowProcedure(game.mainWindow.window, id, 0, pointParam(x, y));
    }
    void click(std::int32_t x, std::int32_t y) {
        // The move comes before the press so that the game's mouse position is the clicked point.
        send(WM_MOUSEMOVE, x, y);
        send(WM_LBUTTONDOWN, x, y);
    }

    void startRound() {
        start(rounddata::roundFiles());
        // The counts come from round_data: five landscape layers and four figure types. A click in
        // the middle of the title screen starts play.
        ASSERT_EQ(game.background.layerCount(), 5);
        ASSERT_EQ(game.world.typeCount(), 4);
        ASSERT_EQ(game.state, GameState::Title);
        click(320, 240);
        ASSERT_EQ(game.state, GameState::Playing);
    }

    // typeAt is dereferenced unchecked, so i must be in the range 0 to typeCount() - 1.
    FigureType& type(std::int32_t i) { return *game.world.typeAt(i); }

    // A still figure of type i, drawn by the next frame at layer x.
    void place(std::int32_t i, std::int32_t x, std::int32_t y, std::int32_t hitPoints = 1) {
        Figure f;
        f.startX = x;
        f.homeY = y;
        // Speed 0 with motionStart at the current tick keeps the figure at startX on every later
        // frame.
        f.speed = 0;
        f.motionStart = clock.now();
        f.hitPoints = hitPoints;
        type(i).figures.push_back(f);
    }
    void clearFigures() {
        for (std::int32_t i = 0; i < game.world.typeCount(); ++i) type(i).figures.clear();
    }

    // What a pixel of the last frame shows: the figures' colour or a landscape layer.
    std::int32_t shownLayer(std::int32_t x, std::int32_t y) {
        // Picks whichever reference colour is nearest by squared RGB distance. The figure colour
        // is the starting best, and a layer replaces it only when strictly nearer, so a tie counts
        // as the figure. A pixel of (20, 150, 20) is at distance 0 from layer 1, so the result is
        // 1. The burst colour is not a candidate.
        const Colour c = pixel(x, y);
        auto distance = [&c](const fixture::Rgb& e) {
            return (c.r - e.r) * (c.r - e.r) + (c.g - e.g) * (c.g - e.g) + (c.b - e.b) * (c.b - e.b);
        };
        std::int32_t best = kFigure;
        std::int32_t bestDistance = distance(rounddata::kLookColour);
        for (std::size_t i = 0; i < rounddata::landscape().size(); ++i) {
            const std::int32_t d = distance(rounddata::landscape()[i].colour);
            if (d < bestDistance) {
                best = static_cast<std::int32_t>(i);
                bestDistance = d;
            }
        }
        return best;
    }
    // -2 cannot be confused with any landscape index from 0 to 4.
    static constexpr std::int32_t kFigure = -2;

private:
    std::uint32_t seed_ = 7;
    ScriptedRandom draws_{[this] {
        // A linear congruential step from seed 7. The first step gives 3429651764. Shifting it
        // right by 16 gives 52332, and masking with 0x7FFF gives 19564. Every draw lies between 0
        // and 32767.
        seed_ = seed_ * 1103515245u + 12345u;
        return static_cast<std::int32_t>((seed_ >> 16) & 0x7FFF);
    }};
};

// Pairs a figure with its type, so that a check can read the type's layer and points. The pointers
// point into the type's figures vector, so seen is rebuilt after each frame.
struct Seen {
    FigureType* type;
    Figure* figure;
};

// The look is a kLookSize square centred on the figure and half-open on its right and bottom
// edges. A figure at screenX 100 covers x from 88 to 111.
bool covers(const Figure& f, std::int32_t x, std::int32_t y) {
    const std::int32_t half = rounddata::kLookSize / 2;
    return x >= f.screenX - half && x < f.screenX + half && y >= f.drawnY - half && y < f.drawnY + half;
}

TEST_F(RoundTest, AScriptedPlayerScoresWhatTheFiguresItShotDownAreWorth) {
    startRound();
    // 2500 is the widest layer and 640 the view width, so the scroll limit is 1860.
    const std::int32_t maxScroll = 2500 - 640;
    std::int32_t expected = 0;
    std::int32_t lowestScroll = maxScroll;
    std::int32_t highestScroll = 0;
    int downed = 0;
    int hits = 0;
    int shieldedShots = 0;
    int orderChecks = 0;
    int frames = 0;

    // The round ends when the state leaves Playing. The cap of 5000 frames of 40 ms each stops a
    // round that never ends.
    while (game.state == GameState::Playing && frames < 5000) {
        clock.advance(40);
        ++frames;
        // The first seconds sweep the landscape to both ends by the mouse at the edges.
        if (frames == 1) send(WM_MOUSEMOVE, 639, 300);
        if (frames == 60) send(WM_MOUSEMOVE, 0, 300);
        if (frames == 120) send(WM_MOUSEMOVE, 320, 300);
        const std::int32_t scrollBefore = game.view.scrollX;
        game.frame();
        if (game.state != GameState::Playing) break;
        if (frames > 1) {
            const std::int32_t step = edgeScrollStep(game.view.mouseX, 640, 40);
            // Each frame's scroll must equal the previous scroll plus edgeScrollStep, clamped to
            // the range 0 to maxScroll.
            ASSERT_EQ(game.view.scrollX, std::clamp(scrollBefore + step, 0, maxScroll)) << "frame " << frames;
        }
        lowestScroll = std::min(lowestScroll, game.view.scrollX);
        highestScroll = std::max(highestScroll, game.view.scrollX);

        std::vector<Seen> seen;
        for (std::int32_t i = 0; i < game.world.typeCount(); ++i) {
            for (Figure& f : type(i).figures) seen.push_back({&type(i), &f});
        }
        // True when no other figure's square covers the point, so the pixel there can only belong
        // to s.
        auto alone = [&seen](const Seen& s, std::int32_t x, std::int32_t y) {
            for (const Seen& other : seen) {
                if (other.figure != s.figure && covers(*other.figure, x, y)) return false;
            }
            return true;
        };
        auto inView = [](const Figure& f) {
            // The margins keep the whole 24-pixel look inside the 640-pixel width; x runs from 14
            // to 625 and y from 50 to 399.
            return f.screenX >= 14 && f.screenX < 626 && f.drawnY >= 50 && f.drawnY < 400;
        };

        // Draw order: a figure shows unless a nearer landscape layer is solid
        // at its centre. Popups, bursts and the cursor are left out of the check.
        if (game.world.popups().empty() && game.world.effects().empty()) {
            for (const Seen& s : seen) {
                const Figure& f = *s.figure;
                if (!inView(f) || !alone(s, f.screenX, f.drawnY)) continue;
                // Figures within 20 pixels of the cursor are skipped, because the cursor may be
                // drawn over them.
                if (std::abs(f.screenX - game.view.mouseX) < 20 && std::abs(f.drawnY - game.view.mouseY) < 20) continue;
                const std::int32_t front = game.background.layerAt(f.screenX, f.drawnY);
                const std::int32_t shown = shownLayer(f.screenX, f.drawnY);
                // When layerAt reports a layer with a higher index than the figure's layer, the
                // pixel must show that layer. Otherwise it must show the figure's colour. A type
                // at layer 5 is therefore always visible, since the landscape indices stop at 4.
                EXPECT_EQ(shown, front > s.type->layer ? front : kFigure)
                    << "figure of layer " << s.type->layer << " at " << f.screenX << "," << f.drawnY;
                ++orderChecks;
            }
        }

        // Shooting begins at frame 130, once the scroll sweep has ended, and happens on every
        // fourth frame.
        if (frames < 130 || frames % 4 != 0) continue;
        if (!game.screen.hasShots()) {
            // With the magazine empty, a right click must refill it to 10 shots.
            send(WM_RBUTTONDOWN, game.view.mouseX, game.view.mouseY);
            ASSERT_EQ(game.screen.round.shotsLeft, 10);
            continue;
        }
        const std::int32_t shotsBefore = game.screen.round.shotsLeft;
        const std::int32_t scoreBefore = game.screen.round.score;
        // Every fifth shot goes for a figure behind scenery, when one is in view.
        const bool wantShielded = (shotsBefore % 5) == 0;
        const Seen* target = nullptr;
        for (const Seen& s : seen) {
            const Figure& f = *s.figure;
            if (!inView(f) || !alone(s, f.screenX, f.drawnY)) continue;
            const bool shielded = game.background.layerAt(f.screenX, f.drawnY) > s.type->layer;
            // The first candidate in view is kept as a fallback. The first one whose shielding
            // matches the wish replaces it and ends the search.
            if (target == nullptr || shielded == wantShielded) target = &s;
            if (shielded == wantShielded) break;
        }
        bool fired = false;
        if (target != nullptr) {
            const Seen& s = *target;
            const Figure& f = *s.figure;
            const bool shielded = game.background.layerAt(f.screenX, f.drawnY) > s.type->layer;
            const std::size_t countBefore = s.type->figures.size();
            const std::int32_t hitPoints = f.hitPoints;
            const std::int32_t points = s.type->points;
            click(f.screenX, f.drawnY);
            fired = true;
            if (shielded) {
                ++shieldedShots;
                EXPECT_EQ(s.type->figures.size(), countBefore) << "scenery in front takes the shot";
            } else {
                ++hits;
                // Only a figure on its last hit point should vanish and score. A tougher figure
                // counts as a hit but stays.
                if (hitPoints <= 1) {
                    ++downed;
                    // expected never goes below zero, because the type with -100 points could
                    // otherwise pull it negative.
                    expected = std::max(0, expected + points);
                    EXPECT_EQ(s.type->figures.size(), countBefore - 1);
                }
            }
        }
        if (!fired) continue;
        EXPECT_EQ(game.screen.round.shotsLeft, shotsBefore - 1);
        // The score is compared only when a shot changed it; then it must equal the running total.
        if (game.screen.round.score != scoreBefore) {
            EXPECT_EQ(game.screen.round.score, expected);
        }
    }

    EXPECT_EQ(game.state, GameState::Highscore);
    // The score offered to the table must equal the sum of the points of the figures shot down.
    EXPECT_EQ(game.screen.highscores.newScore, expected);
    EXPECT_GT(downed, 10);
    EXPECT_GT(hits, downed) << "some figures take two shots";
    EXPECT_GT(shieldedShots, 0);
    EXPECT_GT(orderChecks, 100);
    EXPECT_EQ(lowestScroll, 0);
    EXPECT_EQ(highestScroll, maxScroll);
}

TEST_F(RoundTest, TheMagazineHoldsTenShotsAndReloadsOnlyWhenEmpty) {
    startRound();
    send(WM_MOUSEMOVE, 320, 300);
    // Clearing the figures and drawing one frame leaves the point (320, 200) empty. Each
    // odd-numbered shot then finds nothing there.
    clearFigures();
    game.frame();
    const std::int32_t x = 320;
    const std::int32_t y = 200;
    for (std::int32_t shot = 1; shot <= 10; ++shot) {
        // A type-0 figure has one hit point and scores 100. Five hits make 500 points.
        if (shot % 2 == 0) place(0, x, y);  // every other shot hits
        clock.advance(20);
        game.frame();
        click(x, y);
        EXPECT_EQ(game.screen.round.shotsLeft, 10 - shot);
        EXPECT_TRUE(type(0).figures.empty());
    }
    EXPECT_EQ(game.screen.round.score, 500);
    // With the magazine empty, the figure placed here must survive the click.
    place(0, x, y);
    game.frame();
    click(x, y);
    EXPECT_EQ(game.screen.round.shotsLeft, 0);
    EXPECT_EQ(type(0).figures.size(), 1u) << "an empty gun tests no figure";

    // A right click with 1 to 10 shots left must not change the count.
    for (std::int32_t left = 1; left <= 10; ++left) {
        game.screen.round.shotsLeft = left;
        send(WM_RBUTTONDOWN, x, y);
        EXPECT_EQ(game.screen.round.shotsLeft, left) << "a magazine with shots is not topped up";
    }
    // With 0 shots left, a right click refills the magazine in each of the three states.
    for (GameState state : {GameState::Playing, GameState::Title, GameState::Highscore}) {
        game.state = state;
        game.screen.round.shotsLeft = 0;
        send(WM_RBUTTONDOWN, x, y);
        EXPECT_EQ(game.screen.round.shotsLeft, 10);
    }

    game.state = GameState::Title;
    game.screen.round.shotsLeft = 3;
    click(320, 240);
    EXPECT_EQ(game.screen.round.shotsLeft, 10) << "a new round starts with a full magazine";
}

TEST_F(RoundTest, AShotStopsAtTheFrontmostFigureAndToughFiguresScoreOnTheirLastHit) {
    startRound();
    send(WM_MOUSEMOVE, 320, 300);
    clearFigures();
    // Type 1 is on layer 3, with 2 hit points and 250 points. Its motion mode 3 moves drawnY, so
    // the next line reads drawnY from the drawn frame.
    place(1, 320, 200, 2);  // layer 3, bobbing but standing still, two hits, 250 points
    game.frame();
    const std::int32_t y = type(1).figures.front().drawnY;
    // Type 2 is on layer 5 and scores 50. It is placed at the same point, in front of the type-1
    // figure.
    place(2, 320, y);  // layer 5, 50 points, right in front of it
    game.frame();
    // The first shot must take only the frontmost figure, the one on layer 5, so the score becomes
    // 50.
    click(320, y);
    EXPECT_TRUE(type(2).figures.empty());
    EXPECT_EQ(type(1).figures.size(), 1u);
    EXPECT_EQ(game.screen.round.score, 50);

    click(320, y);
    EXPECT_EQ(game.screen.round.score, 50) << "the first of two hits scores nothing";
    ASSERT_EQ(type(1).figures.size(), 1u);
    // The third shot uses up the second hit point of the type-1 figure. That adds 250 to the 50,
    // making 300, and 10 - 3 = 7 shots remain.
    click(320, y);
    EXPECT_EQ(game.screen.round.score, 300);
    EXPECT_TRUE(type(1).figures.empty());
    EXPECT_EQ(game.screen.round.shotsLeft, 7);

    // Behind near scenery (layer 4 is solid from y = 280), a layer 3 figure is safe.
    place(1, 320, 330);
    game.frame();
    const std::int32_t low = type(1).figures.front().drawnY;
    ASSERT_EQ(game.background.layerAt(320, low), 4);
    click(320, low);
    EXPECT_EQ(type(1).figures.size(), 1u);
    // The shot is spent even though the scenery stops it, leaving 6.
    EXPECT_EQ(game.screen.round.shotsLeft, 6);
}

}  // namespace
