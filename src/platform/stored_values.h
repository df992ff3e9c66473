#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/key_value_store.h"

namespace platform {

struct StoredValue {
    StoreValueType type;
    std::string bytes;
};
// The values of one key, in the order they were first set.
using StoredValues = std::vector<std::pair<std::string, StoredValue>>;

// A name as it appears on disk: letters, digits, '_' and '-' stay, every
// other byte becomes %XX. So a name is never "." or "..", holds no '/' and
// never ends like a key file.
std::string encodeName(const std::string& name);

// The text of a key file: for each value a header line "<name> <string|binary>
// <size>", then the string's bytes or the binary value in hex, then a line
// feed. Readable with any pager; types and sizes are explicit.
std::string valuesText(const StoredValues& values);
// The values of such a text; false for anything malformed. Every size is
// checked against what is left of the text.
bool readValuesText(const std::string& text, StoredValues& values);

}  // namespace platform
