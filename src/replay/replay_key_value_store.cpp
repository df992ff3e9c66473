/*
 * Stands in for the game's key-value store during a replay, answering from the recording instead
 * of from disk. createKey and openKey ask the shared InputReplayer, through takeStore, for the
 * recorded answer of that kind, root and path. When the recording says the key was found, they
 * hand back a key object whose value queries are answered the same way. Writes and commits report
 * success and keep nothing.
 */
#include "replay/replay_key_value_store.h"

#include <cstring>

namespace replay {
namespace {

class ReplayStoreKey : public platform::StoreKey {
public:
    explicit ReplayStoreKey(InputReplayer& replayer) : replayer_(replayer) {}

    // Writes are accepted and dropped, so nothing a replayed game saves reaches the real store.
    bool setValue(const std::string&, platform::StoreValueType, const void*, std::size_t) override { return true; }
    bool commit() override { return true; }

    // The root is fixed at User whatever root opened the key. A 4-byte recorded value read into a
    // 16-byte buffer sets size to 4.
    bool queryValue(const std::string& name, platform::StoreValueType& type, void* buffer,
                    std::size_t& size) const override {
        const auto read = replayer_.takeStore(StoreRead::Kind::Value, platform::StoreRoot::User, name);
        if (!read || !read->found || read->bytes.size() > size) return false;
        type = read->type;
        // Skipped for an empty value: data() may then be null, which memcpy must not get even for
        // zero bytes.
        if (!read->bytes.empty()) std::memcpy(buffer, read->bytes.data(), read->bytes.size());
        size = read->bytes.size();
        return true;
    }

private:
    InputReplayer& replayer_;
};

}  // namespace

// Null stands for the missing key the recorded game met; a found key keeps only the replayer, not
// its path.
std::unique_ptr<platform::StoreKey> ReplayKeyValueStore::answer(StoreRead::Kind kind, platform::StoreRoot root,
                                                                const std::string& path) {
    const auto read = replayer_.takeStore(kind, root, path);
    if (!read || !read->found) return nullptr;
    return std::make_unique<ReplayStoreKey>(replayer_);
}

std::unique_ptr<platform::StoreKey> ReplayKeyValueStore::createKey(platform::StoreRoot root, const std::string& path) {
    return answer(StoreRead::Kind::CreateKey, root, path);
}

std::unique_ptr<platform::StoreKey> ReplayKeyValueStore::openKey(platform::StoreRoot root, const std::string& path) {
    return answer(StoreRead::Kind::OpenKey, root, path);
}

}  // namespace replay
