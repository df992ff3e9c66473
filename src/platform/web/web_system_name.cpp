/*
 * Gives the platform's name for the browser build.
 */
#include "platform/system_name.h"

namespace platform {

const char* systemName() { return "web"; }

}  // namespace platform
