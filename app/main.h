#pragma once

#include <QStringList>

namespace kestrolan {

// The application entry: sets up the toolkit, prepares the window and the language,
// shows the shell and runs the event loop. `arguments` excludes the program path.
int run(const QStringList& arguments);

} // namespace kestrolan
