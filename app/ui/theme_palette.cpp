/*
 * Turns a ColorScheme into Qt palettes and installs them application-wide. paletteFor maps each
 * scheme role onto a palette role for every colour group, then dims disabled content. showScheme
 * hands the scheme to the current style when it is a MaterialStyle. It also gives dialogs and
 * menus a palette whose Window and Base are a higher surface container, and then sets the palette
 * for every other widget.
 */
#include "ui/theme_palette.h"

#include "ui/style.h"
#include "ui/theme_scheme.h"

#include <QApplication>

namespace kestrolan {

namespace {

// Material's opacity for content of disabled controls.
constexpr double disabledContent = 0.38;

// Keeps the hue and replaces only the alpha: at 0.38, alpha becomes about 97 of 255.
QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// The full scheme palette, with only the background roles lifted to `surface`, so text and accents
// inside dialogs and menus match the rest of the application.
QPalette raised(const ColorScheme& scheme, const QColor& surface)
{
    QPalette palette = paletteFor(scheme);
    palette.setColor(QPalette::Window, surface);
    palette.setColor(QPalette::Base, surface);
    return palette;
}

} // namespace

// The All group is filled first, and the Disabled group is overwritten afterwards. Setting the
// Disabled colours before the All loop would lose them. Disabled content keeps the on-surface hue
// and only loses opacity.
QPalette paletteFor(const ColorScheme& scheme)
{
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, const QColor& color) {
        palette.setColor(QPalette::All, role, color);
    };
    set(QPalette::Window, scheme.surface);
    set(QPalette::WindowText, scheme.onSurface);
    set(QPalette::Base, scheme.surface);
    set(QPalette::AlternateBase, scheme.surfaceContainer);
    set(QPalette::Text, scheme.onSurface);
    set(QPalette::PlaceholderText, scheme.onSurfaceVariant);
    set(QPalette::Button, scheme.surfaceContainerHigh);
    set(QPalette::ButtonText, scheme.onSurface);
    set(QPalette::BrightText, scheme.inverseOnSurface);
    set(QPalette::ToolTipBase, scheme.inverseSurface);
    set(QPalette::ToolTipText, scheme.inverseOnSurface);
    set(QPalette::Light, scheme.surfaceContainerLowest);
    set(QPalette::Midlight, scheme.surfaceContainerLow);
    set(QPalette::Mid, scheme.outlineVariant);
    set(QPalette::Dark, scheme.outline);
    set(QPalette::Shadow, scheme.shadow);
    set(QPalette::Highlight, scheme.primary);
    set(QPalette::HighlightedText, scheme.onPrimary);
    set(QPalette::Link, scheme.primary);
    set(QPalette::LinkVisited, scheme.tertiary);
    // For example, an on-surface of #1A1C1E becomes the same colour at 38 % opacity in all five
    // text roles.
    const QColor disabled = faded(scheme.onSurface, disabledContent);
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text,
             QPalette::ButtonText, QPalette::PlaceholderText, QPalette::HighlightedText })
        palette.setColor(QPalette::Disabled, role, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, faded(scheme.onSurface, 0.12));
    return palette;
}

// With any other style, qobject_cast yields null and only the palettes change.
void showScheme(const ColorScheme& scheme)
{
    if (auto* style = qobject_cast<MaterialStyle*>(QApplication::style()))
        style->setScheme(scheme);
    QApplication::setPalette(raised(scheme, scheme.surfaceContainerHigh), "QDialog");
    QApplication::setPalette(raised(scheme, scheme.surfaceContainer), "QMenu");
    QApplication::setPalette(paletteFor(scheme));
}

} // namespace kestrolan
