/*
 * Draws one frame of a figure's destruction onto a new canvas sized by the look's burst settings.
 * Progress p = index / deathFrames drives everything. Frame 0 shows the intact figure under a
 * flash. Later frames lay smoke, then either a fireball with sparks or a dust puff with spinning
 * stars, and finally tumbling debris. Every random choice comes from Rng seeded with the caller's
 * seed, so the same seed repeats the same particles in every frame.
 */
#include "death_burst.h"

#include <algorithm>
#include <cmath>

namespace gen {
namespace {

struct Particle {
    double angle, speed, size, spin;
    int colour;
};

// Spreads count particles evenly round the circle, jittering each angle by up to 0.3 of its slot
// so they don't line up; with count 12, particle 3 lands between 2.7 and 3.3 twelfths of a turn.
// colour is always 0, 1 or 2.
std::vector<Particle> particles(std::uint32_t seed, int count, double speedLo, double speedHi) {
    Rng rng(seed);
    std::vector<Particle> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Particle{kTau * (i + rng.range(-0.3, 0.3)) / count, rng.range(speedLo, speedHi),
                               rng.range(0.6, 1.2), rng.range(-6, 6), static_cast<int>(rng.next() % 3)});
    return out;
}

// Puts the look's hotspot at (cx, cy), scales about that point and draws animation frame 0;
// save/restore keeps the transform from leaking into later drawing.
void drawFigure(cairo_t* cr, const FigureLook& look, double cx, double cy, double scale) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -look.hotspotX, -look.hotspotY);
    look.draw(cr, 0);
    cairo_restore(cr);
}

// Opacity is strength at the centre and zero at the rim, so the disc blends into what lies
// beneath.
void flash(cairo_t* cr, double cx, double cy, double r, double strength) {
    ellipsePath(cr, cx, cy, r, r);
    fillRadial(cr, cx, cy, 0, r, {{0, rgb(0xffffff, strength)}, {0.5, rgb(0xfff4c0, strength * 0.8)}, {1, rgb(0xffd070, 0)}});
}

void smoke(cairo_t* cr, double cx, double cy, double R, double p, std::uint32_t seed, const Colour& dark,
           const Colour& light) {
    // Offsetting the seed keeps the puffs from reusing the random sequence of the debris drawn
    // with seed.
    Rng rng(seed + 7);
    // Puffs keep full size until p = 0.65 and then shrink linearly to nothing at p = 1; at p =
    // 0.875, fade = 1 - 0.225/0.35 ≈ 0.36.
    const double fade = 1.0 - std::clamp((p - 0.65) / 0.35, 0.0, 1.0);
    for (int k = 0; k < 8; ++k) {
        const double a = kTau * k / 8 + rng.range(-0.3, 0.3);
        const double d = R * (0.15 + 0.55 * p) * rng.range(0.6, 1.0);
        const double r = R * (0.16 + 0.22 * std::sqrt(p)) * rng.range(0.7, 1.1) * fade;
        // Puffs under a pixel are skipped, which drops them all once fade reaches zero.
        if (r < 1.0) continue;
        // Squashed vertically, and lifted by up to 0.35 R as p grows, so the smoke rises.
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d * 0.7 - R * 0.35 * p;
        ellipsePath(cr, x, y, r, r);
        fillRadial(cr, x - r * 0.3, y - r * 0.3, 0, r * 1.2, {{0, light}, {1, dark}});
    }
}

}  // namespace

