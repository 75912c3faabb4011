#pragma once

#include <QObject>
#include <QString>

namespace kestrolan {

// Where card numbers come from that no keyboard typed: a reader the program talks to itself.
// Numbers arrive on the thread that made the source. The plain source never announces one;
// tests announce their own.
class CardSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // A card was held to a reader and gave this card number.
    void cardPresented(QString number);
};

} // namespace kestrolan
