#pragma once

#include <array>
#include <cstdint>
#include <string>

// The 16 bytes stored beside a table. They tell a table this game wrote
// from one edited elsewhere, or moved under another name.
using HighscoreCheck = std::array<std::uint8_t, 16>;

// MD5 over the table text framed by the game's own constants and followed by
// the table's name, every byte masked with the game's own byte.
HighscoreCheck highscoreCheck(const std::string& tableText, const std::string& name);
