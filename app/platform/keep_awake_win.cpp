/*
 * Asks Windows to keep both display and system awake indefinitely.
 */
#include "platform/keep_awake.h"

#include <windows.h>

namespace kestrolan {

void SystemKeepAwake::request()
{
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
}

} // namespace kestrolan
