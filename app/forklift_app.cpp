/*
 * Builds the one window: the system appearance feeds a theme, a language switch follows the locale
 * and the system's languages, and a page stack holds the root navigator at its bottom, with
 * diagnostics pages pushed above it. The root gets its services with the locale and a text-size
 * setter bound to the theme added, so the device's settings change the shell's look.
 */
#include "forklift_app.h"

#include "api/api_client.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "l10n/language_switch.h"
#include "root.h"
#include "screens/about/about_screen.h"
#include "screens/diagnostics/diagnostics_page.h"
#include "screens/shared/page_stack.h"
#include "session/diagnostics_source.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

RootServices withLook(RootServices services, AppLocale& locale, Theme& theme)
{
    services.appLocale = &locale;
    // The root changes the text size through this setter, which reaches the shell's theme.
    services.applyTextSize = [&theme](TextSize size) { theme.setTextSize(size); };
    return services;
}

} // namespace

ForkliftApp::ForkliftApp(AppLocale& locale, RootServices services, QWidget* parent)
    : QWidget(parent)
    , m_appearance(platformAppearance())
    , m_theme(new Theme(*m_appearance, this))
    , m_language(new LanguageSwitch(locale, QLocale::system().uiLanguages(), this))
    , m_pages(new QStackedWidget(this))
    , m_root(new Root(withLook(std::move(services), locale, *m_theme), m_pages))
{
    setObjectName(QStringLiteral("forkliftApp"));
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->addWidget(m_root);
    // The lambda hands openDiagnostics the page the diagnostics were asked for from.
    new DiagnosticsLink(*m_pages, [this](QWidget* from) { openDiagnostics(from); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    setWindowTitle(texts().appTitle());
}

ForkliftApp::~ForkliftApp() = default;

void ForkliftApp::openDiagnostics(QWidget* from)
{
    // The page may still be open while the shell goes: it then reads nothing.
    const QPointer<const DiagnosticsSource> source(&m_root->diagnostics());
    pushPage(from, new DiagnosticsPage([source] {
        return source ? source->snapshot() : DiagnosticsSnapshot {};
    }));
}

void ForkliftApp::changeEvent(QEvent* event)
{
    // The title is read again from the catalogue now in effect.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(texts().appTitle());
    QWidget::changeEvent(event);
}

} // namespace kestrolan
