#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "display/surface.h"
#include "highscore/highscore_owner.h"
#include "platform/clock.h"
#include "platform/key_value_store.h"
#include "platform/messages.h"
#include "platform/video_system.h"

// The best scores with the players' names, the curtain that uncovers them and
// the entry of a new name.
class HighscoreTable {
public:
    static constexpr std::int32_t kCapacity = 10;
    static constexpr std::int32_t kNameBytes = 12;  // 11 characters and the terminator
    static constexpr std::int32_t kFirstRowY = 80;
    static constexpr std::int32_t kRowStep = 38;

    // The largest stored table text that is read.
    static constexpr std::size_t kLargestText = 10240;

    // What a typed name may hold: letters, digits and spaces.
    static bool isNameCharacter(std::int32_t code) {
        return code == ' ' || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
               (code >= 'a' && code <= 'z');
    }

    HighscoreTable();
    // Saves under the owner's table name, then releases.
    ~HighscoreTable();
    HighscoreTable(const HighscoreTable&) = delete;
    HighscoreTable& operator=(const HighscoreTable&) = delete;

    void setOwner(HighscoreOwner* owner) { owner_ = owner; }
    // Where the table is kept; without a store nothing is loaded or saved.
    void setStore(platform::KeyValueStore* store) { store_ = store; }
    void setDefaults();
    // Starts a new showing of the screen; rows and editing stay.
    void resetEntry();
    void release();
    void onChar(std::int32_t code);
    // Places newScore into the rows (once per showing, on the first uncovered frame).
    void makeOffer();
    bool isUncovered() const;
    // One frame of the highscore screen: the kept picture, the curtain that
    // uncovers the table, then the table with the name being typed.
    void draw(platform::VideoSurface* target, const platform::Rect* clip, platform::Clock& clock);

    // The table under "Software\Marrowdale\<name>": the shared root first,
    // unless this player cannot write there and has a table of their own. A
    // stored table whose check value does not match brings back the built-in
    // rows. False when nothing readable is stored; the rows then stay.
    bool load(const char* name);
    // True when written, and for an empty name, which stores nothing.
    bool save(const char* name);
    // The stored form: one "name, score" line per row.
    std::string text() const;
    // Rows from the stored form; at most kCapacity rows, names cut to fit.
    void parse(const std::string& text);

    char names[kCapacity][kNameBytes] = {};
    std::int32_t scores[kCapacity] = {};
    std::int32_t count = 0;
    std::int32_t revealFrames = 0;
    std::int32_t revealX = -1;
    std::uint32_t revealStart = 0;
    Surface image;
    std::unique_ptr<platform::VideoSurface> capturedFrame;
    std::int32_t newScore = 0;
    bool inserted = false;  // this showing has drawn the table (and offered newScore)
    bool done = false;
    std::int32_t editY = 0;
    std::int32_t editRow = -1;

private:
    void drawCurtain(platform::VideoSurface* target, const platform::Rect* clip, platform::Clock& clock);
    void drawTable(platform::VideoSurface* target, const platform::Rect* clip, platform::Clock& clock);

    HighscoreOwner* owner_ = nullptr;
    platform::KeyValueStore* store_ = nullptr;
};
