#include "platform/session_bus.h"

namespace kestrolan {

// The key store is the Windows credential store: there is no bus to start.
void refuseBusAutolaunch()
{
}

} // namespace kestrolan
