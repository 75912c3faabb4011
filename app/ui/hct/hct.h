#pragma once

#include <QRgb>

namespace kestrolan::hct {

// Hue and chroma of CAM16 with CIE L* as tone: a colour space in which a tone difference is a
// contrast difference whatever the hue, which is what tonal palettes are built on.
class Hct {
public:
    static Hct fromArgb(QRgb argb);

    // The sRGB colour with this hue and tone and the requested chroma, or the highest chroma
    // that sRGB can show at this hue and tone when the request lies outside the gamut. Hue and
    // tone are kept; only chroma gives way.
    static QRgb toArgb(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }

private:
    Hct(double hue, double chroma, double tone);

    double m_hue;
    double m_chroma;
    double m_tone;
};

} // namespace kestrolan::hct
