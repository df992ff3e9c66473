#pragma once

#include <memory>
#include <string>

#include "platform/posix/file_key_value_store.h"
#include "platform/key_value_store.h"

namespace platform {

// The browser's store: key files in the folder the page keeps on IndexedDB,
// written to the browser's storage after every commit. There is no shared
// machine root in a browser. Storage that is unavailable leaves the files in
// memory for this visit, which the game never notices.
class WebKeyValueStore final : public KeyValueStore {
public:
    explicit WebKeyValueStore(const std::string& folder);

    std::unique_ptr<StoreKey> createKey(StoreRoot root, const std::string& path) override;
    std::unique_ptr<StoreKey> openKey(StoreRoot root, const std::string& path) override;

private:
    FileKeyValueStore files_;
};

}  // namespace platform
