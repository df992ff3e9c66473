/*
 * Wraps a key-value store so that each key open or create, and each value read, is written to the
 * replay as a StoreRead, whether or not it was found, while the inner store does the work. record
 * logs the key request and wraps any key the inner store returned. That wrapper logs each
 * queryValue and passes setValue and commit straight through, unlogged.
 */
#include "replay/recording_key_value_store.h"

#include <utility>

namespace replay {
namespace {

class RecordingStoreKey : public platform::StoreKey {
public:
    RecordingStoreKey(std::unique_ptr<platform::StoreKey> inner, ReplayWriter& writer)
        : inner_(std::move(inner)), writer_(writer) {}

    bool setValue(const std::string& name, platform::StoreValueType type, const void* data, std::size_t size) override {
        return inner_->setValue(name, type, data, size);
    }
    bool commit() override { return inner_->commit(); }

    bool queryValue(const std::string& name, platform::StoreValueType& type, void* buffer,
                    std::size_t& size) const override {
        // The read is recorded after the inner query, so type and size are kept as that query left
        // them, even when nothing was found; the bytes are copied only when the value was found.
        const bool found = inner_->queryValue(name, type, buffer, size);
        StoreRead read;
        read.kind = StoreRead::Kind::Value;
        read.name = name;
        read.found = found;
        read.type = type;
        read.size = size;
        if (found) {
            const auto* bytes = static_cast<const std::uint8_t*>(buffer);
            read.bytes.assign(bytes, bytes + size);
        }
        writer_.store(read);
        return found;
    }

private:
    std::unique_ptr<platform::StoreKey> inner_;
    ReplayWriter& writer_;
};

}  // namespace

std::unique_ptr<platform::StoreKey> RecordingKeyValueStore::record(StoreRead::Kind kind, platform::StoreRoot root,
                                                                    const std::string& path,
                                                                    std::unique_ptr<platform::StoreKey> key) {
    StoreRead read;
    read.kind = kind;
    read.root = root;
    read.name = path;
    // A null key is recorded as not found and handed back as null, with no wrapper around it.
    read.found = key != nullptr;
    writer_.store(read);
    if (!key) return nullptr;
    return std::make_unique<RecordingStoreKey>(std::move(key), writer_);
}

std::unique_ptr<platform::StoreKey> RecordingKeyValueStore::createKey(platform::StoreRoot root, const std::string& path) {
    // The inner store answers first, so the record written follows its answer.
    return record(StoreRead::Kind::CreateKey, root, path, inner_.createKey(root, path));
}

std::unique_ptr<platform::StoreKey> RecordingKeyValueStore::openKey(platform::StoreRoot root, const std::string& path) {
    return record(StoreRead::Kind::OpenKey, root, path, inner_.openKey(root, path));
}

}  // namespace replay
