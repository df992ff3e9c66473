/*
 * Keeps keys as text files under a machine root and a user root. placeKey turns a
 * backslash-separated path into a folder of encoded names, a name.values file and a same-named
 * folder for subkeys. createKey makes the folders and returns a writable key preloaded with the
 * file's values, while openKey creates nothing and returns a read-only key. A key holds its edits
 * in memory until commit serializes them through replaceFile, which writes a temporary file,
 * flushes it, renames it over the key file and flushes the folder.
 */
#include "platform/posix/file_key_value_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/stored_values.h"

namespace platform {
namespace {

constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;
// A key file larger than this was not written by us; it is not read.
constexpr long kLargestKeyFile = 1L << 20;
constexpr char kKeyFileEnding[] = ".values";

// Empty parts are dropped, so "\A\\B\" gives A and B and an empty path gives nothing. Looping
// while start <= size keeps the text after the last backslash.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folder and any missing parents, 0755 at most.
bool makeFolders(const std::string& path) {
    // Calls mkdir on each prefix that ends before a slash and then on the whole path, starting
    // past the first character so a leading slash is not a prefix: "/h/u/x" tries "/h", "/h/u" and
    // "/h/u/x". An entry that already exists is accepted only if it is a folder.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), kFolderMode) != 0 && !(errno == EEXIST && isFolder(prefix))) {
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

// Sizes the file by seeking to its end, refuses anything over kLargestKeyFile, and fails on a
// short read; an empty file gives empty text and true.
bool readKeyFile(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= kLargestKeyFile && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        text.resize(static_cast<std::size_t>(size));
        ok = std::fread(text.data(), 1, text.size(), file) == text.size();
    }
    std::fclose(file);
    return ok;
}

// setValue replaces a value of the same name in place or appends it, keeping the order in which
// names first appeared; nothing is written until commit. store_ is a reference, so the store must
// outlive its keys.
class FileStoreKey final : public StoreKey {
public:
    FileStoreKey(const FileKeyValueStore& store, std::string folder, std::string file, StoredValues values, bool writable)
        : store_(store),
          folder_(std::move(folder)),
          file_(std::move(file)),
          values_(std::move(values)),
          writable_(writable) {}

    bool setValue(const std::string& name, StoreValueType type, const void* data, std::size_t size) override {
        // Read-only keys, null data with a nonzero size, and values over a quarter of
        // kLargestKeyFile are refused.
        if (!writable_ || (size > 0 && data == nullptr) || size > static_cast<std::size_t>(kLargestKeyFile / 4)) {
            return false;
        }
        StoredValue value{type, std::string(static_cast<const char*>(data), size)};
        for (auto& entry : values_) {
            if (entry.first == name) {
                entry.second = std::move(value);
                return true;
            }
        }
        values_.emplace_back(name, std::move(value));
        return true;
    }

    bool commit() override { return writable_ && store_.replaceFile(folder_, file_, valuesText(values_)); }

    // size goes in as the buffer's capacity and comes back as the value's length. A null buffer
    // works only for an empty value, and a buffer that is too small or a missing name returns
    // false with nothing changed.
    bool queryValue(const std::string& name, StoreValueType& type, void* buffer, std::size_t& size) const override {
        for (const auto& [entryName, value] : values_) {
            if (entryName != name) continue;
            if (value.bytes.size() > size || (buffer == nullptr && !value.bytes.empty())) return false;
            if (!value.bytes.empty()) std::memcpy(buffer, value.bytes.data(), value.bytes.size());
            type = value.type;
            size = value.bytes.size();
            return true;
        }
        return false;
    }

private:
    const FileKeyValueStore& store_;
    std::string folder_;
    std::string file_;
    StoredValues values_;
    bool writable_;
};

// The folder below base that holds the key's file, and that file's name.
struct KeyPlace {
    std::string folder;
    std::string file;
    std::string subkeys;  // the folder of keys below this one
};

// With base "/r" and path "A\B\C", folder becomes "/r" followed by the encoded A and B, file
// becomes the encoded C plus ".values", and subkeys is the folder plus the encoded C. An empty
// base or a path without parts fails.
bool placeKey(const std::string& base, const std::string& path, KeyPlace& place) {
    const std::vector<std::string> parts = splitPath(path);
    if (base.empty() || parts.empty()) return false;
    place.folder = base;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) place.folder += "/" + encodeName(parts[i]);
    place.file = encodeName(parts.back()) + kKeyFileEnding;
    place.subkeys = place.folder + "/" + encodeName(parts.back());
    return true;
}

}  // namespace

