#include "highscore/highscore_check.h"

#include <md5.h>

#include "highscore/credits.h"

namespace {

constexpr char kLeadIn[] = "missing value(k)";
constexpr std::uint8_t kMask = 0xA7;

void add(MD5_CTX& context, const std::string& text) {
    MD5Update(&context, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

HighscoreCheck highscoreCheck(const std::string& tableText, const std::string& name) {
    MD5_CTX context;
    MD5Init(&context);
    add(context, kLeadIn);
    add(context, tableText);
    add(context, kCreditsText);
    add(context, name);
    HighscoreCheck check{};
    MD5Final(check.data(), &context);
    for (auto& byte : check) byte ^= kMask;
    return check;
}
