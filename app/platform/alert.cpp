#include "platform/alert.h"

#include <QApplication>

namespace kestrolan {

void SystemAlert::play()
{
    QApplication::beep();
}

} // namespace kestrolan
