/*
 * Tests FileKeyValueStore, which keeps keys named by backslash paths as files under a user or a
 * machine root. TemporaryStore supplies a fresh folder holding the roots, a store over them, and a
 * fault hook that fails a chosen write step. Values set on a created key reach the file only on
 * commit, through the steps of WriteStep. Keys from openKey only read that file back. The tests
 * cover types and sizes, names kept inside the root, the machine root, permissions, interrupted
 * writes and damaged files.
 */
#include "platform/posix/file_key_value_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fakes/temporary_store.h"

namespace {

using platform::StoreKey;
using platform::StoreRoot;
using platform::StoreValueType;
using platform::WriteStep;

// Backslashes separate the levels of a key, as in every path the store is given.
const std::string kPath = "Software\\Marrowdale\\Shooter";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An empty string when the file cannot be opened.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

bool put(platform::KeyValueStore& store, StoreRoot root, const std::string& path, const std::string& text) {
    auto key = store.createKey(root, path);
    // The size includes the terminating zero, so "new" is stored as four bytes. Each step runs
    // only if the one before succeeded.
    return key && key->setValue("text", StoreValueType::String, text.c_str(), text.size() + 1) && key->commit();
}

// The string value "text" of a key, or "-" when it cannot be read.
std::string get(platform::KeyValueStore& store, StoreRoot root, const std::string& path) {
    auto key = store.openKey(root, path);
    char buffer[256];
    std::size_t size = sizeof buffer;
    StoreValueType type{};
    if (!key || !key->queryValue("text", type, buffer, size) || type != StoreValueType::String) return "-";
    // queryValue sets size to the value's length, terminator included, so a stored "new" comes
    // back as four characters, the zero among them.
    return std::string(buffer, size);
}

// Only regular files count, so the folders made for nested keys do not.
std::vector<std::string> filesBelow(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    return files;
}

TEST(FileKeyValueStoreTest, ValuesComeBackWithTheirTypeAndSize) {
    TemporaryStore tmp;
    // Nine characters and the terminating zero; the zero inside must survive the store's sizes.
    const std::string text("two\0parts", 10);
    const std::uint8_t bytes[] = {0x00, 0xFF, 0x0A, 0x7F};
    auto key = tmp.store.createKey(StoreRoot::User, kPath);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->setValue("text", StoreValueType::String, text.data(), text.size()));
    ASSERT_TRUE(key->setValue("bytes", StoreValueType::Binary, bytes, sizeof bytes));
    // The values exist only on the key object until commit writes the file.
    EXPECT_FALSE(tmp.store.openKey(StoreRoot::User, kPath)) << "nothing is stored before the commit";
    ASSERT_TRUE(key->commit());

    auto read = tmp.store.openKey(StoreRoot::User, kPath);
    ASSERT_TRUE(read);
    char buffer[16] = {};
    StoreValueType type{};
    std::size_t size = sizeof buffer;
    ASSERT_TRUE(read->queryValue("text", type, buffer, size));
    EXPECT_EQ(type, StoreValueType::String);
    EXPECT_EQ(std::string(buffer, size), text);
    size = sizeof buffer;
    ASSERT_TRUE(read->queryValue("bytes", type, buffer, size));
    EXPECT_EQ(type, StoreValueType::Binary);
    ASSERT_EQ(size, sizeof bytes);
    EXPECT_EQ(std::memcmp(buffer, bytes, size), 0);
    // The value has four bytes, so a three-byte buffer is refused.
    size = 3;
    EXPECT_FALSE(read->queryValue("bytes", type, buffer, size)) << "a value larger than the buffer";
    size = sizeof buffer;
    EXPECT_FALSE(read->queryValue("missing", type, buffer, size));
    EXPECT_FALSE(read->setValue("text", StoreValueType::String, "x", 2)) << "an opened key is read-only";

