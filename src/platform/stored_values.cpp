/*
 * Turns a key's named values into a line-based text and back. Names are percent-escaped into a
 * narrow character set, string values are written raw and binary ones as lowercase hex. The reader
 * walks the text header by header and uses each header's size to know exactly how many bytes
 * belong to the value, so a string value may itself hold line feeds or blanks.
 */
#include "platform/stored_values.h"

#include <cstdlib>

namespace platform {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Accepts both letter cases, though the writers here only produce lowercase; -1 marks a character
// that is not a hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads 2 * bytes characters from hex, which the caller must make sure are there; on a bad digit
// out is left partly filled.
bool decodeHex(const char* hex, std::size_t bytes, std::string& out) {
    out.resize(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        const int high = hexValue(hex[2 * i]);
        const int low = hexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out[i] = static_cast<char>(high * 16 + low);
    }
    return true;
}

bool decodeName(const std::string& encoded, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            out += encoded[i];
            continue;
        }
        std::string byte;
        // A '%' needs two more characters: for "a%4" (size 3) i is 1, and 3 >= 3 rejects it.
        if (i + 2 >= encoded.size()) return false;
        if (!decodeHex(encoded.c_str() + i + 1, 1, byte)) return false;
        out += byte;
        i += 2;
    }
    return true;
}

}  // namespace

std::string encodeName(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        // Any other byte, a blank (0x20) for instance, becomes "%20".
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 15];
        }
    }
    return out;
}

std::string valuesText(const StoredValues& values) {
    std::string out;
    for (const auto& [name, value] : values) {
        const bool text = value.type == StoreValueType::String;
        out += encodeName(name);
        out += text ? " string " : " binary ";
        out += std::to_string(value.bytes.size());
        out += '\n';
        if (text) {
            out += value.bytes;
        } else {
            for (unsigned char c : value.bytes) {
                out += kHexDigits[c >> 4];
                out += kHexDigits[c & 15];
            }
        }
        out += '\n';
    }
    return out;
}

bool readValuesText(const std::string& text, StoredValues& values) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lineEnd = text.find('\n', pos);
        if (lineEnd == std::string::npos) return false;
        const std::string header = text.substr(pos, lineEnd - pos);
        pos = lineEnd + 1;
        const std::size_t firstBlank = header.find(' ');
        const std::size_t secondBlank = header.find(' ', firstBlank + 1);
        if (firstBlank == std::string::npos || secondBlank == std::string::npos) return false;
        const std::string type = header.substr(firstBlank + 1, secondBlank - firstBlank - 1);
        const std::string sizeText = header.substr(secondBlank + 1);
        // At most nine digits, so the number fits an unsigned long and strtoul needs no error
        // check.
        if (sizeText.empty() || sizeText.size() > 9 || sizeText.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        const std::size_t size = std::strtoul(sizeText.c_str(), nullptr, 10);
        StoredValue value{StoreValueType::String, {}};
        if (type == "string") {
            // A string value is taken raw: "a string 3\nabc\n" yields "abc" and leaves pos on the
            // last line feed.
            if (size > text.size() - pos) return false;
            value.bytes = text.substr(pos, size);
            pos += size;
        } else if (type == "binary") {
            // Dividing what is left rather than doubling size keeps the check from overflowing;
            // each byte takes two hex digits.
            if (size > (text.size() - pos) / 2) return false;
            value.type = StoreValueType::Binary;
            if (!decodeHex(text.c_str() + pos, size, value.bytes)) return false;
            pos += 2 * size;
        } else {
            return false;
        }
        // Each value must be followed by its own line feed, which is why a string value may end in
        // one.
        if (pos >= text.size() || text[pos] != '\n') return false;
        pos += 1;
        std::string name;
        if (!decodeName(header.substr(0, firstBlank), name)) return false;
        // Values are appended, so whatever the vector held before stays in front of them.
        values.emplace_back(std::move(name), std::move(value));
    }
    return true;
}

}  // namespace platform
