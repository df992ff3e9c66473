#include "replay/game_data_digest.h"

#include <md5.h>

#include <cstdio>
#include <vector>

#include "archive/archive_locator.h"
#include "platform/game_error.h"

namespace replay {

std::optional<Digest> gameDataDigest(const std::string& path) {
    try {
        ArchiveLocator locator;
        std::FILE* file = locator.open(path.c_str());
        if (file == nullptr) return std::nullopt;
        // The locator leaves the file at the first byte behind the executable image.
        MD5_CTX context;
        MD5Init(&context);
        std::vector<std::uint8_t> buffer(64 * 1024);
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) MD5Update(&context, buffer.data(), n);
        if (std::ferror(file)) return std::nullopt;
        Digest digest{};
        MD5Final(digest.data(), &context);
        return digest;
    } catch (const GameError&) {
        return std::nullopt;
    }
}

std::string digestText(const Digest& digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

}  // namespace replay
