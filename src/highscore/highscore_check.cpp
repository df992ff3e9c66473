/*
 * Computes a table's check value: MD5 over a fixed lead-in, the table text, the credits line and
 * the name, then each byte XORed with one mask.
 */
#include "highscore/highscore_check.h"

#include "highscore/credits.h"
#include "platform/md5_digest.h"

namespace {

constexpr char kLeadIn[] = "missing value(k)";
constexpr std::uint8_t kMask = 0xA7;

}  // namespace

HighscoreCheck highscoreCheck(const std::string& tableText, const std::string& name) {
    HighscoreCheck check = platform::md5Digest({kLeadIn, tableText, kCreditsText, name});
    for (auto& byte : check) byte ^= kMask;
    return check;
}
