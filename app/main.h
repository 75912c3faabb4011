#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace kestrolan {

// What the program's host does around the application.
struct Host {
    // The host has made sure by itself that this is the session's only copy (the Windows
    // host's mutex); otherwise `run` does.
    bool keepsOneCopy = false;
    // Called once with the program's window before anything is drawn.
    std::function<void(QWidget& window)> prepareWindow;
};

// The application entry: sets up the toolkit, prepares the window and the language,
// shows the shell and runs the event loop. `arguments` excludes the program path.
int run(const QStringList& arguments, const Host& host = {});

} // namespace kestrolan
