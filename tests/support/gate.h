#pragma once

#include <QObject>

namespace kestrolan::test {

// Holds an action open until the test lets it go: the action's coroutine waits for `opened`.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

} // namespace kestrolan::test
