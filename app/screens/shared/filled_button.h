#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QPushButton;

namespace kestrolan {

// A filled button in a colour of its own (a call type's, or green for a step that ends a job),
// which the Material style's scheme colours do not cover.
struct FilledLook {
    QColor background;
    QColor text = Qt::white;
    int radius = 20;
    int fontSize = 18;
    int paddingX = 16;
    int paddingY = 18;
};

// The scheme's primary colour, which a style sheet needs spelled out.
FilledLook primaryLook(const QPalette& palette);

// The style sheet of such a button: darker while pressed, a ring when focused by keyboard, and
// faded while disabled, as a busy screen has them.
QString filledButtonStyle(const FilledLook& look);
// Gives `button` that look; a look it already has is not set again, which would redraw it.
void setFilledLook(QPushButton* button, const FilledLook& look);

} // namespace kestrolan
