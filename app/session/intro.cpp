/*
 * Records in the preferences that the introduction counts as seen.
 */
#include "session/intro.h"

#include "platform/preferences.h"

namespace kestrolan {

void Intro::markSeen()
{
    m_preferences.setFlag(QStringLiteral("intro_seen"), true);
}

} // namespace kestrolan
