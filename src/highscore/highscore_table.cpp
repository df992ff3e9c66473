/*
 * Fills and edits the rows. setDefaults loads nine built-in rows from 900 down to 100 and clears
 * the showing. makeOffer puts newScore above the first strictly lower score, moves the rows below
 * it down one and marks that row for editing. onChar types into that row only once the curtain is
 * uncovered, and Return ends editing and saves at once. The destructor saves under the owner's
 * table name before releasing.
 */
#include "highscore/highscore_table.h"

#include <cstring>

#include "platform/messages.h"

namespace {

struct BuiltInRow {
    const char* name;
    std::int32_t score;
};

constexpr BuiltInRow kBuiltInRows[] = {
    {"Quillon", 900}, {"Fenna", 800}, {"Pavel", 700}, {"Dorle", 600}, {"Selma", 500},
    {"Kerwin", 400},  {"Lumar", 300}, {"Ostin", 200}, {"Velko", 100},
};

}  // namespace

HighscoreTable::HighscoreTable() { setDefaults(); }

HighscoreTable::~HighscoreTable() {
    if (owner_ != nullptr) save(owner_->tableName());
    release();
}

void HighscoreTable::setDefaults() {
    std::memset(names, 0, sizeof names);
    std::memset(scores, 0, sizeof scores);
    count = 0;
    for (const auto& row : kBuiltInRows) {
        std::strncpy(names[count], row.name, kNameBytes - 1);
        scores[count] = row.score;
        ++count;
    }
    capturedFrame.reset();
    editRow = -1;
    editY = 0;
    inserted = false;
    done = false;
    resetEntry();
}

void HighscoreTable::resetEntry() {
    revealX = -1;
    revealFrames = 0;
    revealStart = 0;
    newScore = 0;
    inserted = false;
}

void HighscoreTable::release() {
    resetEntry();
    capturedFrame.reset();
    image.destroy();
}

// With width 640, revealX must reach 630, which is the start of the last 10-pixel curtain column.
bool HighscoreTable::isUncovered() const {
    const std::int32_t width = owner_ ? owner_->pictureWidth() : 640;
    return revealX >= width - 10;
}

void HighscoreTable::makeOffer() {
    // Entered with Escape there is no score to offer, even to a stored row below zero.
    if (newScore <= 0) return;
    for (std::int32_t i = 0; i < count; ++i) {
        // For example, rows 900 to 100 with newScore 650 insert it at row 3, giving editY 80 +
        // 38·3 = 194; an equal score stays above the new one.
        if (scores[i] < newScore) {
            for (std::int32_t j = count - 1; j > i; --j) {
                std::memcpy(names[j], names[j - 1], kNameBytes);
                scores[j] = scores[j - 1];
            }
            std::memset(names[i], 0, kNameBytes);
            scores[i] = newScore;
            editRow = i;
            editY = kFirstRowY + kRowStep * i;
            return;
        }
    }
}

void HighscoreTable::onChar(std::int32_t code) {
    if (!isUncovered()) return;
    // While no row is being edited, only Return matters, and it ends the screen.
    if (editRow < 0) {
        if (code == platform::kCharReturn) done = true;
        return;
    }
    if (code != platform::kCharBackspace && code != platform::kCharReturn && !isNameCharacter(code)) return;
    char* name = names[editRow];
    const std::size_t n = std::strlen(name);
    if (code == platform::kCharReturn) {
        editRow = -1;
        editY = 0;
        // Stored now, so a crash or a kill later does not take the name with it.
        if (owner_ != nullptr) save(owner_->tableName());
    } else if (code == platform::kCharBackspace) {
        if (n > 0) name[n - 1] = '\0';
    } else if (n < static_cast<std::size_t>(kNameBytes - 1)) {
        name[n] = static_cast<char>(code);
        name[n + 1] = '\0';
    }
}
