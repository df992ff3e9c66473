#pragma once

// windows.h defines the message and key numbers as macros: our own constants
// of the same names must be declared before it, and then mean the same.
#include "platform/messages.h"

#include <windows.h>
#include <mmsystem.h>
