/*
 * Keeps a palette role of a widget equal to a colour of the current scheme. followScheme attaches
 * a SchemeFollower as the widget's child, so the follower goes with the widget. The follower
 * writes the role at once and again after every palette or style change. schemeOf reads the scheme
 * from the widget's style, and under a non-Material style uses a light scheme of Theme::seed built
 * on first use.
 */
#include "ui/scheme_role.h"

#include "ui/style.h"
#include "ui/theme.h"

#include <QEvent>
#include <QWidget>

namespace kestrolan {

namespace {

// Sets the palette role again whenever the widget's palette may have followed a new scheme.
class SchemeFollower : public QObject {
public:
    SchemeFollower(QWidget* widget, QPalette::ColorRole role, SchemeRole schemeRole)
        : QObject(widget)
        , m_widget(widget)
        , m_role(role)
        , m_schemeRole(schemeRole)
    {
        widget->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        // A new style may carry another scheme, and a palette set on the widget or on the
        // application may have replaced the role.
        case QEvent::ApplicationPaletteChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            apply();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        // Setting an equal palette sends no change, so this does not feed itself.
        QPalette palette = m_widget->palette();
        palette.setColor(m_role, schemeOf(m_widget).*m_schemeRole);
        m_widget->setPalette(palette);
    }

    QWidget* m_widget;
    QPalette::ColorRole m_role;
    SchemeRole m_schemeRole;
};

} // namespace

const ColorScheme& schemeOf(const QStyle* style)
{
    if (const auto* material = qobject_cast<const MaterialStyle*>(style))
        return material->scheme();
    static const ColorScheme fallback = ColorScheme::light(Theme::seed);
    return fallback;
}

const ColorScheme& schemeOf(const QWidget* widget)
{
    return schemeOf(widget->style());
}

void followScheme(QWidget* widget, QPalette::ColorRole role, SchemeRole schemeRole)
{
    new SchemeFollower(widget, role, schemeRole);
}

} // namespace kestrolan
