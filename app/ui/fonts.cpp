/*
 * Gives the widget's own font the pixel size returned by scaledSize, raised to at least one pixel.
 */
#include "ui/fonts.h"

#include "ui/style.h"

#include <QWidget>

#include <algorithm>

namespace kestrolan {

QFont typeFont(const QWidget* widget, double pixels, QFont::Weight weight)
{
    return pixelFont(widget->font(), std::max(1, scaledSize(pixels)), weight);
}

} // namespace kestrolan
