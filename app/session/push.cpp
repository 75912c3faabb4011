#include "session/push.h"

namespace kestrolan {

void Push::clear()
{
}

} // namespace kestrolan
