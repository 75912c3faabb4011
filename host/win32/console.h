#pragma once

namespace kestrolan::win32 {

// A window program has no console: started from a command prompt it writes to that prompt's
// console; started under a debugger without one, it opens a console of its own. Must run
// before anything is written: Qt decides once where its messages go.
void attachConsole();

} // namespace kestrolan::win32
