/*
 * An orange strip shown only while live updates are disconnected. setConnected just toggles
 * visibility, and a language change refreshes its one translated label. The text colour comes from
 * readableInk against the fixed orange.
 */
#include "screens/shared/connection_banner.h"

#include "l10n/app_localizations.h"
#include "ui/contrast.h"
#include "ui/fonts.h"
#include "ui/style.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

constexpr QRgb offlineOrange = 0xFFEF6C00;

} // namespace

ConnectionBanner::ConnectionBanner(bool connected, QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("connectionBanner"));
    // A fixed vertical policy holds the strip at its label's height, and while hidden it takes no
    // layout space.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without autoFillBackground, the Window colour set below would not be painted behind the
    // label.
    setAutoFillBackground(true);
    QPalette colors = palette();
    // White on this orange reaches only 3.1:1, too little for text of this size.
    colors.setColor(QPalette::Window, QColor::fromRgba(offlineOrange));
    colors.setColor(QPalette::WindowText, readableInk(QColor::fromRgba(offlineOrange)));
    setPalette(colors);
    m_text->setObjectName(QStringLiteral("connectionBannerText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFont(typeFont(this, 15, QFont::Medium));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_text);
    m_text->setText(texts().offline());
    setConnected(connected);
}

void ConnectionBanner::setConnected(bool connected)
{
    setVisible(!connected);
}

void ConnectionBanner::changeEvent(QEvent* event)
{
    // The text is read again from the translations now in effect.
    if (event->type() == QEvent::LanguageChange)
        m_text->setText(texts().offline());
    QWidget::changeEvent(event);
}

} // namespace kestrolan
