/*
 * Builds and applies style sheets for buttons filled with a chosen colour. A look's sizes are
 * scaled to the device's text size and then written into normal, pressed, focused and disabled
 * rules, and setFilledLook compares the result with the current sheet before setting it.
 */
#include "screens/shared/filled_button.h"

#include "ui/style.h"

#include <QPushButton>

namespace kestrolan {

namespace {

constexpr double disabledOpacity = 0.38;

// A style-sheet colour with alpha: (200, 0, 0) at 0.38 gives "rgba(200, 0, 0, 0.38)".
QString rgba(QColor color, double opacity)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(opacity, 'f', 2));
}

} // namespace

QString filledButtonStyle(const FilledLook& look)
{
    // The pressed background is darker(120) and the focus ring darker(160); when disabled, the
    // background fades to 38% and the text to 70% opacity.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                          " border-radius: %3px; font-size: %4px; font-weight: 600;"
                          " padding: %5px %6px; }"
                          "QPushButton:pressed { background: %7; }"
                          "QPushButton:focus { border: 3px solid %8; }"
                          "QPushButton:disabled { background: %9; color: %10; }")
        .arg(look.background.name(), look.text.name())
        .arg(look.radius)
        .arg(look.fontSize)
        .arg(look.paddingY)
        .arg(look.paddingX)
        .arg(look.background.darker(120).name(), look.background.darker(160).name(),
            rgba(look.background, disabledOpacity), rgba(look.text, 0.7));
}

FilledLook primaryLook(const QPalette& palette)
{
    return { .background = palette.color(QPalette::Highlight),
        .text = palette.color(QPalette::HighlightedText) };
}

void setFilledLook(QPushButton* button, const FilledLook& look)
{
    // Scaling works on a copy, so the caller's look stays in unscaled units and can be applied
    // again.
    FilledLook sized = look;
    sized.radius = scaledSize(look.radius);
    sized.fontSize = scaledSize(look.fontSize);
    sized.paddingX = scaledSize(look.paddingX);
    sized.paddingY = scaledSize(look.paddingY);
    const QString style = filledButtonStyle(sized);
    if (button->styleSheet() != style)
        button->setStyleSheet(style);
}

} // namespace kestrolan
