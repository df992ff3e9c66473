/*
 * Saves and loads a highscore table through a file-backed key-value store with a shared (machine)
 * root and a per-player (user) root. The table is written as a "highscore" string of "name, score"
 * lines plus a 16-byte binary "check" value computed from the text and the name. A check that does
 * not match makes load fall back to the built-in rows, while a missing or malformed value leaves
 * the rows untouched and load reports failure. The tests cover the text format, which root wins,
 * interrupted writes that must keep the old table, and when the game itself stores.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "display/font.h"
#include "fakes/temporary_store.h"
#include "highscore/highscore_check.h"
#include "highscore/highscore_table.h"
#include "table_owner.h"

namespace {

using platform::StoreRoot;
using platform::StoreValueType;
using Rows = std::vector<std::pair<std::string, std::int32_t>>;

// The rows a table falls back to when its check fails; the last test relies on their order.
const Rows kBuiltIn = {{"Quillon", 900}, {"Fenna", 800}, {"Pavel", 700}, {"Dorle", 600}, {"Selma", 500},
                       {"Kerwin", 400},  {"Lumar", 300}, {"Ostin", 200}, {"Velko", 100}};

std::string keyPath(const std::string& name) { return "Software\\Marrowdale\\" + name; }

Rows rowsOf(const HighscoreTable& table) {
    Rows rows;
    for (std::int32_t i = 0; i < table.count; ++i) rows.emplace_back(table.names[i], table.scores[i]);
    return rows;
}

void setRows(HighscoreTable& table, const Rows& rows) {
    // Zeroing first and copying at most kNameBytes - 1 bytes keeps every name terminated.
    std::memset(table.names, 0, sizeof table.names);
    table.count = static_cast<std::int32_t>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::strncpy(table.names[i], rows[i].first.c_str(), HighscoreTable::kNameBytes - 1);
        table.scores[i] = rows[i].second;
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

class HighscoreStorageTest : public ::testing::Test {
protected:
    HighscoreStorageTest() { table.setStore(&tmp.store); }

    // What a fresh table finds under the name.
    Rows loaded(const char* name = "Shooter") {
        // The fresh table is preset to one untouched row, so a load that changes nothing shows in
        // the result.
        HighscoreTable other;
        other.setStore(&tmp.store);
        setRows(other, {{"untouched", 1}});
        other.load(name);
        return rowsOf(other);
    }

    // Stores the text as the "highscore" value with whatever check value is given.
    void storeRaw(StoreRoot root, const std::string& text, const HighscoreCheck& check,
                  const std::string& name = "Shooter") {
        auto key = tmp.store.createKey(root, keyPath(name));
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->setValue("highscore", StoreValueType::String, text.data(), text.size()));
        ASSERT_TRUE(key->setValue("check", StoreValueType::Binary, check.data(), check.size()));
        ASSERT_TRUE(key->commit());
    }
    // ... with the check value the game would have written for the text up to its first zero.
    void storeMatching(StoreRoot root, const std::string& text) {
        // std::string(text.c_str()) cuts at the first zero, so a text with an embedded zero gets
        // the check the game computes for its readable part only.
        storeRaw(root, text, highscoreCheck(std::string(text.c_str()), "Shooter"));
    }

    std::string userFile(const std::string& name = "Shooter") {
        return tmp.store.keyFile(StoreRoot::User, keyPath(name));
    }

    // With true the store has a shared root as well, and saves go there, as the first test reads
    // them back from the machine file.
    TemporaryStore tmp{true};
    HighscoreTable table;
};

TEST_F(HighscoreStorageTest, SavedRowsComeBack) {
    const Rows cases[] = {
        kBuiltIn,
        {{"", 4000}, {"Bea Lu", 950}, {"  ", 900}, {"A1 b2 C3 d4", 5}, {"x", 0}},
        {{"r0", 10}, {"r1", 9}, {"r2", 8}, {"r3", 7}, {"r4", 6}, {"r5", 5}, {"r6", 4}, {"r7", 3}, {"r8", 2}, {"r9", 1}},
        {},
    };
    for (const auto& rows : cases) {
        setRows(table, rows);
        ASSERT_TRUE(table.save("Shooter"));
        EXPECT_EQ(loaded(), rows);
    }
    setRows(table, kBuiltIn);
    ASSERT_TRUE(table.save("Shooter"));
    const std::string file = readFile(tmp.store.keyFile(StoreRoot::Machine, keyPath("Shooter")));
    // 103 is the byte count of the nine lines, 102, plus the terminating zero stored with the
    // string.
    EXPECT_EQ(file.find("highscore string 103\nQuillon, 900\nFenna, 800\n"), 0u) << file;
}

TEST_F(HighscoreStorageTest, AnEditedTableBringsBackTheBuiltInRows) {
    TemporaryStore userOnly;
    table.setStore(&userOnly.store);
    // This store has no shared root, so both saves land in user files, and one of them is edited
    // by hand below.
    setRows(table, {{"Ann", 900}, {"Bob", 500}});
    ASSERT_TRUE(table.save("Shooter"));
    ASSERT_TRUE(table.save("Other"));
    const std::string file = userOnly.store.keyFile(StoreRoot::User, keyPath("Shooter"));
    const std::string stored = readFile(file);
    const std::string otherName = readFile(userOnly.store.keyFile(StoreRoot::User, keyPath("Other")));

    struct Case {
        const char* what;
        std::string contents;
    } cases[] = {
        {"one digit of a score", std::string(stored).replace(stored.find("500"), 3, "501")},
        {"one digit of the check", std::string(stored).replace(stored.size() - 2, 1, stored[stored.size() - 2] == '0' ? "1" : "0")},
        {"the table of another name", otherName},
    };
    for (const auto& c : cases) {
        writeFile(file, c.contents);
        HighscoreTable other;
        other.setStore(&userOnly.store);
        setRows(other, {{"untouched", 1}});
        // A mismatched check is not a failed load: load returns true with the built-in rows in
        // place of the untouched row.
        EXPECT_TRUE(other.load("Shooter")) << c.what;
        EXPECT_EQ(rowsOf(other), kBuiltIn) << c.what;
    }
}

TEST_F(HighscoreStorageTest, TheSharedRootComesFirst) {
    // With only a user table, that table loads; once the shared root has one, the shared table
    // wins.
    storeMatching(StoreRoot::User, "User, 5\n");
    EXPECT_EQ(loaded(), (Rows{{"User", 5}})) << "no table in the shared root";
    storeMatching(StoreRoot::Machine, "Shared, 7\n");
    EXPECT_EQ(loaded(), (Rows{{"Shared", 7}}));

    // A shared root this player cannot write: the player's own root takes the table.
    TemporaryStore locked(true);
    // The fault refuses to open any folder under the shared root, so writing there fails, and save
    // falls back to the user root and still reports success.
    locked.fault = [&](platform::WriteStep step, const std::string& path) {
        return step == platform::WriteStep::OpenFolder && path.rfind(locked.roots.machine, 0) == 0;
    };
    table.setStore(&locked.store);
    setRows(table, {{"Mine", 3}});
    EXPECT_TRUE(table.save("Shooter"));
    EXPECT_TRUE(std::filesystem::exists(locked.store.keyFile(StoreRoot::User, keyPath("Shooter"))));
    EXPECT_FALSE(std::filesystem::exists(locked.store.keyFile(StoreRoot::Machine, keyPath("Shooter"))));

    // A shared table there is shown until the player has one of their own,
    // which then wins: the rows saved must be the rows loaded.
    std::filesystem::rename(locked.store.keyFile(StoreRoot::User, keyPath("Shooter")),
                            locked.folder + "/mine.values");
    // The fault is lifted only for this save, so "Shared" reaches the shared root; it is then
    // restored, leaving the shared root unwritable while reading.
    const auto lockedFault = locked.fault;
    locked.fault = nullptr;
    setRows(table, {{"Shared", 7}});
    ASSERT_TRUE(table.save("Shooter"));
    locked.fault = lockedFault;
    HighscoreTable reader;
    reader.setStore(&locked.store);
    // With no user file present, the shared table is read even though the shared root cannot be
    // written.
    EXPECT_TRUE(reader.load("Shooter"));
    EXPECT_EQ(rowsOf(reader), (Rows{{"Shared", 7}}));
    std::filesystem::rename(locked.folder + "/mine.values",
                            locked.store.keyFile(StoreRoot::User, keyPath("Shooter")));
    // Once the player's own file is back, it beats the shared table, because that root is where
    // this player's saves go.
    EXPECT_TRUE(reader.load("Shooter"));
    EXPECT_EQ(rowsOf(reader), (Rows{{"Mine", 3}}));
}

TEST_F(HighscoreStorageTest, StoredTextsBecomeRows) {
    std::string twelveLines;
    Rows firstTen;
    // Twelve lines scoring 100 down to 89; only the first ten become rows.
    for (int i = 0; i < 12; ++i) {
        twelveLines += "n" + std::to_string(i) + ", " + std::to_string(100 - i) + "\n";
        if (i < 10) firstTen.emplace_back("n" + std::to_string(i), 100 - i);
    }
    // As the cases show, a last line needs no line feed and nothing after a zero counts. At most
    // ten rows are read, and names keep 11 characters. The score after the comma allows leading
    // spaces and a sign, stops at the first non-digit, is clamped to the int32 range and is 0 when
    // missing. A line without a comma, or a bare "Ann," at the end, makes no row, and a blank line
    // is skipped.
    const struct Case {
        std::string text;
        Rows rows;
    } cases[] = {
        {"Ann, 5\nBob, 7", {{"Ann", 5}, {"Bob", 7}}},  // no line feed at the end
        {std::string("Ann, 5\n\0Bob, 7\n", 15), {{"Ann", 5}}},  // behind the zero nothing counts
        {twelveLines, firstTen},
        {"Maximilianus Magnus, 3\n", {{"Maximilianu", 3}}},
        {", 4\n", {{"", 4}}},
        {"Ann,  -12x\nBob, +8\n", {{"Ann", -12}, {"Bob", 8}}},
        {"Ann, 99999999999\nBob, -99999999999\n", {{"Ann", INT32_MAX}, {"Bob", INT32_MIN}}},
        {"Ann, \n", {{"Ann", 0}}},
        {"Ann, x\n\n", {{"Ann", 0}}},
        {"Ann\n", {}},
        {"Ann,", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Each text is stored in the shared root with a matching check, so only parsing decides
        // the rows.
        storeMatching(StoreRoot::Machine, c.text);
        EXPECT_EQ(loaded(), c.rows) << c.text;
    }
}

TEST_F(HighscoreStorageTest, AnUnreadableStoreLeavesTheRows) {
    // The check of a small valid text, reused by cases that break something else.
    const HighscoreCheck check = highscoreCheck("A, 1\n", "Shooter");
    // A name that makes "<name>, 1" exactly as long as the largest text read.
    const std::string longName(HighscoreTable::kLargestText - 3, 'a');
    // Each case writes one broken variant into a fresh store; load must return false and keep the
    // row "Kept", 42.
    struct Case {
        const char* what;
        std::function<void(platform::StoreKey&)> store;
    } cases[] = {
        {"no value", [](platform::StoreKey&) {}},
        {"no check", [](platform::StoreKey& k) { k.setValue("highscore", StoreValueType::String, "A, 1\n", 6); }},
        {"the text as binary",
         [&](platform::StoreKey& k) {
             k.setValue("highscore", StoreValueType::Binary, "A, 1\n", 6);
             k.setValue("check", StoreValueType::Binary, check.data(), 16);
         }},
        {"the check as a string",
         [&](platform::StoreKey& k) {
             k.setValue("highscore", StoreValueType::String, "A, 1\n", 6);
             k.setValue("check", StoreValueType::String, check.data(), 16);
         }},
        {"a short check",
         [&](platform::StoreKey& k) {
             k.setValue("highscore", StoreValueType::String, "A, 1\n", 6);
             k.setValue("check", StoreValueType::Binary, check.data(), 15);
         }},
        {"a long check",
         [&](platform::StoreKey& k) {
             const std::string longer(reinterpret_cast<const char*>(check.data()), 16);
             k.setValue("highscore", StoreValueType::String, "A, 1\n", 6);
             k.setValue("check", StoreValueType::Binary, (longer + "x").data(), 17);
         }},
        {"a text over 10240 bytes",
         [&](platform::StoreKey& k) {
             const std::string text = longName + ", 1";  // 10241 bytes with its zero
             k.setValue("highscore", StoreValueType::String, text.c_str(), text.size() + 1);
             const HighscoreCheck c = highscoreCheck(text, "Shooter");
             k.setValue("check", StoreValueType::Binary, c.data(), 16);
         }},
    };
    for (const auto& c : cases) {
        TemporaryStore fresh;
        auto key = fresh.store.createKey(StoreRoot::User, keyPath("Shooter"));
        c.store(*key);
        ASSERT_TRUE(key->commit());
        table.setStore(&fresh.store);
        setRows(table, {{"Kept", 42}});
        EXPECT_FALSE(table.load("Shooter")) << c.what;
        EXPECT_EQ(rowsOf(table), (Rows{{"Kept", 42}})) << c.what;
    }
    table.setStore(&tmp.store);
    // tmp holds no key for Shooter yet: the case of no key at all.
    EXPECT_FALSE(table.load("Shooter")) << "no key at all";
    EXPECT_EQ(rowsOf(table), (Rows{{"Kept", 42}}));

    // Exactly 10240 bytes without a zero is still read, with the name cut to its first 11
    // characters.
    storeMatching(StoreRoot::Machine, longName + ", 1");  // 10240 bytes, stored without a zero
    EXPECT_EQ(loaded(), (Rows{{longName.substr(0, 11), 1}}));
}

TEST_F(HighscoreStorageTest, SavingNeedsANameAndAWritableRoot) {
    // An empty name makes save succeed while writing nothing, and makes load fail.
    EXPECT_TRUE(table.save(""));
    EXPECT_TRUE(std::filesystem::is_empty(tmp.roots.machine)) << "an empty name stores nothing";
    EXPECT_FALSE(std::filesystem::exists(tmp.roots.user));
    EXPECT_FALSE(table.load(""));

    // A store with no roots cannot save; a null store fails both save and load.
    platform::FileKeyValueStore nowhere(platform::StoreRoots{});
    table.setStore(&nowhere);
    EXPECT_FALSE(table.save("Shooter"));
    table.setStore(nullptr);
    EXPECT_FALSE(table.save("Shooter"));
    EXPECT_FALSE(table.load("Shooter"));
}

TEST_F(HighscoreStorageTest, AnInterruptedSaveKeepsTheStoredTable) {
    const Rows old = {{"Old", 10}};
    // Each write step in turn is made to fail a second save, and the first save's rows must still
    // load, so the stored file survives a failure at any step.
    for (auto step : {platform::WriteStep::OpenFolder, platform::WriteStep::CreateTemporary,
                      platform::WriteStep::Write, platform::WriteStep::Flush, platform::WriteStep::Rename}) {
        TemporaryStore fresh;
        table.setStore(&fresh.store);
        setRows(table, old);
        ASSERT_TRUE(table.save("Shooter"));
        // The fault answers true for the chosen step on any path.
        fresh.fault = [step](platform::WriteStep s, const std::string&) { return s == step; };
        setRows(table, {{"New", 20}, {"Newer", 15}});
        EXPECT_FALSE(table.save("Shooter"));
        fresh.fault = nullptr;
        HighscoreTable other;
        other.setStore(&fresh.store);
        EXPECT_TRUE(other.load("Shooter"));
        EXPECT_EQ(rowsOf(other), old) << static_cast<int>(step);
    }
}

TEST_F(HighscoreStorageTest, ANameIsStoredWhenItsEntryEndsAndTheTableAtItsEnd) {
    // The owner is built with the name "Shooter", under which the stored rows are looked up
    // afterwards.
    TableOwner owner("Shooter");
    {
        HighscoreTable game;
        game.setOwner(&owner);
        game.setStore(&tmp.store);
        game.newScore = 950;
        // makeOffer puts 950 at the top and pushes the built-in rows down one, so Velko drops off
        // and Ostin lands in row 8.
        game.makeOffer();
        game.revealX = 630;
        game.onChar('Z');
        EXPECT_EQ(loaded(), (Rows{{"untouched", 1}})) << "nothing is stored while the name is typed";
        // 13, the Enter character, ends the name and stores the table at once.
        game.onChar(13);
        EXPECT_EQ(loaded()[0], (Rows::value_type{"Z", 950}));
        game.scores[8] = 150;
    }
    // Leaving the block destroys the table, which stores the 150 set in row 8 after the name was
    // saved.
    EXPECT_EQ(loaded()[8], (Rows::value_type{"Ostin", 150})) << "the table's end stores it";
}

}  // namespace
