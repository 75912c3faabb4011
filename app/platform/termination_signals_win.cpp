/*
 * On Windows nothing is watched: construction and destruction do nothing more.
 */
#include "platform/termination_signals.h"

namespace kestrolan {

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
}

TerminationSignals::~TerminationSignals() = default;

} // namespace kestrolan
