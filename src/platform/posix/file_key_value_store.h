#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/key_value_store.h"

namespace platform {

// Where the two roots are on disk. An empty path is a root that is not there.
struct StoreRoots {
    std::string machine;
    std::string user;
};

// The roots of a Linux game: /var/games/shooter when an installer made it
// (never created here), and $XDG_DATA_HOME/shooter (~/.local/share/shooter).
StoreRoots defaultStoreRoots();

// The steps of writing a key, in order. Tests fail one of them to show that
// an interrupted write leaves the stored key as it was.
enum class WriteStep { OpenFolder, CreateTemporary, Write, Flush, Rename, FlushFolder };
// Returns true to make the step fail; path is the folder or file it works on.
using WriteFault = std::function<bool(WriteStep step, const std::string& path)>;

// Keys as plain files: "A\B\C" is the file <root>/A/B/C.values, holding the
// key's values as readable text (stored_values.h). A key is replaced as a
// whole through a temporary file, so a commit is atomic. Folders are made
// 0755 and files 0644: nothing is world-writable.
class FileKeyValueStore final : public KeyValueStore {
public:
    explicit FileKeyValueStore(StoreRoots roots, WriteFault fault = {});

    std::unique_ptr<StoreKey> createKey(StoreRoot root, const std::string& path) override;
    std::unique_ptr<StoreKey> openKey(StoreRoot root, const std::string& path) override;

    // The file that holds a key's values; empty for a path without components.
    std::string keyFile(StoreRoot root, const std::string& path) const;

    // Writes contents as folder/file through a temporary file, flushing the
    // file and the folder. False leaves what was there.
    bool replaceFile(const std::string& folder, const std::string& file, const std::string& contents) const;

private:
    bool fails(WriteStep step, const std::string& path) const { return fault_ && fault_(step, path); }
    const std::string& rootPath(StoreRoot root) const;

    StoreRoots roots_;
    WriteFault fault_;
};

}  // namespace platform
