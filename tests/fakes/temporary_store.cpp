/*
 * Makes a fresh folder under the system temporary directory, puts the store's two roots inside it
 * and removes the whole tree on destruction, first setting every directory it reaches to 0755 so
 * the removal can descend.
 */
#include "fakes/temporary_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

std::string makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shooter-store-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the string's own buffer is passed.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    return pattern;
}

}  // namespace

// Members are built in declaration order, folder first, so roots and store can use it; the hook
// answers false while fault is empty.
TemporaryStore::TemporaryStore(bool withMachineRoot)
    : folder(makeFolder()),
      roots{folder + "/machine", folder + "/home/.local/share/shooter"},
      store(roots, [this](platform::WriteStep step, const std::string& path) { return fault && fault(step, path); }) {
    if (withMachineRoot) mkdir(roots.machine.c_str(), 0755);
}

TemporaryStore::~TemporaryStore() {
    std::error_code ignored;
    // Tests may take permissions away; give them back so everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored)) chmod(it->path().c_str(), 0755);
    }
    chmod(folder.c_str(), 0755);
    std::filesystem::remove_all(folder, ignored);
}
