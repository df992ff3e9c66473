// Stored highscore texts through the table's load, each with the check value
// the game would have written for it, so every input reaches the parse. The
// rows that come out must fit the table and survive a save and a load. The
// same bytes also go through the reader of the store's key files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "highscore/highscore_check.h"
#include "highscore/highscore_table.h"
#include "platform/stored_values.h"

namespace {

using platform::StoreValueType;

struct Value {
    StoreValueType type;
    std::string bytes;
};

// One key in memory, enough for the table.
class MemoryKey final : public platform::StoreKey {
public:
    explicit MemoryKey(std::map<std::string, Value>& values) : values_(values) {}
    bool setValue(const std::string& name, StoreValueType type, const void* data, std::size_t size) override {
        values_[name] = Value{type, std::string(static_cast<const char*>(data), size)};
        return true;
    }
    bool commit() override { return true; }
    bool queryValue(const std::string& name, StoreValueType& type, void* buffer, std::size_t& size) const override {
        auto it = values_.find(name);
        if (it == values_.end() || it->second.bytes.size() > size) return false;
        std::memcpy(buffer, it->second.bytes.data(), it->second.bytes.size());
        type = it->second.type;
        size = it->second.bytes.size();
        return true;
    }

private:
    std::map<std::string, Value>& values_;
};

class MemoryStore final : public platform::KeyValueStore {
public:
    std::unique_ptr<platform::StoreKey> createKey(platform::StoreRoot, const std::string&) override {
        return std::make_unique<MemoryKey>(values);
    }
    std::unique_ptr<platform::StoreKey> openKey(platform::StoreRoot, const std::string&) override {
        return std::make_unique<MemoryKey>(values);
    }
    std::map<std::string, Value> values;
};

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* kName = "Shooter";
    const std::string stored(reinterpret_cast<const char*>(data), size);
    const HighscoreCheck value = highscoreCheck(std::string(stored.c_str()), kName);
    MemoryStore store;
    store.values["highscore"] = Value{StoreValueType::String, stored};
    store.values["check"] = Value{StoreValueType::Binary, std::string(value.begin(), value.end())};

    HighscoreTable table;
    table.setStore(&store);
    const bool loaded = table.load(kName);
    check(loaded == (size <= HighscoreTable::kLargestText));
    check(table.count >= 0 && table.count <= HighscoreTable::kCapacity);
    for (const auto& name : table.names) check(std::memchr(name, '\0', sizeof name) != nullptr);

    const std::string text = table.text();
    check(table.save(kName));
    HighscoreTable again;
    again.setStore(&store);
    check(again.load(kName));
    check(again.text() == text);

    platform::StoredValues values;
    if (platform::readValuesText(stored, values)) {
        platform::StoredValues reread;
        check(platform::readValuesText(platform::valuesText(values), reread));
        check(platform::valuesText(reread) == platform::valuesText(values));
    }
    return 0;
}
