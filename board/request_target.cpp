/*
 * Splits a request target at its first '?' and looks up one key in the query. Pairs are separated
 * by '&', and a key is separated from its value by the pair's first '='. Only the value is
 * decoded; the key is compared as it stands.
 */
#include "request_target.h"

namespace board {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool decode(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Two characters must follow '%'. "%41" at i = 0 has size 3 and gives 'A', while "%4"
            // fails.
            if (i + 2 >= text.size()) return false;
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) return false;
            // Decoding can yield any byte, including NUL.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

}  // namespace

std::string_view targetPath(std::string_view target) { return target.substr(0, target.find('?')); }

QueryValue queryValue(std::string_view target, std::string_view key) {
    QueryValue found;
    const auto mark = target.find('?');
    if (mark == std::string_view::npos) return found;
    std::string_view query = target.substr(mark + 1);
    while (!query.empty()) {
        const auto end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        const auto equals = pair.find('=');
        // The first pair with a matching key wins, and later repeats are ignored. A pair without
        // '=' counts as present, with an empty value.
        if (pair.substr(0, equals) != key) continue;
        found.present = true;
        found.valid = decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), found.value);
        return found;
    }
    return found;
}

}  // namespace board
