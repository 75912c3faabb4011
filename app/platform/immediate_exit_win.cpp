#include "platform/immediate_exit.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace kestrolan {

void exitImmediately(int status)
{
    std::fflush(stderr);
    // Not ExitProcess (which _Exit ends in): that still runs every library's detach code under
    // the loader lock, which a hung thread may hold. The mutex of the one-copy check is left
    // abandoned, which a later copy takes as free.
    TerminateProcess(GetCurrentProcess(), UINT(status));
    std::abort();
}

} // namespace kestrolan
