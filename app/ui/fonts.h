#pragma once

#include <QFont>

class QWidget;

namespace kestrolan {

// `font` at `pixels` logical pixels and `weight`: sizes on screen are set in pixels, so a text
// measures the same on every display scale.
inline QFont pixelFont(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// `font` made `factor` times larger, whether its size is set in points or in pixels.
inline QFont scaledFont(QFont font, qreal factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * factor));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// `widget`'s font at `pixels` times the size factor of the device's text size
// (`sizeFactor`): how the terminal screens set their type, so that one setting grows all of it.
QFont typeFont(const QWidget* widget, double pixels, QFont::Weight weight = QFont::Normal);

} // namespace kestrolan