    // A second writer keeps the values it did not set.
    ASSERT_TRUE(put(tmp.store, StoreRoot::User, kPath, "new"));
    size = sizeof buffer;
    EXPECT_TRUE(tmp.store.openKey(StoreRoot::User, kPath)->queryValue("bytes", type, buffer, size));
    EXPECT_EQ(get(tmp.store, StoreRoot::User, kPath), std::string("new", 4));
    // A value is stored as its name, type and size on one line, then the value on the next.
    EXPECT_NE(readFile(tmp.store.keyFile(StoreRoot::User, kPath)).find("text string 4\nnew"), std::string::npos)
        << "the stored form is readable";
}

TEST(FileKeyValueStoreTest, KeyNamesStayInsideTheirRoot) {
    TemporaryStore tmp;
    // A climb out of the root, mixed separators, a name with a space and a dot suffix, a hidden
    // name, and bytes outside ASCII.
    const std::string paths[] = {"..\\..\\..\\escape", "a/b\\..\\c", "Software\\Marrowdale\\my game.values",
                                 ".hidden", "Software\\Marrowdale\\\xE4\x01"};
    for (const auto& path : paths) {
        ASSERT_TRUE(put(tmp.store, StoreRoot::User, path, path)) << path;
        EXPECT_EQ(get(tmp.store, StoreRoot::User, path), path + '\0') << path;
        const std::string file = tmp.store.keyFile(StoreRoot::User, path);
        EXPECT_EQ(file.rfind(tmp.roots.user + "/", 0), 0u) << file;
        // No part of the file's path after the root may begin with a dot, which rules out both
        // ".." and hidden names.
        EXPECT_EQ(file.find("/.", tmp.roots.user.size()), std::string::npos) << file;
    }
    // One file per key path, all below the user root.
    EXPECT_EQ(filesBelow(tmp.folder).size(), std::size(paths)) << "nothing landed outside the user root";
    // "my game" is a key of its own, apart from "my game.values" stored above, and was never
    // written.
    EXPECT_EQ(get(tmp.store, StoreRoot::User, "Software\\Marrowdale\\my game"), "-");
    // The trailing backslash names the folder key that the keys above live under.
    EXPECT_TRUE(tmp.store.openKey(StoreRoot::User, "Software\\Marrowdale\\")) << "a key with keys below it";
    EXPECT_FALSE(tmp.store.openKey(StoreRoot::User, "")) << "no key without a name";
    EXPECT_FALSE(tmp.store.createKey(StoreRoot::User, "\\\\"));
}

TEST(FileKeyValueStoreTest, TheMachineRootIsUsedOnlyWhereItExists) {
    TemporaryStore tmp;
    EXPECT_FALSE(tmp.store.createKey(StoreRoot::Machine, kPath));
    // By default, TemporaryStore has no machine root, and a failed createKey must not make one.
    EXPECT_FALSE(std::filesystem::exists(tmp.roots.machine)) << "the game never makes the shared root";
    EXPECT_FALSE(tmp.store.openKey(StoreRoot::User, kPath));
    EXPECT_FALSE(std::filesystem::exists(tmp.roots.user)) << "reading makes nothing";

    // The true argument makes the machine root, as an installer would.
    TemporaryStore installed(true);
    EXPECT_TRUE(put(installed.store, StoreRoot::Machine, kPath, "shared"));
    EXPECT_EQ(get(installed.store, StoreRoot::Machine, kPath), std::string("shared", 7));
    // The same path under the user root stays empty: the roots are separate.
    EXPECT_EQ(get(installed.store, StoreRoot::User, kPath), "-");

    platform::FileKeyValueStore nowhere(platform::StoreRoots{});
    EXPECT_FALSE(nowhere.createKey(StoreRoot::Machine, kPath));
    EXPECT_FALSE(nowhere.createKey(StoreRoot::User, kPath));
}

