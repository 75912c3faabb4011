/*
 * A click opens an ExitAppDialog over the button's window. The program quits through that window's
 * Desktop only when the dialog is accepted. Tooltip and accessible name are set again on each
 * language change.
 */
#include "desktop/exit_app_button.h"

#include "desktop/desktop.h"
#include "desktop/exit_app_dialog.h"
#include "l10n/app_localizations.h"
#include "ui/icons.h"
#include "ui/style_paint.h"

#include <QEvent>

namespace kestrolan {

namespace {
using material::touchTarget;
constexpr int iconSide = 24;
} // namespace

ExitAppButton::ExitAppButton(QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("exitAppButton"));
    setAutoRaise(true);
    setMinimumSize(touchTarget, touchTarget);
    setIconSize(QSize(iconSide, iconSide));
    setIcon(materialIcon(QStringLiteral("power_settings_new"), QPalette::ButtonText));
    connect(this, &QToolButton::clicked, this, &ExitAppButton::ask);
    retranslate();
}

void ExitAppButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QToolButton::changeEvent(event);
}

void ExitAppButton::ask()
{
    // A second tap while the question is up must not stack another one.
    if (m_dialog)
        return;
    // The dialog deletes itself when it finishes, which turns the QPointer in m_dialog null, so a
    // later tap can ask again.
    m_dialog = new ExitAppDialog(window());
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted)
            return;
        // A button in a window without a Desktop gets null here, and the acceptance then does
        // nothing.
        if (Desktop* desktop = Desktop::of(this))
            desktop->quit();
    });
    m_dialog->open();
}

void ExitAppButton::retranslate()
{
    setToolTip(texts().exitApp());
    setAccessibleName(texts().exitApp());
}

} // namespace kestrolan
