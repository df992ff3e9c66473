/*
 * Builds the table of served files at start and answers lookups from it. addFolder walks a folder,
 * keeps only files whose every path component passes servedName, and reads each one whole with its
 * type and policy. It merges the files into the table only when the walk succeeds. find turns
 * directory paths into their index.html before the lookup.
 */
#include "static_files.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace board {

namespace {

namespace fs = std::filesystem;

// Applied to each path component. A leading dot rejects hidden names as well as "." and "..". A
// name such as "a b.png" fails on the space.
bool servedName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (unsigned char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '.' && c != '-' && c != '_') return false;
    }
    return true;
}

bool readWhole(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Reaching end of file sets failbit, not badbit, so only badbit signals a read error.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// The first listed ending that matches wins, and the match is case-sensitive, so "logo.PNG" is
// served as application/octet-stream.
std::string contentTypeOf(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 13> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
        {".zip", "application/zip"},
        {".rec", "application/octet-stream"},
    }};
    for (const auto& [ending, type] : kTypes) {
        if (endsWith(name, ending)) return std::string(type);
    }
    return "application/octet-stream";
}

void StaticFiles::add(const std::string& path, StaticFile file) { files_[path] = std::move(file); }

bool StaticFiles::addFolder(const std::string& folder, const std::string& prefix, const std::string& policy,
                            std::string& problem) {
    std::error_code error;
    // canonical resolves links and fails for a missing path.
    const fs::path root = fs::canonical(folder, error);
    if (error || !fs::is_directory(root, error)) {
        problem = "not a folder: " + folder;
        return false;
    }
    // Files are gathered apart from files_, so a walk that fails partway adds nothing.
    std::map<std::string, StaticFile, std::less<>> found;
    fs::recursive_directory_iterator entries(root, fs::directory_options::follow_directory_symlink, error);
    for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
        const fs::path relative = entries->path().lexically_relative(root);
        bool named = true;
        for (const fs::path& part : relative) named = named && servedName(part.string());
        if (!named) {
            // A rejected folder is not descended into.
            if (entries->is_directory(error)) entries.disable_recursion_pending();
            continue;
        }
        if (!entries->is_regular_file(error)) continue;
        StaticFile file{contentTypeOf(relative.filename().string()), {}, policy};
        if (!readWhole(entries->path(), file.bytes)) {
            problem = "cannot read " + entries->path().string();
            return false;
        }
        // generic_string uses '/' separators, and the prefix is joined as is: "/" with "img/a.png"
        // gives "/img/a.png".
        found[prefix + relative.generic_string()] = std::move(file);
    }
    if (error) {
        problem = "cannot read " + folder + ": " + error.message();
        return false;
    }
    // An entry already in the table under the same path is replaced.
    for (auto& [path, file] : found) files_[path] = std::move(file);
    return true;
}

const StaticFile* StaticFiles::find(std::string_view path) const {
    std::string key(path);
    // "" and "/" both become "/index.html" only after appending: "" gives "index.html", "/" gives
    // "/index.html", and "/docs/" gives "/docs/index.html".
    if (key.empty() || key.back() == '/') key += "index.html";
    const auto file = files_.find(key);
    return file == files_.end() ? nullptr : &file->second;
}

}  // namespace board
