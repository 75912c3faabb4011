/*
 * Builds light and dark Material 3 colour schemes from one seed colour, and blends between two
 * schemes. The seed yields tonal-spot core palettes. Each role then takes one tone from one
 * palette, as listed in roleTones. Both build and blend walk that table, so a role that is not
 * listed stays a default-constructed, invalid QColor in both.
 */
#include "ui/theme_scheme.h"

#include "ui/hct/tonal_palette.h"

namespace kestrolan {

namespace {

using hct::CorePalettes;
using hct::TonalPalette;

// Pointers to members let one table name both the ColorScheme field to fill and the CorePalettes
// palette to read it from. `light` and `dark` are tones on the 0 (black) to 100 (white) scale.
struct RoleTone {
    QColor ColorScheme::*role;
    TonalPalette CorePalettes::*palette;
    double light;
    double dark;
};

// Which palette and tone each role takes in the light and in the dark scheme.
const RoleTone roleTones[] = {
    { &ColorScheme::primary, &CorePalettes::primary, 40, 80 },
    { &ColorScheme::onPrimary, &CorePalettes::primary, 100, 20 },
    { &ColorScheme::primaryContainer, &CorePalettes::primary, 90, 30 },
    { &ColorScheme::onPrimaryContainer, &CorePalettes::primary, 10, 90 },
    { &ColorScheme::secondary, &CorePalettes::secondary, 40, 80 },
    { &ColorScheme::onSecondary, &CorePalettes::secondary, 100, 20 },
    { &ColorScheme::secondaryContainer, &CorePalettes::secondary, 90, 30 },
    { &ColorScheme::onSecondaryContainer, &CorePalettes::secondary, 10, 90 },
    { &ColorScheme::tertiary, &CorePalettes::tertiary, 40, 80 },
    { &ColorScheme::onTertiary, &CorePalettes::tertiary, 100, 20 },
    { &ColorScheme::tertiaryContainer, &CorePalettes::tertiary, 90, 30 },
    { &ColorScheme::onTertiaryContainer, &CorePalettes::tertiary, 10, 90 },
    { &ColorScheme::error, &CorePalettes::error, 40, 80 },
    { &ColorScheme::onError, &CorePalettes::error, 100, 20 },
    { &ColorScheme::errorContainer, &CorePalettes::error, 90, 30 },
    { &ColorScheme::onErrorContainer, &CorePalettes::error, 10, 90 },
    { &ColorScheme::surface, &CorePalettes::neutral, 98, 6 },
    { &ColorScheme::onSurface, &CorePalettes::neutral, 10, 90 },
    { &ColorScheme::surfaceVariant, &CorePalettes::neutralVariant, 90, 30 },
    { &ColorScheme::onSurfaceVariant, &CorePalettes::neutralVariant, 30, 80 },
    { &ColorScheme::surfaceContainerLowest, &CorePalettes::neutral, 100, 4 },
    { &ColorScheme::surfaceContainerLow, &CorePalettes::neutral, 96, 10 },
    { &ColorScheme::surfaceContainer, &CorePalettes::neutral, 94, 12 },
    { &ColorScheme::surfaceContainerHigh, &CorePalettes::neutral, 92, 17 },
    { &ColorScheme::surfaceContainerHighest, &CorePalettes::neutral, 90, 22 },
    { &ColorScheme::outline, &CorePalettes::neutralVariant, 50, 60 },
    { &ColorScheme::outlineVariant, &CorePalettes::neutralVariant, 80, 30 },
    { &ColorScheme::inverseSurface, &CorePalettes::neutral, 20, 90 },
    { &ColorScheme::inverseOnSurface, &CorePalettes::neutral, 95, 20 },
    { &ColorScheme::inversePrimary, &CorePalettes::primary, 80, 40 },
    { &ColorScheme::shadow, &CorePalettes::neutral, 0, 0 },
    { &ColorScheme::scrim, &CorePalettes::neutral, 0, 0 },
};

// With dark set, primary takes palettes.primary.tone(80) and surface takes
// palettes.neutral.tone(6). Without it, they take tone 40 and tone 98.
ColorScheme build(QRgb seed, bool dark)
{
    const CorePalettes palettes = CorePalettes::tonalSpot(seed);
    ColorScheme scheme;
    for (const RoleTone& entry : roleTones)
        scheme.*entry.role
            = QColor::fromRgb((palettes.*entry.palette).tone(dark ? entry.dark : entry.light));
    return scheme;
}

// Straight linear interpolation of the float sRGB channels and alpha. Progress 0 returns `from`
// and progress 1 returns `to`. For example, red 0.2 to 0.6 at 0.25 gives 0.3.
QColor mix(const QColor& from, const QColor& to, double progress)
{
    const auto channel = [progress](float a, float b) { return a + (b - a) * float(progress); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
        channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

} // namespace

ColorScheme ColorScheme::light(QRgb seed)
{
    return build(seed, false);
}

ColorScheme ColorScheme::dark(QRgb seed)
{
    return build(seed, true);
}

// The fields are copied one by one through the same table. For example, blend(a, b, 0.5) puts
// every listed role midway between its colour in `a` and its colour in `b`.
ColorScheme ColorScheme::blend(const ColorScheme& from, const ColorScheme& to, double progress)
{
    ColorScheme result;
    for (const RoleTone& entry : roleTones)
        result.*entry.role = mix(from.*entry.role, to.*entry.role, progress);
    return result;
}

} // namespace kestrolan
