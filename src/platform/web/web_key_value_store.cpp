/*
 * Applies the browser's rules to the file key store: the machine root yields no key, and keys it
 * creates flush the store folder to persistent storage after each successful commit.
 */
#include "platform/web/web_key_value_store.h"

#include <utility>

#include "platform/web/web_page.h"

namespace platform {
namespace {

// Passes every call to the wrapped file key; commit adds a flush only when the inner commit
// succeeded.
class FlushingKey final : public StoreKey {
public:
    explicit FlushingKey(std::unique_ptr<StoreKey> inner) : inner_(std::move(inner)) {}

    bool setValue(const std::string& name, StoreValueType type, const void* data, std::size_t size) override {
        return inner_->setValue(name, type, data, size);
    }
    bool commit() override {
        if (!inner_->commit()) return false;
        pageFlushStore();
        return true;
    }
    bool queryValue(const std::string& name, StoreValueType& type, void* buffer, std::size_t& size) const override {
        return inner_->queryValue(name, type, buffer, size);
    }

private:
    std::unique_ptr<StoreKey> inner_;
};

}  // namespace

WebKeyValueStore::WebKeyValueStore(const std::string& folder) : files_(StoreRoots{std::string(), folder}) {}

std::unique_ptr<StoreKey> WebKeyValueStore::createKey(StoreRoot root, const std::string& path) {
    if (root == StoreRoot::Machine) return nullptr;
    std::unique_ptr<StoreKey> key = files_.createKey(root, path);
    return key ? std::make_unique<FlushingKey>(std::move(key)) : nullptr;
}

std::unique_ptr<StoreKey> WebKeyValueStore::openKey(StoreRoot root, const std::string& path) {
    if (root == StoreRoot::Machine) return nullptr;
    // Keys opened here come back as the file store gives them, so commits through them send no
    // flush.
    return files_.openKey(root, path);
}

}  // namespace platform
