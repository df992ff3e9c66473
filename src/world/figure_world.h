#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/random_source.h"
#include "platform/video_system.h"
#include "world/figure_animation.h"
#include "world/figure_type.h"
#include "world/hit_effect.h"
#include "world/score_keeper.h"
#include "world/score_popup.h"

class ArchiveStream;
class Font;

// The figure types with their figures, the figure animations, and the hit
// effects and score popups of a round, all loaded from the figure file.
class FigureWorld {
public:
    // clock and random outlive the world: figures are timed and placed by them.
    FigureWorld(platform::Clock& clock, platform::RandomSource& random) : clock_(clock), random_(random) {}
    FigureWorld(const FigureWorld&) = delete;
    FigureWorld& operator=(const FigureWorld&) = delete;

    // Figures walk on layers 0 (the farthest) to this one (the nearest), each
    // in front of the landscape picture of the same index.
    static constexpr std::int32_t kTopLayer = 5;

    // Reads the whole figure file: "F1" type count, the type blocks, "F4"
    // animation count, the animation blocks each closed by an "F6" id.
    // Starts from empty; what a failed load read stays until the next clear.
    // sound makes the types' sounds; without it they stay silent.
    bool load(ArchiveStream* stream, platform::VideoDevice* device, const SoundDevice* sound = nullptr);
    void clear();

    // Empties the scene for a new round: popups and figures go, the spawn
    // clocks restart, and every type places its opening figures. Hit effects
    // are left to run out.
    void startRound();
    // One layer pass of the play frame, right after the background layer of
    // the same index: spawns, moves, draws and retires the figures of that
    // layer, then draws its hit effects and score popups.
    void updateLayer(std::int32_t layer, std::uint32_t now, float factor, std::int32_t scroll,
                     platform::VideoSurface* target, platform::Rect* rect, std::int32_t widest,
                     std::int32_t viewWidth, const Font& font);
    // A shot at (x - dx, y - dy) against the figures of one layer, as they
    // were last drawn: the newest figure of the last type under an opaque
    // pixel is hit, unless the landscape layer blockingLayer lies in front.
    bool hitLayer(std::int32_t layer, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy,
                  std::int32_t blockingLayer, ScoreKeeper& screen);

    // A gallery may ask for any number of figures; beyond this many a type
    // neither places nor spawns more, so a frame stays affordable.
    static constexpr std::int32_t kMostFiguresPerType = 200;

    // The first animation with that id, or null.
    FigureAnimation* findAnimation(std::int32_t id);
    // The type at that list position, or null.
    FigureType* typeAt(std::int32_t position);

    std::int32_t declaredTypeCount() const { return declaredTypeCount_; }
    std::int32_t typeCount() const { return static_cast<std::int32_t>(types_.size()); }
    std::int32_t animationCount() const { return static_cast<std::int32_t>(animations_.size()); }
    std::list<ScorePopup>& popups() { return popups_; }
    std::list<HitEffect>& effects() { return effects_; }

private:
    void updateType(FigureType& type, std::uint32_t now, float factor, std::int32_t scroll,
                    platform::VideoSurface* target, platform::Rect* rect, std::int32_t widest, std::int32_t viewWidth);
    void trySpawn(FigureType& type, std::uint32_t now, std::int32_t rightStartX);
    void moveFigures(FigureType& type, const SpriteAnimation& look, std::uint32_t now, float factor,
                     std::int32_t scroll, float range, platform::VideoSurface* target, platform::Rect* rect,
                     std::int32_t viewWidth);
    void applyHit(FigureType& type, std::list<Figure>::iterator figure, std::int32_t layer, ScoreKeeper& screen);
    void drawEffects(platform::VideoSurface* target, platform::Rect* rect, std::int32_t scroll, float factor,
                     std::int32_t layer);
    void drawPopups(platform::VideoSurface* target, platform::Rect* rect, std::int32_t scroll, float factor,
                    std::int32_t layer, const Font& font);

    void loadTypes(ArchiveStream& stream, platform::VideoDevice* device, const SoundDevice* sound);
    void resolveDeathAnimations();
    void loadAnimations(ArchiveStream& stream, platform::VideoDevice* device);
    void buildMirroredLooks(platform::VideoDevice* device);

    // A random number below n (the spread of a place, a speed, a chance).
    std::int32_t randomBelow(std::int32_t n) { return random_.draw() % n; }
    // base plus a random spread s: base - s/2 up to base + s - 1 - s/2, never below 0.
    std::int32_t spreadAround(std::int32_t base, std::int32_t s);
    Figure newFigure(std::int32_t startX);
    void setSpeedAndHeight(Figure& figure, const FigureType& type);

    platform::Clock& clock_;
    platform::RandomSource& random_;
    std::vector<std::unique_ptr<FigureAnimation>> animations_;
    std::vector<std::unique_ptr<FigureType>> types_;
    std::int32_t declaredTypeCount_ = 0;
    std::list<ScorePopup> popups_;
    std::list<HitEffect> effects_;
};
