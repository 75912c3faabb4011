/*
 * Stores a dark flag set by hand; every setDark emits changed.
 */
#include "ui/theme_appearance.h"

namespace kestrolan {

ManualAppearance::ManualAppearance(bool dark)
    : m_dark(dark)
{
}

void ManualAppearance::setDark(bool dark)
{
    m_dark = dark;
    Q_EMIT changed();
}

} // namespace kestrolan
