#include "desktop/exit_app_dialog.h"

#include "l10n/app_localizations.h"
#include "ui/fonts.h"
#include "ui/style_paint.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

using material::touchTarget;

} // namespace

ExitAppDialog::ExitAppDialog(QWidget* parent)
    : QDialog(parent)
    , m_title(new QLabel(this))
    , m_text(new QLabel(this))
    , m_cancel(new QPushButton(this))
    , m_exit(new QPushButton(this))
{
    setObjectName(QStringLiteral("exitAppDialog"));
    setModal(true);
    setMinimumWidth(320);
    setMaximumWidth(560);
    m_title->setObjectName(QStringLiteral("exitAppTitle"));
    m_title->setFont(pixelFont(font(), 24));
    m_title->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("exitAppText"));
    m_text->setFont(pixelFont(font(), 15));
    m_text->setWordWrap(true);
    m_text->setForegroundRole(QPalette::PlaceholderText);

    m_cancel->setObjectName(QStringLiteral("exitAppCancel"));
    m_cancel->setFlat(true);
    m_cancel->setAutoDefault(false);
    m_cancel->setMinimumHeight(touchTarget);
    m_exit->setObjectName(QStringLiteral("exitAppConfirm"));
    m_exit->setDefault(true);
    m_exit->setMinimumHeight(touchTarget);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    actions->addWidget(m_cancel);
    actions->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addSpacing(8);
    layout->addLayout(actions);
    retranslate();
}

void ExitAppDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void ExitAppDialog::retranslate()
{
    const AppLocalizations& t = texts();
    setWindowTitle(t.exitAppTitle());
    m_title->setText(t.exitAppTitle());
    m_text->setText(t.exitAppText());
    m_cancel->setText(t.cancel());
    m_exit->setText(t.exitApp());
}

} // namespace kestrolan
