/*
 * Tests board::StaticFiles, which snapshots a folder's files when addFolder is called and then
 * answers find for URL paths under a prefix. It also tests board::boardPage, which builds the
 * board's own set of pages. The Folder helper gives each test a fresh temporary directory and
 * removes it afterwards, so files from one test cannot leak into another. The cases fix which
 * paths resolve, along with their bytes, content type and the policy string passed to addFolder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "board_page.h"
#include "static_files.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary one, removed at the end.
class Folder {
public:
    // mkdtemp replaces the XXXXXX in the buffer with a unique name and creates the directory,
    // which is why name.data() must be a writable copy.
    Folder() {
        std::string name = (fs::temp_directory_path() / "static-files-XXXXXX").string();
        path = mkdtemp(name.data());
    }
    ~Folder() { fs::remove_all(path); }
    // Parent folders are created first so that nested names such as icons/icon-192.png can be
    // written; binary mode keeps bytes like the wasm header's zero byte unchanged.
    void write(const std::string& name, const std::string& bytes) const {
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
    fs::path path;
};

TEST(StaticFiles, OnlyTheFilesFoundAtStartAreServed) {
    Folder outside;
    outside.write("secret", "not to be served");
    Folder site;
    site.write("index.html", "<p>game</p>");
    site.write("shooter.wasm", std::string("\0asm", 4));
    site.write("icons/icon-192.png", "png");
    site.write(".hidden", "dot file");
    site.write(".git/config", "a folder of dots");
    site.write("name with space.js", "an odd name");
    // The link points outside the site folder; the table below still expects its target's bytes to
    // be served under /play/linked.txt.
    fs::create_symlink(outside.path / "secret", site.path / "linked.txt");

    board::StaticFiles files;
    std::string problem;
    ASSERT_TRUE(files.addFolder(site.path.string(), "/play/", "policy", problem)) << problem;
    // This file is written after addFolder, so expecting /play/late.js to be missing shows that
    // the folder is read only once, at start.
    site.write("late.js", "made after the start");

    struct Case {
        const char* path;
        const char* bytes;  // null: not served
        const char* type;
    } cases[] = {
        {"/play/", "<p>game</p>", "text/html; charset=utf-8"},
        {"/play/index.html", "<p>game</p>", "text/html; charset=utf-8"},
        {"/play/icons/icon-192.png", "png", "image/png"},
        // The folder's owner linked it in: served as the file it was at start.
        {"/play/linked.txt", "not to be served", "text/plain; charset=utf-8"},
        {"/play/late.js", nullptr, ""},
        {"/play/.hidden", nullptr, ""},
        {"/play/.git/config", nullptr, ""},
        {"/play/name with space.js", nullptr, ""},
        {"/play/../secret", nullptr, ""},
        {"/play/icons/../index.html", nullptr, ""},
        {"/play//index.html", nullptr, ""},
        {"/play", nullptr, ""},
        {"/index.html", nullptr, ""},
        {"/", nullptr, ""},
        {"", nullptr, ""},
    };
    // Null bytes mean the path must not resolve. Otherwise the file must carry the exact bytes,
    // its content type and the policy given to addFolder.
    for (const Case& c : cases) {
        const board::StaticFile* file = files.find(c.path);
        if (!c.bytes) {
            EXPECT_EQ(file, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(file, nullptr) << c.path;
        EXPECT_EQ(file->bytes, c.bytes) << c.path;
        EXPECT_EQ(file->contentType, c.type) << c.path;
        EXPECT_EQ(file->policy, "policy") << c.path;
    }
    // This file is checked apart from the table because its bytes hold a zero, which a const char*
    // entry would cut short.
    const board::StaticFile* wasm = files.find("/play/shooter.wasm");
    ASSERT_NE(wasm, nullptr);
    EXPECT_EQ(wasm->contentType, "application/wasm");
    EXPECT_EQ(wasm->bytes, std::string("\0asm", 4));
}

TEST(StaticFiles, AFolderThatIsNotThereIsSaidSo) {
    board::StaticFiles files;
    std::string problem;
    // A missing folder fails, names the folder in the problem text, and adds no files.
    EXPECT_FALSE(files.addFolder("/nonexistent/site", "/play/", "policy", problem));
    EXPECT_NE(problem.find("/nonexistent/site"), std::string::npos) << problem;
    EXPECT_EQ(files.size(), 0u);
}

TEST(BoardPage, ThePageSaysWhetherTheGameIsServed) {
    // Both settings are built so that the page's data-game-served attribute is checked for yes and
    // for no; neither page set serves anything under /play/.
    for (const bool served : {false, true}) {
        const board::StaticFiles files = board::boardPage(served);
        const board::StaticFile* page = files.find("/");
        ASSERT_NE(page, nullptr);
        EXPECT_NE(page->bytes.find(served ? "data-game-served=\"yes\"" : "data-game-served=\"no\""), std::string::npos);
        EXPECT_EQ(page->policy, board::kPagePolicy);
        for (const char* path : {"/board.js", "/board.css"}) EXPECT_NE(files.find(path), nullptr) << path;
        EXPECT_EQ(files.find("/play/"), nullptr);
    }
}

}  // namespace
