#include "platform/display_check.h"

namespace platform {

// A Windows program always starts on a desktop; whether DirectDraw works there
// is the video system's question.
std::string displayProblem() { return std::string(); }

}  // namespace platform
