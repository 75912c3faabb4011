#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace kestrolan {

// A bundled Material pictogram by its name, drawn in `color`; a null icon when it is missing.
QIcon pairingIcon(const QString& name, const QColor& color, int size = 24);

} // namespace kestrolan
