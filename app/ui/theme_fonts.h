#pragma once

namespace kestrolan {

// Registers the bundled Roboto faces (once per process) and makes Roboto the application font:
// body text at 16 px, button labels in the medium weight.
void useRoboto();

} // namespace kestrolan
