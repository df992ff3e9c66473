#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "highscore/highscore_check.h"
#include "highscore/highscore_table.h"

using platform::StoreKey;
using platform::StoreRoot;
using platform::StoreValueType;

namespace {

constexpr char kTextValue[] = "highscore";
constexpr char kCheckValue[] = "check";

std::string keyPath(const char* name) { return std::string("Software\\Marrowdale\\") + name; }

// The number at text as the C library's atoi reads it (leading blanks, a
// sign, digits), held to the range of a score instead of overflowing.
std::int32_t readScore(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

std::string HighscoreTable::text() const {
    std::string out;
    char line[kNameBytes + 16];
    for (std::int32_t i = 0; i < std::clamp(count, 0, kCapacity); ++i) {
        std::snprintf(line, sizeof line, "%s, %d\n", names[i], scores[i]);
        out += line;
    }
    return out;
}

void HighscoreTable::parse(const std::string& text) {
    std::memset(names, 0, sizeof names);
    std::memset(scores, 0, sizeof scores);
    count = 0;
    const std::size_t length = text.size();
    std::size_t pos = 0;
    // A stored text with more lines than the table holds keeps its first rows.
    while (count < kCapacity) {
        std::size_t comma = text.find(',', pos);
        if (comma == std::string::npos) comma = length;
        const std::size_t nameStart = pos;
        pos = comma + 2;  // over the comma and the blank
        if (pos >= length) return;
        const std::size_t nameLength = std::min<std::size_t>(comma - nameStart, kNameBytes - 1);
        std::memcpy(names[count], text.data() + nameStart, nameLength);
        scores[count] = readScore(text.c_str() + pos);
        count += 1;
        const std::size_t lineFeed = text.find('\n', pos);
        if (lineFeed == std::string::npos || lineFeed + 1 >= length) return;
        pos = lineFeed + 1;
    }
}

bool HighscoreTable::load(const char* name) {
    if (store_ == nullptr || name == nullptr) return false;
    const std::string path = keyPath(name);
    std::unique_ptr<StoreKey> key = store_->openKey(StoreRoot::Machine, path);
    // A shared table this player cannot write would hide every row saved in
    // the player's own root since: read the table where the saves go.
    if (key && !store_->createKey(StoreRoot::Machine, path)) {
        if (auto own = store_->openKey(StoreRoot::User, path)) key = std::move(own);
    }
    if (!key) key = store_->openKey(StoreRoot::User, path);
    if (!key) return false;

    std::vector<char> buffer(kLargestText);
    std::size_t size = buffer.size();
    StoreValueType type = StoreValueType::Binary;
    if (!key->queryValue(kTextValue, type, buffer.data(), size) || type != StoreValueType::String) return false;
    HighscoreCheck stored{};
    std::size_t checkSize = stored.size();
    if (!key->queryValue(kCheckValue, type, stored.data(), checkSize) || type != StoreValueType::Binary ||
        checkSize != stored.size()) {
        return false;
    }
    key.reset();

    const std::string text(buffer.data(), strnlen(buffer.data(), size));
    if (highscoreCheck(text, name) != stored) {
        setDefaults();  // edited outside the game, or stored under another name
        return true;
    }
    parse(text);
    return true;
}

bool HighscoreTable::save(const char* name) {
    if (name == nullptr || name[0] == '\0') return true;
    if (store_ == nullptr) return false;
    const std::string table = text();
    const HighscoreCheck check = highscoreCheck(table, name);
    const std::string path = keyPath(name);
    std::unique_ptr<StoreKey> key = store_->createKey(StoreRoot::Machine, path);
    if (!key) key = store_->createKey(StoreRoot::User, path);
    if (!key) return false;
    // Both values go in one commit: a table never meets a check value of another.
    return key->setValue(kTextValue, StoreValueType::String, table.c_str(), table.size() + 1) &&
           key->setValue(kCheckValue, StoreValueType::Binary, check.data(), check.size()) && key->commit();
}
