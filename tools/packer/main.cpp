// shooter-pack: turns a gallery folder (manifest.json plus pictures and
// sounds) into the game's data archive and appends it to a game binary.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <exception>
#include <iostream>
#include <string>

#include "gallery_packer.h"
#include "platform/program_options.h"

namespace {

// Where the archive is put together before it goes to OUTPUT: a fresh name in
// the temporary folder, so that only OUTPUT itself can be unwritable.
std::string scratchPath() {
    // mkstemp needs a template ending in six X characters and overwrites them in place with a
    // unique suffix, so it gets the string's own writable buffer.
    std::string path = (std::filesystem::temp_directory_path() / "shooter-pack-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error(path + ": no scratch file: " + std::strerror(errno));
    // Only the name is needed, so the descriptor is closed; the empty file stays on disk for
    // zipDataFiles to use under that name.
    close(fd);
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    platform::ProgramOptions options(
        "shooter-pack", {"FOLDER GAME OUTPUT", "--check FOLDER", "--zip FOLDER ARCHIVE.zip"},
        "Checks the gallery FOLDER (manifest.json with its pictures and sounds),\n"
        "writes the game's seven data files, zips them and writes OUTPUT: the game\n"
        "binary GAME (shooter_bare, without data) followed by the archive.\n"
        "\n"
        "  --check      only check FOLDER and say what is wrong with it\n"
        "  --zip        write only the data archive\n",
        {"--check", "--zip"});
    // When parse yields an exit code, main returns it at once without looking at the operands.
    if (const auto exitCode = options.parse(argc, argv, std::cout, std::cerr)) return *exitCode;
    const bool check = options.has("--check");
    const bool zipOnly = options.has("--zip");
    const std::vector<std::string>& args = options.operands();
    // Each mode takes a fixed operand count: --check takes FOLDER, --zip takes FOLDER and
    // ARCHIVE.zip, and the full run takes FOLDER, GAME and OUTPUT.
    if (check && zipOnly) return options.usageError("--check and --zip exclude each other", std::cerr);
    if (check && args.size() != 1) return options.usageError("--check expects one FOLDER", std::cerr);
    if (zipOnly && args.size() != 2) return options.usageError("--zip expects FOLDER and ARCHIVE.zip", std::cerr);
    if (!check && !zipOnly && args.size() != 3) return options.usageError("expects FOLDER, GAME and OUTPUT", std::cerr);
    const std::string& folder = args[0];
    // The game binary is checked before the gallery is read, so a wrong GAME fails without any
    // packing work.
    if (!check && !zipOnly) {
        const std::string problem = datatools::gameBinaryProblem(args[1]);
        if (!problem.empty()) {
            std::fprintf(stderr, "shooter-pack: %s\n", problem.c_str());
            return 1;
        }
    }
    try {
        // The gallery is packed in every mode, so --check runs the same checks as a real build.
        const datatools::DataFiles files = datatools::packGallery(folder);
        if (check) {
            std::printf("%s: gallery is complete\n", folder.c_str());
            return 0;
        }
        // The last operand is ARCHIVE.zip under --zip (args[1]) and OUTPUT in a full run
        // (args[2]).
        const std::string& output = args.back();
        const datatools::Bytes archive = datatools::zipDataFiles(files, scratchPath());
        if (zipOnly)
            datatools::writeFile(output, archive);
        else
            datatools::writePlayable(args[1], archive, output);
        return 0;
    } catch (const datatools::PackError& e) {
        // Each problem is printed after the folder and a slash, so a problem "manifest.json: ..."
        // in gallery prints as "gallery/manifest.json: ...".
        for (const std::string& problem : e.problems())
            std::fprintf(stderr, "shooter-pack: %s/%s\n", folder.c_str(), problem.c_str());
        const std::size_t n = e.problems().size();
        // Prints "1 problem" for a single entry and "N problems" otherwise.
        std::fprintf(stderr, "shooter-pack: %zu %s in %s\n", n, n == 1 ? "problem" : "problems", folder.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shooter-pack: %s\n", e.what());
        return 1;
    }
}
