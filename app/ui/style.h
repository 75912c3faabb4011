#pragma once

#include "ui/theme_scheme.h"

#include <QProxyStyle>

namespace kestrolan {

// Fusion reshaped into Material 3 components at touch sizes: pill buttons at least 48 px tall
// (filled, tonal, outlined, text), 56 px outlined text fields, cards, 48 px menu items, round
// icon buttons and slim scroll bars, all painted from the colour scheme it is given.
//
// The touch sizes are multiplied by the size factor of the device's text size, the one factor
// by which every terminal screen also multiplies its type (`sizeFactor`, `typeFont`).
class MaterialStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit MaterialStyle(const ColorScheme& scheme);

    void setScheme(const ColorScheme& scheme) { m_scheme = scheme; }
    const ColorScheme& scheme() const { return m_scheme; }
    void setSizeFactor(double factor) { m_sizeFactor = factor; }
    double sizeFactor() const { return m_sizeFactor; }

    QPalette standardPalette() const override;
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returned) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
        const QWidget* widget) const override;
    QRect subElementRect(
        SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
        SubControl subControl, const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
        QPainter* painter, const QWidget* widget) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

protected:
    // Paints the rounded surface of frameless, translucent dialogs.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int scaled(int base) const { return qRound(base * m_sizeFactor); }

    ColorScheme m_scheme;
    double m_sizeFactor = 1.0;
};

// The size factor of the application's Material style: the device's text size (1 under any
// other style). Read from the application's style, not a widget's: a widget with a style
// sheet has a style of its own that wraps it.
double sizeFactor();
// `base` logical pixels at that factor, rounded.
int scaledSize(double base);

} // namespace kestrolan