// The machine root is fixed. The user root comes from an absolute XDG_DATA_HOME, else from an
// absolute HOME, else from the current user's password entry; if none of these gives one, it stays
// empty, meaning no user root.
StoreRoots defaultStoreRoots() {
    StoreRoots roots;
    roots.machine = "/var/games/shooter";
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        roots.user = std::string(dataHome) + "/shooter";
        return roots;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (home != nullptr && home[0] == '/') roots.user = std::string(home) + "/.local/share/shooter";
    return roots;
}

FileKeyValueStore::FileKeyValueStore(StoreRoots roots, WriteFault fault)
    : roots_(std::move(roots)), fault_(std::move(fault)) {}

const std::string& FileKeyValueStore::rootPath(StoreRoot root) const {
    return root == StoreRoot::Machine ? roots_.machine : roots_.user;
}

std::string FileKeyValueStore::keyFile(StoreRoot root, const std::string& path) const {
    KeyPlace place;
    return placeKey(rootPath(root), path, place) ? place.folder + "/" + place.file : std::string();
}

std::unique_ptr<StoreKey> FileKeyValueStore::createKey(StoreRoot root, const std::string& path) {
    const std::string& base = rootPath(root);
    KeyPlace place;
    if (!placeKey(base, path, place)) return nullptr;
    // The shared root belongs to whoever installed the game; it is used only
    // where it exists.
    if (root == StoreRoot::Machine ? !isFolder(base) : !makeFolders(base)) return nullptr;
    if (!makeFolders(place.folder)) return nullptr;
    // The folder must be writable and searchable, since replaceFile creates its temporary file
    // there.
    if (fails(WriteStep::OpenFolder, place.folder) || access(place.folder.c_str(), W_OK | X_OK) != 0) return nullptr;
    // Values already there are kept; a damaged file is simply written anew.
    StoredValues values;
    std::string text;
    if (!readKeyFile(place.folder + "/" + place.file, text) || !readValuesText(text, values)) values.clear();
    return std::make_unique<FileStoreKey>(*this, place.folder, place.file, std::move(values), true);
}

std::unique_ptr<StoreKey> FileKeyValueStore::openKey(StoreRoot root, const std::string& path) {
    const std::string& base = rootPath(root);
    KeyPlace place;
    if (!placeKey(base, path, place) || !isFolder(base)) return nullptr;
    const std::string file = place.folder + "/" + place.file;
    struct stat st {};
    if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // A key whose file cannot be read is there but has no values.
        StoredValues values;
        std::string text;
        if (!readKeyFile(file, text) || !readValuesText(text, values)) values.clear();
        return std::make_unique<FileStoreKey>(*this, place.folder, place.file, std::move(values), false);
    }
    // A key that has subkeys but no file of its own opens with no values.
    if (isFolder(place.subkeys)) return std::make_unique<FileStoreKey>(*this, place.folder, place.file, StoredValues{}, false);
    return nullptr;
}

bool FileKeyValueStore::replaceFile(const std::string& folder, const std::string& file,
                                    const std::string& contents) const {
    if (fails(WriteStep::CreateTemporary, folder)) return false;
    // The temporary file sits in the key file's own folder, so the rename stays within one file
    // system and replaces the file in one step.
    std::string temporary = folder + "/." + file + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    auto abandon = [&]() {
        if (fd >= 0) close(fd);
        unlink(temporary.c_str());
        return false;
    };
    // mkstemp creates the file readable only by its owner, so the mode is set to 0644 before
    // anything is written.
    if (fchmod(fd, kFileMode) != 0) return abandon();
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = fails(WriteStep::Write, temporary)
                              ? -1
                              : write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return abandon();
        written += static_cast<std::size_t>(n);
    }
    // The data is on disk before the rename, so the key file never names contents that were not
    // flushed.
    if (fails(WriteStep::Flush, temporary) || fsync(fd) != 0) return abandon();
    const int closed = close(fd);
    // fd is cleared before the check so abandon does not close it a second time.
    fd = -1;
    if (closed != 0) return abandon();
    const std::string target = folder + "/" + file;
    if (fails(WriteStep::Rename, target) || rename(temporary.c_str(), target.c_str()) != 0) return abandon();
    // The new file is in place; only flushing the folder makes the rename itself durable.
    if (fails(WriteStep::FlushFolder, folder)) return false;
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd < 0) return false;
    const bool flushed = fsync(folderFd) == 0;
    close(folderFd);
    return flushed;
}

}  // namespace platform
