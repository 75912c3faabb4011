#pragma once

#include <QFont>
#include <QString>

namespace kestrolan {

// `font` made `factor` times larger, whether its size is set in points or in pixels.
inline QFont scaledFont(QFont font, qreal factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * factor));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// The look of a message under a field that says what went wrong.
inline const QString errorTextStyle = QStringLiteral("color: #B3261E;");

} // namespace kestrolan
