#pragma once

namespace kestrolan {

// Registers the bundled Roboto faces (once per process) and makes Roboto the application font:
// body text at 16 px times `sizeFactor`, button labels in the medium weight.
void useRoboto(double sizeFactor = 1.0);

} // namespace kestrolan
