#pragma once

#include <QString>

namespace kestrolan {

// Where the program keeps its log files: %LOCALAPPDATA%\Kestrolan\logs on Windows, the XDG
// state folder ($XDG_STATE_HOME, else ~/.local/state) with kestrolan/logs elsewhere.
QString logFolder();

} // namespace kestrolan
