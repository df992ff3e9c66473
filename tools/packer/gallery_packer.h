#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "byte_buffer.h"

namespace datatools {

// Problems in a gallery folder. Each names the file (or manifest field) and
// says what is wrong with it; the text is all of them, one line each.
class PackError : public std::runtime_error {
public:
    explicit PackError(const std::string& problem) : std::runtime_error(problem), problems_{problem} {}
    explicit PackError(std::vector<std::string> problems)
        : std::runtime_error(joined(problems)), problems_(std::move(problems)) {}

    const std::vector<std::string>& problems() const { return problems_; }

private:
    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
        return text;
    }

    std::vector<std::string> problems_;
};

// The seven data files of the game, in the order they go into the archive.
using DataFiles = std::vector<std::pair<std::string, Bytes>>;

// Reads folder/manifest.json and everything it names, checks it all and
// builds the data files. Throws PackError naming every problem found.
DataFiles packGallery(const std::string& folder);

// The data files as a deflated ZIP archive with fixed timestamps.
Bytes zipDataFiles(const DataFiles& files, const std::string& scratchPath);

// Why gameBinary cannot take a gallery: not an executable, not the game, or
// data already behind it. Empty when it is the bare game.
std::string gameBinaryProblem(const std::string& gameBinary);

// Writes output = game binary followed by the archive, executable.
void writePlayable(const std::string& gameBinary, const Bytes& archive, const std::string& output);

}  // namespace datatools
