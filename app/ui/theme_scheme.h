#pragma once

#include <QColor>
#include <QRgb>

namespace kestrolan {

// The colour roles of Material 3 that this application paints with.
struct ColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor tertiaryContainer;
    QColor onTertiaryContainer;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor outline;
    QColor outlineVariant;
    QColor inverseSurface;
    QColor inverseOnSurface;
    QColor inversePrimary;
    QColor shadow;
    QColor scrim;

    static ColorScheme light(QRgb seed);
    static ColorScheme dark(QRgb seed);

    // Every role moved the fraction `progress` (0..1) of the way from `from` to `to`.
    static ColorScheme blend(const ColorScheme& from, const ColorScheme& to, double progress);

    bool operator==(const ColorScheme&) const = default;
};

} // namespace kestrolan
