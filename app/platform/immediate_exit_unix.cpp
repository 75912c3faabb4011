#include "platform/immediate_exit.h"

#include <cstdio>
#include <cstdlib>

namespace kestrolan {

void exitImmediately(int status)
{
    // Flushed by hand because `_Exit` skips exit handlers and need not flush open streams.
    std::fflush(stderr);
    std::_Exit(status);
}

} // namespace kestrolan
