#include "console.h"

#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <iostream>

namespace kestrolan::win32 {

namespace {

bool hasOutput(FILE* stream)
{
    const int descriptor = _fileno(stream);
    if (descriptor < 0)
        return false;
    // A window program's streams may exist without a handle behind them (-2).
    const intptr_t handle = _get_osfhandle(descriptor);
    return handle != -1 && handle != -2;
}

bool reopenOnConsole(FILE* stream)
{
    return std::freopen("CONOUT$", "w", stream) != nullptr;
}

// A window program starts without standard streams, unless its starter redirected them: only
// the missing ones are pointed at the console, so that "kestrolan > log.txt" still writes to
// the file.
void reopenMissingStreams()
{
    if (!hasOutput(stdout))
        reopenOnConsole(stdout);
    if (!hasOutput(stderr))
        reopenOnConsole(stderr);
    std::ios::sync_with_stdio();
}

} // namespace

void attachConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        reopenMissingStreams();
        return;
    }
    if (!IsDebuggerPresent() || !AllocConsole())
        return;
    reopenOnConsole(stdout);
    if (!reopenOnConsole(stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

} // namespace kestrolan::win32
