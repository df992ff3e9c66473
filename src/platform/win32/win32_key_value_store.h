#pragma once

#include "platform/key_value_store.h"

namespace platform {

// The key-value store on the registry: the machine root is
// HKEY_LOCAL_MACHINE, the user root HKEY_CURRENT_USER. Keys are made with
// the access the system gives by default: never opened to every user.
class Win32KeyValueStore final : public KeyValueStore {
public:
    std::unique_ptr<StoreKey> createKey(StoreRoot root, const std::string& path) override;
    std::unique_ptr<StoreKey> openKey(StoreRoot root, const std::string& path) override;
};

}  // namespace platform
