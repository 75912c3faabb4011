#pragma once

#include <QRgb>

namespace kestrolan::hct {

// One hue at one chroma across every tone from black (0) to white (100).
class TonalPalette {
public:
    TonalPalette(double hue, double chroma);

    QRgb tone(double tone) const;

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    double m_hue;
    double m_chroma;
};

// The five palettes of the "tonal spot" scheme, the Material 3 default: a calm primary at the
// seed's hue, a greyer secondary, a tertiary a sixth of the hue circle on, two near-greys for
// surfaces and outlines, and the fixed red of errors.
struct CorePalettes {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    static CorePalettes tonalSpot(QRgb seed);
};

} // namespace kestrolan::hct
