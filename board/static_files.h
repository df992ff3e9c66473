#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace board {

// One file the board serves: its bytes, its type and the content security
// policy it is sent with.
struct StaticFile {
    std::string contentType;
    std::string bytes;
    std::string policy;
};

// The files the board serves, by the path they are asked for with. The table
// is filled once, at start; a request only looks a path up in it, so no name
// taken from a request is ever opened.
class StaticFiles {
public:
    void add(const std::string& path, StaticFile file);
    // Every regular file under folder (symbolic links followed), read now, as
    // prefix + its path inside folder. Names other than letters, digits, '.',
    // '-' and '_', or starting with '.', are left out. False (with the reason)
    // when the folder cannot be read.
    bool addFolder(const std::string& folder, const std::string& prefix, const std::string& policy,
                   std::string& problem);
    // The file for a request's path; "/" and a path ending in "/" stand for its
    // index.html. Null for any other path.
    const StaticFile* find(std::string_view path) const;
    std::size_t size() const { return files_.size(); }

private:
    std::map<std::string, StaticFile, std::less<>> files_;
};

// The type a file is served as, by its name's ending.
std::string contentTypeOf(std::string_view name);

}  // namespace board
