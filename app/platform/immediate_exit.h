#pragma once

namespace kestrolan {

// Ends the process at once with `status`, after flushing stderr: no destructor, no exit handler,
// no library's clean-up and no other thread is waited for, since any of them may be what hangs.
[[noreturn]] void exitImmediately(int status);

} // namespace kestrolan
