/*
 * Tests the loading of game data written by LoadedGameTest's start. It covers the progress
 * reported per entry, ending on Title with pictures and sounds in place, and the settings flags
 * and settings-first order. It checks that a missing, cut or broken entry keeps the Loading screen
 * and is named once in problems. It also covers a program without an archive, a display switch
 * that reloads everything, and the refusal of bad settings sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/data_format.h"
#include "loaded_game.h"
#include "shell/command_line.h"

using namespace platform;

namespace {

TEST_F(LoadedGameTest, ProgressFollowsTheEntrySizesAndEndsOnTheTitle) {
    gamedata::Settings settings;
    settings.highscoreName = "Test";
    const auto files = gamedata::gameFiles(settings);
    start(files);

    const std::int64_t stuff = static_cast<std::int64_t>(files.at(dataformat::kStuffFile).size());
    std::int64_t total = 0;
    for (const auto& f : files) total += static_cast<std::int64_t>(f.second.size());
    std::vector<std::int32_t> expected;
    // The stuff file is reported in two steps, a third and then two thirds, each by integer
    // division. Every other entry then adds its whole size, and a final 100 follows. For example,
    // with stuff 301 and total 1000, the first two values are 100*100/1000 = 10 and 300*100/1000 =
    // 30.
    std::int64_t done = stuff / 3;
    expected.push_back(static_cast<std::int32_t>(done * 100 / total));
    done = stuff / 3 + (2 * stuff) / 3;
    expected.push_back(static_cast<std::int32_t>(done * 100 / total));
    for (const char* name : {dataformat::kBackgroundFile, dataformat::kFiguresFile, dataformat::kCursorFile, dataformat::kBigFontFile, dataformat::kSmallFontFile, dataformat::kAmmoFile}) {
        done += static_cast<std::int64_t>(files.at(name).size());
        expected.push_back(static_cast<std::int32_t>(done * 100 / total));
    }
    expected.push_back(100);
    EXPECT_EQ(progress, expected);

    EXPECT_EQ(game.state, GameState::Title);
    const GameScreen& s = game.screen;
    // gameFiles' default settings give 1 min 30 s.
    EXPECT_EQ(s.settings.roundMinutes * 60 + s.settings.roundSeconds, 90);
    EXPECT_STREQ(s.settings.highscoreName, "Test");
    // The title picture is titleWidth (640) by 498, as the fixture builds it.
    EXPECT_EQ(s.pictures.titleImage.width(), 640);
    EXPECT_EQ(s.pictures.titleImage.height(), 498);
    EXPECT_EQ(s.pictures.titleGrey.width(), 640);
    EXPECT_EQ(s.highscores.image.width(), 640);
    EXPECT_EQ(s.pictures.endImage.height(), 480);
    EXPECT_EQ(s.pictures.cursor.width(), 30);
    EXPECT_EQ(s.pictures.ammoIcon.width(), 25);
    EXPECT_TRUE(s.sounds.missSound.isLoaded());
    EXPECT_TRUE(s.sounds.emptySound.isLoaded());
    EXPECT_FALSE(s.sounds.reloadSound.isLoaded()) << "a record that is no Ogg Vorbis stream stays silent";
    EXPECT_EQ(s.sounds.music.state(), SoundStream::State::Playing) << "the music starts when loading has finished";
}

TEST_F(LoadedGameTest, WithoutTheTitleFlagTheTitleHasNoPicture) {
    gamedata::Settings settings;
    settings.hasTitleImage = 0;
    start(gamedata::gameFiles(settings));
    EXPECT_EQ(game.state, GameState::Title);
    EXPECT_TRUE(game.screen.pictures.titleImage.isEmpty());
    EXPECT_TRUE(game.screen.pictures.titleGrey.isEmpty());
    EXPECT_EQ(game.screen.pictures.endImage.width(), 640) << "the screen pictures are read all the same";
}

TEST_F(LoadedGameTest, SettingsBeforeTheSoundsEndTheFirstPhaseEarly) {
    gamedata::Settings settings;
    settings.roundSeconds = 5;
    auto files = gamedata::gameFiles(settings);
    // With the settings first, the first phase ends at the settings record, so the sounds after it
    // are never read.
    files[dataformat::kStuffFile] = gamedata::stuffFile(settings, true);
    start(files);
    EXPECT_EQ(game.screen.settings.roundSeconds, 5);
    EXPECT_FALSE(game.screen.sounds.missSound.isLoaded()) << "the sounds behind the settings are not read";
    EXPECT_FALSE(game.screen.sounds.music.isLoaded());
}

TEST_F(LoadedGameTest, AMissingEntryKeepsTheLoadingScreen) {
    auto files = gamedata::gameFiles();
    files.erase(dataformat::kSmallFontFile);
    start(files);
    EXPECT_EQ(game.state, GameState::Loading);
    ASSERT_FALSE(progress.empty());
    const std::int32_t reached = progress.back();
    EXPECT_LT(reached, 100);
    game.frame();
    EXPECT_EQ(progress.back(), reached) << "frames keep showing the progress reached";
    game.onLeftClick(10, 10);
    EXPECT_EQ(game.state, GameState::Loading) << "clicks do nothing";
    EXPECT_TRUE(game.onEscape()) << "Escape ends the program";
}

class LoadingStopTest : public LoadedGameTest {
protected:
    // Starts the game on files and returns the problem lines it said, after
    // checking that it stays on the loading screen.
    std::vector<std::string> startSaying(const std::map<std::string, gamedata::Bytes>& files) {
        // A frame after start must not repeat the problem line, since each case expects exactly
        // one line.
        start(files);
        game.frame();
        EXPECT_EQ(game.state, GameState::Loading);
        return problems.lines;
    }
};

TEST_F(LoadingStopTest, AMissingEntryIsNamedOnce) {
    auto files = gamedata::gameFiles();
    files.erase(dataformat::kSmallFontFile);
    const auto lines = startSaying(files);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "the game data has no \"fonts.nl\"; loading stops here");
}

TEST_F(LoadingStopTest, DamagedDataNamesItsFileAndLastRecord) {
    auto files = gamedata::gameFiles();
    // The figure file is its "F1" record and its "F4" record: cut, the "F4" is missing.
    files[dataformat::kFiguresFile].resize(files[dataformat::kFiguresFile].size() / 2);
    const auto lines = startSaying(files);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "\"figur.xx\" in the game data could not be read (last record begun: \"F1\" at byte 0); "
              "loading stops here");
}

TEST_F(LoadingStopTest, AThrowingLoaderIsReportedLikeAFailingOne) {
    auto files = gamedata::gameFiles();
    // The title picture's JPEG loses its start marker: no title, so no grey
    // copy of it can be made either, and that ends the phase by exception.
    gamedata::Bytes& stuff = files[dataformat::kStuffFile];
    std::size_t at = 0;
    // Looks for a "JP" tag whose payload, six bytes later, starts with the JPEG start-of-image
    // marker 0xFF 0xD8. Zeroing those two bytes breaks that picture.
    while (at + 8 < stuff.size() && !(stuff[at] == 'J' && stuff[at + 1] == 'P' && stuff[at + 6] == 0xFF && stuff[at + 7] == 0xD8))
        ++at;
    ASSERT_LT(at + 8, stuff.size()) << "no title picture in the fixture";
    stuff[at + 6] = 0;
    stuff[at + 7] = 0;
    const auto lines = startSaying(files);
    ASSERT_EQ(lines.size(), 1u);
    // The record and byte named vary, so only the start (rfind at 0 returning 0) and the end of
    // the line are checked.
    EXPECT_EQ(lines[0].rfind("\"stuff.x\" in the game data could not be read (last record begun: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("; loading stops here"), std::string::npos) << lines[0];
}

TEST_F(LoadedGameTest, WithoutAnArchiveTheGameStaysUnloaded) {
    // The program file exists but carries no archive; or there is no file at all.
    for (const std::string& path : {gamedata::writeBareProgram(), std::string("/nowhere/at/all")}) {
        // The path is quoted as it would be on a command line.
        copyCommandLine(("\"" + path + "\"").c_str(), game.commandLine, sizeof game.commandLine);
        // Both steps fail, so the settings keep their defaults and Escape ends the program.
        EXPECT_FALSE(game.loadSettings());
        EXPECT_FALSE(game.loadAssets());
        EXPECT_EQ(game.state, GameState::Unloaded) << path;
        EXPECT_EQ(game.screen.settings.width, 640);
        EXPECT_FALSE(game.screen.settings.startFullscreen);
        EXPECT_TRUE(game.onEscape());
    }
}

TEST_F(LoadedGameTest, ASwitchOfTheDisplayLoadsEverythingAgain) {
    start(gamedata::gameFiles());
    ASSERT_EQ(game.state, GameState::Title);
    game.onLeftClick(100, 100);
    ASSERT_EQ(game.state, GameState::Playing);
    game.screen.round.score = 320;
    progress.clear();
    // Maximizing turns on fullscreen, creates a second video device and runs the whole load again,
    // so progress restarts and reaches 100.
    app.windowProcedure(game.mainWindow.window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(game.mainWindow.fullscreen);
    EXPECT_EQ(game.state, GameState::Title);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(game.screen.round.score, 320) << "a switch does not end the round's numbers";
    EXPECT_EQ(game.screen.pictures.titleImage.width(), 640);
    EXPECT_EQ(video.devicesCreated(), 2);
    EXPECT_EQ(game.screen.sounds.music.state(), SoundStream::State::Playing) << "the music starts again after the switch";
    EXPECT_EQ(game.screen.sounds.music.played(), 0u) << "from its beginning";
}

TEST_F(LoadedGameTest, EffectsAreHeardOnlyWhileTheWindowIsInTheForeground) {
    start(gamedata::gameFiles());
    ASSERT_TRUE(game.screen.sounds.missSound.isLoaded());
    // With the music unloaded, any nonzero samples captured can only come from the effect.
    game.screen.sounds.music.unload();  // the effect alone
    const auto heard = [this] {
        audio.captured.clear();
        game.screen.sounds.missSound.restart();
        audio.pump(500);
        return std::any_of(audio.captured.begin(), audio.captured.end(), [](std::int16_t s) { return s != 0; });
    };
    app.windowProcedure(game.mainWindow.window, WM_ACTIVATE, activateParam(WA_INACTIVE, false), 0);
    EXPECT_FALSE(heard());
    app.windowProcedure(game.mainWindow.window, WM_ACTIVATE, activateParam(WA_ACTIVE, false), 0);
    EXPECT_TRUE(heard());
}

TEST(SettingsRecord, ASizeFromARecordCutShortIsRefusedToo) {
    // A settings record that holds only a 4-byte width with the top bit set, which is negative as
    // a signed value. The entry is opened directly on the stream, with no game around it.
    const auto data = fixture::singleEntry(dataformat::kStuffFile, fixture::record(dataformat::tag::kSettings, fixture::u32le(0x80000000u)));
    ASSERT_TRUE(data->stream() && data->stream()->openEntry(dataformat::kStuffFile));
    ManualClock clock;
    GameScreen screen(clock);
    EXPECT_FALSE(screen.loadSoundsAndSettings(data->stream(), nullptr));
    EXPECT_EQ(screen.settings.width, 640);
    EXPECT_EQ(screen.settings.height, 480);
}

TEST_F(LoadedGameTest, OversizedSettingsAreRefused) {
    gamedata::Settings settings;
    // The width 100000 is refused, and the height 600 falls back to 480 with it.
    settings.width = 100000;
    settings.height = 600;
    settings.roundSeconds = 7;
    settings.startFullscreen = 1;
    settings.highscoreName = "Gallery";
    start(gamedata::gameFiles(settings));
    EXPECT_EQ(game.screen.settings.width, 640);
    EXPECT_EQ(game.screen.settings.height, 480);
    EXPECT_EQ(game.screen.settings.roundSeconds, 7) << "what was read before the bad size stays";
    EXPECT_TRUE(game.screen.settings.startFullscreen) << "and what follows it is read";
    EXPECT_STREQ(game.screen.settings.highscoreName, "Gallery");
    EXPECT_EQ(game.state, GameState::Title);
}

}  // namespace