std::unique_ptr<Canvas> deathFrame(const FigureLook& look, int index, std::uint32_t seed) {
    auto canvas = std::make_unique<Canvas>(look.deathWidth, look.deathHeight);
    cairo_t* cr = canvas->cr();
    const double cx = look.deathWidth / 2.0, cy = look.deathHeight / 2.0, R = look.burstRadius;
    // The last frame still shows the final wisps: an empty frame would be wasted.
    const double p = static_cast<double>(index) / look.deathFrames;

    // The first frame returns early, before any smoke or debris.
    if (index == 0) {
        drawFigure(cr, look, cx, cy, 1.0);
        flash(cr, cx, cy, R * 0.35, 0.95);
        return canvas;
    }
    if (index == 1) drawFigure(cr, look, cx, cy, 0.85);

    // Using the same seed in every frame gives each fragment the same angle and speed throughout,
    // so it moves smoothly from frame to frame.
    const auto debris = particles(seed, 12, 0.7, 1.3);
    if (look.fireball) {
        smoke(cr, cx, cy, R, p, seed, rgb(0x3a3838, 0.9), rgb(0x8a8580, 0.95));
        // The fireball swells fast and burns down.
        const double grow = std::sin(M_PI * std::min(1.0, p * 1.5));
        // grow peaks at p = 1/3 and is back to zero at p = 2/3, so r runs from 0.25 R up to 0.85 R
        // and down again.
        const double r = R * (0.25 + 0.6 * grow);
        if (p < 0.75) {
            ellipsePath(cr, cx, cy, r, r);
            fillRadial(cr, cx, cy, 0, r, {{0, rgb(0xffffff)}, {0.25, rgb(0xfff3a0)}, {0.6, rgb(0xff9a2a)},
                                          {0.85, rgb(0xe0401a, 0.85)}, {1, rgb(0x801010, 0.0)}});
        }
        // Sparks streak outward.
        if (p < 0.8) {
            for (const Particle& s : particles(seed + 1, 14, 0.8, 1.4)) {
                // Each streak starts further out as p grows, while its length (0.28 R at first)
                // shrinks to zero at p = 1.
                const double d0 = R * s.speed * p * 1.1, d1 = d0 + R * 0.28 * (1 - p);
                cairo_move_to(cr, cx + std::cos(s.angle) * d0, cy + std::sin(s.angle) * d0);
                cairo_line_to(cr, cx + std::cos(s.angle) * d1, cy + std::sin(s.angle) * d1);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                strokeWith(cr, rgb(0xfff0a0), 2.2 * (1 - p) + 1.0);
            }
        }
    } else {
        // Living things and bystanders vanish in a soft puff of dust.
        smoke(cr, cx, cy, R * 1.05, p, seed, rgb(0xcfc8bc, 0.95), rgb(0xffffff));
        // The flash widens as its strength falls, and stops at half way.
        if (p < 0.5) flash(cr, cx, cy, R * (0.4 + p), 0.9 - p);
        for (int k = 0; k < 5; ++k) {  // little stars spinning out
            const double a = kTau * k / 5 + p * 2;
            const double d = R * (0.3 + 0.8 * p);
            // p doesn't depend on k, so past 0.85 no star is drawn at all.
            if (p > 0.85) break;
            cairo_save(cr);
            cairo_translate(cr, cx + std::cos(a) * d, cy + std::sin(a) * d * 0.8);
            cairo_rotate(cr, p * 5 + k);
            // In Cairo, the first line_to with no current point acts as move_to. Radii 6 and 2.6,
            // a tenth of a turn apart, make a five-pointed star with its first point at the top.
            for (int j = 0; j < 5; ++j) {
                const double t = kTau * j / 5 - M_PI / 2;
                cairo_line_to(cr, std::cos(t) * 6, std::sin(t) * 6);
                cairo_line_to(cr, std::cos(t + kTau / 10) * 2.6, std::sin(t + kTau / 10) * 2.6);
            }
            cairo_close_path(cr);
            fillWith(cr, rgb(0xfff27a));
            cairo_restore(cr);
        }
    }
    // Debris tumbles outward and falls.
    for (const Particle& d : debris) {
        const double dist = R * d.speed * p * 1.2;
        const double x = cx + std::cos(d.angle) * dist;
        // The p² term adds a falling drop to the straight outward flight.
        const double y = cy + std::sin(d.angle) * dist + R * 0.7 * p * p;
        const double s = (look.fireball ? 5.0 : 4.0) * d.size * (1.0 - 0.4 * p);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, d.spin * p);
        if (look.fireball) {
            cairo_move_to(cr, -s, -s * 0.6);
            cairo_line_to(cr, s * 0.9, -s * 0.8);
            cairo_line_to(cr, s * 0.5, s * 0.7);
            cairo_line_to(cr, -s * 0.7, s * 0.5);
            cairo_close_path(cr);
        } else {
            ellipsePath(cr, 0, 0, s * 1.4, s * 0.55);
        }
        // The look's debris list must not be empty; the particle's colour index picks an entry
        // modulo the list's size.
        fillWith(cr, look.debris[static_cast<std::size_t>(d.colour) % look.debris.size()]);
        cairo_restore(cr);
    }
    return canvas;
}

}  // namespace gen
