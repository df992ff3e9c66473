#pragma once

#include <string>
#include <utility>

#include "display/font.h"
#include "highscore/highscore_owner.h"

// The screen a table belongs to: a 640x480 picture, a font without glyphs
// until a test gives it a sheet, and the name the table is kept under.
class TableOwner : public HighscoreOwner {
public:
    explicit TableOwner(std::string name = "") : name_(std::move(name)) {}

    std::int32_t pictureWidth() const override { return 640; }
    std::int32_t pictureHeight() const override { return 480; }
    const char* tableName() const override { return name_.c_str(); }
    const Font& tableFont() const override { return font; }

    Font font;

private:
    std::string name_;
};
