#pragma once

#include <string>
#include <string_view>

namespace board {

// A request's target split into its path and query, and one value of the
// query decoded (%XX and +). Nothing from a target is trusted: a bad escape
// makes the value invalid rather than guessed at.
struct QueryValue {
    bool present = false;
    bool valid = true;
    std::string value;
};

std::string_view targetPath(std::string_view target);
QueryValue queryValue(std::string_view target, std::string_view key);

}  // namespace board
