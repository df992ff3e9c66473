#pragma once

#include <optional>
#include <string>

#include "replay/replay_event.h"

namespace replay {

// MD5 of the data archive appended to the program file at path: what tells
// one game's data from another's. Nothing when the file carries no archive.
std::optional<Digest> gameDataDigest(const std::string& path);

// The digest as 32 hex digits, for messages.
std::string digestText(const Digest& digest);

}  // namespace replay
