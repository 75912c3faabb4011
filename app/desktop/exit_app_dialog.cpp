/*
 * Builds the exit question on an OverlayDialog: a wrapped text label above a row of Cancel and
 * Exit buttons. Cancel rejects the dialog and Exit accepts it. All texts are taken from the
 * current localizations at construction and again on each language change.
 */
#include "desktop/exit_app_dialog.h"

#include "l10n/app_localizations.h"
#include "ui/fonts.h"
#include "ui/style_paint.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kestrolan {

namespace {

using material::touchTarget;
constexpr int dialogWidth = 440;

} // namespace

ExitAppDialog::ExitAppDialog(QWidget* parent)
    : OverlayDialog(parent, dialogWidth)
    , m_text(new QLabel(this))
    , m_cancel(new QPushButton(this))
    , m_exit(new QPushButton(this))
{
    setObjectName(QStringLiteral("exitAppDialog"));
    title()->setObjectName(QStringLiteral("exitAppTitle"));
    m_text->setObjectName(QStringLiteral("exitAppText"));
    m_text->setFont(pixelFont(font(), 15));
    m_text->setWordWrap(true);
    m_text->setForegroundRole(QPalette::PlaceholderText);

    m_cancel->setObjectName(QStringLiteral("exitAppCancel"));
    m_cancel->setFlat(true);
    // Without auto-default, focusing Cancel does not make it the default button, so Exit stays the
    // one that Enter presses.
    m_cancel->setAutoDefault(false);
    m_cancel->setMinimumHeight(touchTarget);
    m_exit->setObjectName(QStringLiteral("exitAppConfirm"));
    m_exit->setDefault(true);
    m_exit->setMinimumHeight(touchTarget);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    // The stretch pushes both buttons to the right edge, with Cancel before Exit.
    actions->addStretch(1);
    actions->addWidget(m_cancel);
    actions->addWidget(m_exit);
    body()->addWidget(m_text);
    body()->addSpacing(8);
    body()->addLayout(actions);
    setInitialFocus(m_exit);
    retranslate();
}

void ExitAppDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    OverlayDialog::changeEvent(event);
}

void ExitAppDialog::retranslate()
{
    // This also runs from the constructor, so the labels and buttons have text before the dialog
    // first shows.
    const AppLocalizations& t = texts();
    title()->setText(t.exitAppTitle());
    m_text->setText(t.exitAppText());
    m_cancel->setText(t.cancel());
    m_exit->setText(t.exitApp());
}

} // namespace kestrolan
