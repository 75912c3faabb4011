#include "ui/theme_appearance.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QTimer>

namespace kestrolan {

namespace {

constexpr int pollMs = 2000;

// Windows keeps the choice of light or dark apps in the user's registry. Qt 6.4 passes the
// change on as a theme change only in some configurations, so the value is also read again
// every few seconds: one registry read, nothing more.
class RegistryAppearance : public SystemAppearance {
public:
    RegistryAppearance()
        : m_dark(read())
    {
        QCoreApplication::instance()->installEventFilter(this);
        auto* poll = new QTimer(this);
        poll->setInterval(pollMs);
        connect(poll, &QTimer::timeout, this, &RegistryAppearance::refresh);
        poll->start();
    }

    bool dark() const override { return m_dark; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ThemeChange)
            refresh();
        return SystemAppearance::eventFilter(watched, event);
    }

private:
    static bool read()
    {
        const QSettings personalize(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows"
                                                   "\\CurrentVersion\\Themes\\Personalize"),
            QSettings::NativeFormat);
        // Absent on Windows versions without the setting: those are light.
        return personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0;
    }

    void refresh()
    {
        const bool dark = read();
        if (dark == m_dark)
            return;
        m_dark = dark;
        Q_EMIT changed();
    }

    bool m_dark;
};

} // namespace

std::unique_ptr<SystemAppearance> platformAppearance()
{
    return std::make_unique<RegistryAppearance>();
}

} // namespace kestrolan
