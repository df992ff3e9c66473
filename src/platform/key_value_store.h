#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The two places keys live, tried in this order: one shared by everybody on
// the machine, then the player's own.
enum class StoreRoot { Machine, User };

// The numbers are the registry's, so a Windows backend passes them through.
enum class StoreValueType : std::uint32_t { String = 1, Binary = 3 };

// One open key: named, typed values.
class StoreKey {
public:
    virtual ~StoreKey() = default;

    // Stages a value; strings are passed with their terminating zero. Nothing
    // reaches the store before commit.
    virtual bool setValue(const std::string& name, StoreValueType type, const void* data, std::size_t size) = 0;
    // Makes every value staged since the key was opened durable at once. On
    // false the stored key is exactly as it was before.
    virtual bool commit() = 0;
    // Copies a value into buffer. size: the buffer's capacity in, the value's
    // size out. False when the value is missing or larger than the buffer.
    virtual bool queryValue(const std::string& name, StoreValueType& type, void* buffer, std::size_t& size) const = 0;
};

// Keys by path ("Software\Marrowdale\name", components split at backslashes)
// under the two roots.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // Opens the key for writing, creating it where needed. Null when the root
    // is not there or the key cannot be written.
    virtual std::unique_ptr<StoreKey> createKey(StoreRoot root, const std::string& path) = 0;
    // Opens an existing key for reading. Null when there is no such key.
    virtual std::unique_ptr<StoreKey> openKey(StoreRoot root, const std::string& path) = 0;
};

}  // namespace platform
