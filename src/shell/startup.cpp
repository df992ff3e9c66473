/*
 * Decides whether the game may start. checkStartup parses the options and checks that they fit
 * together. It fills the request, then checks that the program file carries the game data and that
 * a display can be opened. Each refusal returns an exit code with its reason written on err.
 * Because of this order, a usage error is reported before any file or display is looked at.
 * carriesGameData opens the archive in a file and looks for the settings entry, and any GameError
 * counts as no data.
 */
#include "shell/startup.h"

#include <cstddef>
#include <memory>
#include <string>

#include "archive/archive.h"
#include "archive/archive_locator.h"
#include "archive/data_format.h"
#include "highscore/highscore_table.h"
#include "platform/game_error.h"
#include "platform/program_options.h"

namespace {

constexpr const char* kProgram = "shooter";
constexpr const char* kHelp =
    "A shooting gallery in a mountain valley: shoot the alien craft before the\n"
    "round clock runs out, spare the bystanders, and enter your name into the\n"
    "highscore table. The pictures and sounds are part of this program's file.\n"
    "\n"
    "  --record FILE  record the game as it is played into FILE, to watch again\n"
    "  --replay FILE  play back a recording made with --record; Escape stops it\n"
    "  --fast         with --replay: as fast as the machine can, not at the recorded pace\n"
    "  --summary FILE with --replay: also write the line that sums up the replay into FILE;\n"
    "                 with --board: also write what the board says of each round into FILE\n"
    "  --board URL    play for the shared board at URL: each round played from its\n"
    "                 ticket is sent there, and what the board made of it is printed\n"
    "  --board-name NAME  the board's name for a round that made no table entry\n"
    "  --state-log FILE  write each change of the game's state into FILE, for\n"
    "                 programs that drive the game (tests)\n";

// What is wrong with the board options; empty when nothing is.
std::string boardProblem(const ReplayRequest& asked) {
    // Without --board, a --board-name given alone is the only possible problem.
    if (asked.boardUrl.empty()) {
        return asked.boardName.empty() ? std::string() : std::string("--board-name goes with --board");
    }
    if (!asked.replayPath.empty()) return "--board and --replay exclude each other";
    const std::string& url = asked.boardUrl;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        return "--board takes an http:// or https:// address, not '" + url + "'";
    }
    const std::string& name = asked.boardName;
    // One fewer than the table's name bytes, so a board name is never longer than a name the table
    // can take.
    constexpr std::size_t kMostLetters = HighscoreTable::kNameBytes - 1;
    if (name.size() > kMostLetters) {
        return "--board-name takes at most " + std::to_string(kMostLetters) + " characters";
    }
    for (const char c : name) {
        // Cast to unsigned char, so bytes above 127 reach the check as 128 to 255 instead of
        // negative values.
        if (!HighscoreTable::isNameCharacter(static_cast<unsigned char>(c))) {
            return "--board-name takes letters, digits and spaces, as the table does, not '" + name + "'";
        }
    }
    return std::string();
}

}  // namespace

std::optional<int> checkStartup(int argc, const char* const* argv, const StartupProbe& probe, std::ostream& out,
                                std::ostream& err, ReplayRequest* request) {
    // --fast is the only flag. The other six options each take a value.
    platform::ProgramOptions options(kProgram, {"[OPTION]..."}, kHelp, {"--fast"}, {"--record", "--replay", "--summary", "--state-log", "--board", "--board-name"});
    // Help, version and malformed options end here with the exit code parse gives.
    if (const auto exitCode = options.parse(argc, argv, out, err)) return exitCode;
    if (!options.operands().empty()) {
        return options.usageError("unexpected argument '" + options.operands()[0] + "'", err);
    }
    ReplayRequest asked;
    asked.recordPath = options.value("--record").value_or("");
    asked.replayPath = options.value("--replay").value_or("");
    asked.fast = options.has("--fast");
    asked.summaryPath = options.value("--summary").value_or("");
    asked.stateLogPath = options.value("--state-log").value_or("");
    asked.boardUrl = options.value("--board").value_or("");
    asked.boardName = options.value("--board-name").value_or("");
    // The pairing checks come before boardProblem, so --record with --replay is reported ahead of
    // any board option.
    if (!asked.recordPath.empty() && !asked.replayPath.empty()) {
        return options.usageError("--record and --replay exclude each other", err);
    }
    if (asked.fast && asked.replayPath.empty()) return options.usageError("--fast goes with --replay", err);
    if (!asked.summaryPath.empty() && asked.replayPath.empty() && asked.boardUrl.empty()) {
        return options.usageError("--summary goes with --replay or --board", err);
    }
    if (const std::string problem = boardProblem(asked); !problem.empty()) return options.usageError(problem, err);
    // Playing for a board is the one case that sets keepRecording.
    asked.keepRecording = !asked.boardUrl.empty();
    // The request is filled before the data and display checks, so a caller sees what was asked
    // even when those checks refuse.
    if (request != nullptr) *request = asked;
    if (!carriesGameData(probe.ownPath)) {
        // An empty ownPath is named "this program" in the message.
        err << kProgram << ": " << (probe.ownPath.empty() ? std::string("this program") : probe.ownPath)
            << " carries no game data\n"
            << "  The pictures and sounds are appended to the packed game, and stripping the file removes them:\n"
            << "  install or copy the packed program as it is, or pack it again with shooter-pack.\n";
        return 1;
    }
    // A probe without displayProblem counts as having a display.
    const std::string problem = probe.displayProblem ? probe.displayProblem() : std::string();
    if (!problem.empty()) {
        err << kProgram << ": no display could be opened: " << problem << '\n';
        return 1;
    }
    return std::nullopt;
}

bool carriesGameData(const std::string& path) {
    // An empty path is never opened and counts as no data.
    if (path.empty()) return false;
    try {
        ArchiveLocator locator;
        if (locator.open(path.c_str()) == nullptr) return false;
        Archive archive;
        std::unique_ptr<ArchiveStream> stream = archive.openArchive(locator.handOver());
        if (!stream) return false;
        const bool found = archive.openEntry(dataformat::fileName(dataformat::DataFile::Stuff));
        // The stream goes back to the archive before returning, whether or not the entry was
        // found.
        archive.release(std::move(stream));
        return found;
    } catch (const GameError&) {
        return false;
    }
}
