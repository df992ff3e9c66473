#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fakes/picture_encoder.h"
#include "game_data.h"

// A game to play a round in: a real landscape of five layers and figure types
// spread over the figure layers, on top of the small game of game_data.h.
namespace rounddata {

using fixture::Bytes;

struct LayerSpec {
    std::int32_t width;
    fixture::Rgb colour;
    std::int32_t opaqueFromY;  // rows above are transparent
};

struct FigureSpec {
    std::int32_t baseY, ySpread, layer, baseSpeed, speedSpread, points, maxCount, hitPoints, spawnChance,
        motionMode;
    bool dies;  // bursts with its own two-frame death animation
};

// Each 24 by 24 look is one colour; the burst is 16 by 16.
constexpr std::int32_t kLookSize = 24;
constexpr fixture::Rgb kLookColour{230, 20, 20};
constexpr fixture::Rgb kBurstColour{250, 240, 60};

// "back.nb": "PI", then one masked picture per layer.
Bytes landscapeFile(const std::vector<LayerSpec>& layers);
// "figur.xx": the types in order, each with a look whose id is its position.
Bytes figureFile(const std::vector<FigureSpec>& types);

// Widest layer 2500: the landscape scrolls from 0 to 1860.
const std::vector<LayerSpec>& landscape();
const std::vector<FigureSpec>& figureTypes();

std::map<std::string, Bytes> roundFiles(const gamedata::Settings& s = gamedata::Settings{});

}  // namespace rounddata
