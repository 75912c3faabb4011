#include "ui/theme_appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace kestrolan {

namespace {

// Qt 6.4 tells other desktops' preference only through the palette its platform theme hands
// out, and only until the application sets its own; so it is read once, before the theme is.
class PaletteAppearance : public SystemAppearance {
public:
    PaletteAppearance()
        : m_dark(QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5)
    {
    }

    bool dark() const override { return m_dark; }

private:
    bool m_dark;
};

} // namespace

std::unique_ptr<SystemAppearance> platformAppearance()
{
    return std::make_unique<PaletteAppearance>();
}

} // namespace kestrolan
