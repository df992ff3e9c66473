/*
 * Names the platform with the fixed string "windows".
 */
#include "platform/system_name.h"

namespace platform {

const char* systemName() { return "windows"; }

}  // namespace platform
