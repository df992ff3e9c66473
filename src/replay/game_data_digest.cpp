/*
 * Hashes the archive part of a program file with MD5 and spells a digest out in hex. The archive
 * locator finds and opens the file positioned at the archive, and the rest of the file is read in
 * 64 KiB blocks into the hash.
 */
#include "replay/game_data_digest.h"

#include <cstdio>
#include <vector>

#include "archive/archive_locator.h"
#include "platform/game_error.h"
#include "platform/md5_digest.h"

namespace replay {

std::optional<Digest> gameDataDigest(const std::string& path) {
    try {
        ArchiveLocator locator;
        std::FILE* file = locator.open(path.c_str());
        // A GameError thrown while locating, caught below, also gives no digest.
        if (file == nullptr) return std::nullopt;
        // The locator leaves the file at the first byte behind the executable image.
        platform::Md5 md5;
        std::vector<std::uint8_t> buffer(64 * 1024);
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) md5.update(buffer.data(), n);
        // A read error would leave the hash over part of the archive only, so no digest is given
        // rather than a wrong one.
        if (std::ferror(file)) return std::nullopt;
        return md5.finish();
    } catch (const GameError&) {
        return std::nullopt;
    }
}

std::string digestText(const Digest& digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : digest) {
        // High nibble first: a byte 0x3c becomes "3c", so 16 bytes give 32 digits.
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

}  // namespace replay
