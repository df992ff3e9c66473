#pragma once

#include <string>

#include "platform/posix/file_key_value_store.h"

// A file-backed key-value store on two roots in a fresh temporary folder,
// removed with the object. The machine root exists only when asked for, as
// on a machine where an installer made it. `fault` makes write steps fail.
class TemporaryStore {
public:
    explicit TemporaryStore(bool withMachineRoot = false);
    ~TemporaryStore();
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;

    std::string folder;
    platform::StoreRoots roots;
    platform::WriteFault fault;
    platform::FileKeyValueStore store;
};
