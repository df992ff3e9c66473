#pragma once

#include <memory>
#include <string>

#include "platform/key_value_store.h"

namespace platform {

// A key-value store that hands every call to another one, so that the game's
// store can be swapped after the game exists (a replay keeps the player's
// own store out of reach).
class ForwardingKeyValueStore : public KeyValueStore {
public:
    explicit ForwardingKeyValueStore(KeyValueStore& inner) : inner_(&inner) {}

    KeyValueStore& inner() const { return *inner_; }
    void setInner(KeyValueStore& inner) { inner_ = &inner; }

    std::unique_ptr<StoreKey> createKey(StoreRoot root, const std::string& path) override {
        return inner_->createKey(root, path);
    }
    std::unique_ptr<StoreKey> openKey(StoreRoot root, const std::string& path) override {
        return inner_->openKey(root, path);
    }

private:
    KeyValueStore* inner_;
};

}  // namespace platform
