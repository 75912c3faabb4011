#pragma once

namespace kestrolan {

// Gives the heap's free pages back to the system. Building a screen (fonts, layouts, the first
// replies) frees many small blocks that the C library otherwise keeps resident for as long as
// the terminal runs: about 1.8 MB on the connect screen. Nothing where the library has no such
// call.
void trimHeap();

} // namespace kestrolan
