#pragma once

#include <memory>
#include <string>

#include "platform/key_value_store.h"

namespace platform {

// The store of a platform that has none: no key opens, none can be made, so
// the game plays with its built-in table and keeps what is entered only
// while it runs.
class AbsentKeyValueStore final : public KeyValueStore {
public:
    std::unique_ptr<StoreKey> createKey(StoreRoot, const std::string&) override { return nullptr; }
    std::unique_ptr<StoreKey> openKey(StoreRoot, const std::string&) override { return nullptr; }
};

}  // namespace platform
