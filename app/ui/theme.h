#pragma once

#include "ui/text_size.h"
#include "ui/theme_scheme.h"

#include <QObject>

class QVariantAnimation;

namespace kestrolan {

class SystemAppearance;

// The look of the whole application: Roboto, the Material style and the light or dark scheme
// from the seed colour, whichever the operating system asks for. A change of that setting
// blends every colour over 200 ms rather than flashing. Widgets need not know this class: they
// paint with their palette, their font and the application style.
//
// Buttons: a QPushButton is a filled button; setFlat(true) makes it a text button; the dynamic
// property "variant" ("filled", "tonal", "outlined", "text") chooses explicitly, and "tone"
// "error" paints it in the error colours (a destructive action). A QFrame with the StyledPanel
// shape is a card.
//
// The device's text size is one factor for type and touch targets alike: the style's touch
// sizes, the application font and every size a terminal screen sets through `typeFont` and
// `scaledSize`. Screens read it when they are built, so a new size shows on the next screen.
class Theme : public QObject {
    Q_OBJECT
public:
    static constexpr QRgb seed = 0xFFFFC107; // amber 500
    static constexpr int transitionMs = 200;

    explicit Theme(SystemAppearance& appearance, QObject* parent = nullptr);

    bool dark() const { return m_dark; }
    TextSize textSize() const { return m_textSize; }
    void setTextSize(TextSize size);
    // What is on screen now: during a transition, a blend of the two schemes.
    const ColorScheme& shown() const { return m_shown; }

private:
    void follow();
    void show(const ColorScheme& scheme);
    const ColorScheme& target() const { return m_dark ? m_darkScheme : m_lightScheme; }

    SystemAppearance& m_appearance;
    const ColorScheme m_lightScheme;
    const ColorScheme m_darkScheme;
    bool m_dark;
    TextSize m_textSize = TextSize::standard;
    ColorScheme m_from;
    ColorScheme m_shown;
    QVariantAnimation* m_transition;
};

} // namespace kestrolan
