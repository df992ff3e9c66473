/*
 * Backs the game's key-value store with the Windows registry. createKey and openKey open a key
 * under the machine or user root and hand it out as a RegistryKey, which closes the key when it is
 * destroyed. setValue only stages a value in memory. commit records each staged name's current
 * value, writes the values in staging order and, at the first failed write, puts back or deletes
 * each value up to that one. queryValue reads straight from the registry, so it sees staged values
 * only after a commit.
 */
#include "platform/win32/win32_key_value_store.h"

#include "platform/win32/win32_windows.h"

#include <utility>
#include <vector>

#include "platform/stored_values.h"

namespace platform {
namespace {

HKEY rootKey(StoreRoot root) { return root == StoreRoot::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// One open registry key. Values are staged and written together on commit;
// the registry has no transaction over several values, so a commit that
// fails half-way puts back what the key held before.
class RegistryKey final : public StoreKey {
public:
    explicit RegistryKey(HKEY key) : key_(key) {}
    ~RegistryKey() override { RegCloseKey(key_); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // A size beyond a DWORD could never be written, so it is refused here rather than at commit.
    // Staging the same name twice keeps one entry, with the last value, in its first place.
    bool setValue(const std::string& name, StoreValueType type, const void* data, std::size_t size) override {
        if (size > 0xFFFFFFFFu) return false;
        const auto* bytes = static_cast<const char*>(data);
        for (auto& entry : staged_) {
            if (entry.first == name) {
                entry.second = StoredValue{type, std::string(bytes, size)};
                return true;
            }
        }
        staged_.emplace_back(name, StoredValue{type, std::string(bytes, size)});
        return true;
    }

    bool commit() override {
        std::vector<std::pair<std::string, std::pair<bool, StoredValue>>> before;
        // Old values are read before anything is written, so before[i] matches staged_[i]; a name
        // that was absent is marked false and is deleted on rollback.
        for (const auto& entry : staged_) before.emplace_back(entry.first, read(entry.first));
        for (std::size_t i = 0; i < staged_.size(); ++i) {
            if (!write(staged_[i].first, staged_[i].second)) {
                // j reaches i, so the value whose write failed is also restored or deleted, along
                // with every one written before it.
                for (std::size_t j = 0; j <= i; ++j) {
                    if (before[j].second.first) {
                        write(before[j].first, before[j].second.second);
                    } else {
                        RegDeleteValueA(key_, before[j].first.c_str());
                    }
                }
                // staged_ is kept after a failure, so a later commit tries the same values again.
                return false;
            }
        }
        staged_.clear();
        // The flush decides the result, although the values are already written by then.
        return RegFlushKey(key_) == ERROR_SUCCESS;
    }

    bool queryValue(const std::string& name, StoreValueType& type, void* buffer, std::size_t& size) const override {
        DWORD valueType = 0;
        // A caller's size above a DWORD is capped at the largest DWORD. On success size becomes
        // the value's real byte count; a buffer too small makes the call fail, and size is then
        // left as given.
        DWORD valueSize = static_cast<DWORD>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size);
        if (RegQueryValueExA(key_, name.c_str(), nullptr, &valueType, static_cast<BYTE*>(buffer), &valueSize) !=
            ERROR_SUCCESS) {
            return false;
        }
        // The registry's type number is taken over as it is, so StoreValueType must use the
        // registry's numbering.
        type = static_cast<StoreValueType>(valueType);
        size = valueSize;
        return true;
    }

private:
    bool write(const std::string& name, const StoredValue& value) {
        return RegSetValueExA(key_, name.c_str(), 0, static_cast<DWORD>(value.type),
                              reinterpret_cast<const BYTE*>(value.bytes.data()),
                              static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS;
    }

    // Whether the value was there, and what it was.
    std::pair<bool, StoredValue> read(const std::string& name) const {
        DWORD valueType = 0;
        DWORD valueSize = 0;
        // The first call only learns the size; the second fills a string of that size.
        if (RegQueryValueExA(key_, name.c_str(), nullptr, &valueType, nullptr, &valueSize) != ERROR_SUCCESS) {
            return {false, StoredValue{}};
        }
        std::string bytes(valueSize, '\0');
        if (RegQueryValueExA(key_, name.c_str(), nullptr, &valueType, reinterpret_cast<BYTE*>(bytes.data()),
                             &valueSize) != ERROR_SUCCESS) {
            return {false, StoredValue{}};
        }
        // The second read may report fewer bytes than the first, so the string is cut to match.
        bytes.resize(valueSize);
        return {true, StoredValue{static_cast<StoreValueType>(valueType), bytes}};
    }

    HKEY key_;
    StoredValues staged_;
};

}  // namespace

std::unique_ptr<StoreKey> Win32KeyValueStore::createKey(StoreRoot root, const std::string& path) {
    HKEY key = nullptr;
    // Opens the key if it exists and makes it otherwise, with read and write access and kept
    // across restarts.
    if (RegCreateKeyExA(rootKey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return nullptr;
    }
    return std::make_unique<RegistryKey>(key);
}

std::unique_ptr<StoreKey> Win32KeyValueStore::openKey(StoreRoot root, const std::string& path) {
    HKEY key = nullptr;
    // Opened for reading only, so a commit from such a key fails on its first staged value.
    if (RegOpenKeyExA(rootKey(root), path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
    return std::make_unique<RegistryKey>(key);
}

}  // namespace platform