TEST(FileKeyValueStoreTest, NothingCreatedIsWritableByOthers) {
    TemporaryStore tmp(true);
    // With no umask, the modes seen are the store's own. The umask is restored before the ASSERT,
    // so a failure cannot leave it at zero.
    const mode_t old = umask(0);
    const bool stored = put(tmp.store, StoreRoot::User, kPath, "a") && put(tmp.store, StoreRoot::Machine, kPath, "b");
    umask(old);
    ASSERT_TRUE(stored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp.folder)) {
        struct stat st {};
        ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
        const mode_t expected = S_ISDIR(st.st_mode) ? 0755 : 0644;
        if (entry.path() == tmp.roots.machine) continue;  // made by the test, as an installer would
        EXPECT_EQ(st.st_mode & 07777, expected) << entry.path();
    }
}

TEST(FileKeyValueStoreTest, AnInterruptedWriteLeavesTheKeyAsItWas) {
    const WriteStep steps[] = {WriteStep::CreateTemporary, WriteStep::Write, WriteStep::Flush, WriteStep::Rename,
                               WriteStep::FlushFolder};
    for (WriteStep step : steps) {
        TemporaryStore tmp;
        ASSERT_TRUE(put(tmp.store, StoreRoot::User, kPath, "old"));
        const std::string file = tmp.store.keyFile(StoreRoot::User, kPath);
        const std::string before = readFile(file);
        // The hook returns true for the step that is to fail; it is cleared before the reads so
        // they run unhindered.
        tmp.fault = [step](WriteStep s, const std::string&) { return s == step; };
        EXPECT_FALSE(put(tmp.store, StoreRoot::User, kPath, "new")) << static_cast<int>(step);
        tmp.fault = nullptr;
        if (step == WriteStep::FlushFolder) {
            // The new file was already in place; only its durability is in doubt.
            EXPECT_EQ(get(tmp.store, StoreRoot::User, kPath), std::string("new", 4));
        } else {
            EXPECT_EQ(readFile(file), before) << static_cast<int>(step);
        }
        // Only the key's own file, so a failed write removed its temporary file.
        EXPECT_EQ(filesBelow(tmp.folder).size(), 1u) << "no temporary file is left behind";
    }

    TemporaryStore locked(true);
    // A machine root whose folder cannot be opened refuses the key outright.
    locked.fault = [](WriteStep s, const std::string&) { return s == WriteStep::OpenFolder; };
    EXPECT_FALSE(locked.store.createKey(StoreRoot::Machine, kPath));
}

TEST(FileKeyValueStoreTest, AnUnwritableRootRefusesKeys) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold back root; the write-step test covers the refusal";
    TemporaryStore tmp(true);
    // Read and execute only, so the owner can no longer create files there.
    chmod(tmp.roots.machine.c_str(), 0555);
    EXPECT_FALSE(tmp.store.createKey(StoreRoot::Machine, kPath));
}

TEST(FileKeyValueStoreTest, ADamagedKeyFileHasNoValues) {
    // Each case breaks the stored form in one way: name, type, size in bytes, a line feed, the
    // value (binary as hex), a line feed.
    const std::string damaged[] = {
        "text string 99999\nabc\n",                    // a size beyond the file
        "text string 3\nabc",                           // no line feed after the value
        "text binary 2\nzz00\n",                         // not hex
        "text string 18446744073709551617\nabc\n",      // a size that does not fit
        "text\n",                                       // no type
        "text float 1\nx\n",                            // an unknown type
        std::string(2 << 20, 'x'),                      // larger than any key we write
    };
    for (const auto& contents : damaged) {
        TemporaryStore tmp;
        ASSERT_TRUE(put(tmp.store, StoreRoot::User, kPath, "good"));
        writeFile(tmp.store.keyFile(StoreRoot::User, kPath), contents);
        // The file exists, so the key opens, but none of its values can be read.
        EXPECT_TRUE(tmp.store.openKey(StoreRoot::User, kPath)) << "the key is there";
        EXPECT_EQ(get(tmp.store, StoreRoot::User, kPath), "-") << contents.substr(0, 40);
        // Writing replaces the damaged file whole.
        EXPECT_TRUE(put(tmp.store, StoreRoot::User, kPath, "again")) << "and can be written anew";
        EXPECT_EQ(get(tmp.store, StoreRoot::User, kPath), std::string("again", 6));
    }
}

}  // namespace
