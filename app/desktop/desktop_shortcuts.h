#pragma once

#include <QObject>

class QWidget;

namespace kestrolan {

class Desktop;

// The program's keyboard shortcuts: F11 alone switches between full screen and a window. They
// work in every window of the program as soon as it is active, without a click into it first;
// a control that handles the key itself keeps it.
class DesktopShortcuts : public QObject {
    Q_OBJECT
public:
    DesktopShortcuts(Desktop& desktop, QWidget& page);
};

} // namespace kestrolan
