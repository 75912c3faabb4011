/*
 * Builds the start-up splash: a white page with the product image and a busy indicator in a
 * centred column, an offline line below them, and a top row with the server button and the exit
 * button. The offline line and the top row start hidden but keep their space, and the owner
 * toggles them through setOffline and setWayOut. The brand image stays outside the layout and is
 * placed by hand on every resize. Texts are set on construction and again on each LanguageChange.
 */
#include "loading_splash.h"

#include "desktop/exit_app_button.h"
#include "desktop/exit_app_dialog.h"
#include "l10n/app_localizations.h"
#include "ui/busy_indicator.h"
#include "ui/icons.h"
#include "ui/images.h"
#include "ui/style_paint.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

// Resource paths of the two bundled images; the widths below are passed with them to bundledImage.
const QString mainImage = QStringLiteral(":/assets/splash_main.png");
const QString brandImage = QStringLiteral(":/assets/splash_brand.png");
constexpr int mainWidth = 220;
constexpr int brandWidth = 120;

} // namespace

// Every member is a child of this widget or of m_wayOut, so Qt deletes them along with it.
// m_server lives inside m_wayOut, so it hides and shows with that row.
LoadingSplash::LoadingSplash(QWidget* parent)
    : QWidget(parent)
    , m_brand(new QLabel(this))
    , m_offline(new QLabel(this))
    , m_wayOut(new QWidget(this))
    , m_server(new QToolButton(m_wayOut))
{
    setObjectName(QStringLiteral("loadingSplash"));
    // Without autoFillBackground, the white Window colour set next would not be painted behind the
    // children.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Read once here, so the images are not reloaded if the window later moves to a screen with a
    // different ratio.
    const qreal ratio = devicePixelRatioF();
    auto* product = new QLabel(this);
    product->setPixmap(bundledImage(mainImage, mainWidth, ratio));
    product->setAccessibleName(QStringLiteral("Kestrolan"));
    product->setAlignment(Qt::AlignCenter);
    // The brand label joins no layout; resizeEvent positions it.
    m_brand->setPixmap(bundledImage(brandImage, brandWidth, ratio));
    m_brand->setAccessibleName(QStringLiteral("Kestrolan Systems"));
    m_offline->setObjectName(QStringLiteral("offlineLine"));
    m_offline->setAlignment(Qt::AlignCenter);
    m_offline->setStyleSheet(QStringLiteral("color:#6D4C41; font-size:15px;"));
    // The line keeps its room while hidden, so the splash does not jump when it appears.
    QSizePolicy keepRoom = m_offline->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_offline->setSizePolicy(keepRoom);
    m_offline->hide();

    m_wayOut->setObjectName(QStringLiteral("splashWayOut"));
    m_server->setObjectName(QStringLiteral("splashServerButton"));
    m_server->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_server->setAutoRaise(true);
    m_server->setMinimumHeight(material::touchTarget);
    m_server->setIcon(materialIcon(QStringLiteral("dns"), QPalette::ButtonText));
    // The splash only forwards the click as serverRequested and opens nothing itself.
    connect(m_server, &QToolButton::clicked, this, &LoadingSplash::serverRequested);
    auto* wayOut = new QHBoxLayout(m_wayOut);
    wayOut->setContentsMargins(8, 8, 8, 0);
    wayOut->addStretch();
    wayOut->addWidget(m_server);
    wayOut->addWidget(new ExitAppButton(m_wayOut));
    // The row keeps its room while hidden, so the splash does not jump when it appears.
    QSizePolicy keepRowRoom = m_wayOut->sizePolicy();
    keepRowRoom.setRetainSizeWhenHidden(true);
    m_wayOut->setSizePolicy(keepRowRoom);
    m_wayOut->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The row sits above the first stretch, so it stays at the top while the two stretches centre
    // the column.
    layout->addWidget(m_wayOut);
    layout->addStretch();
    layout->addWidget(product, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    layout->addWidget(new BusyIndicator(22, this), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(m_offline, 0, Qt::AlignHCenter);
    layout->addStretch();
    // Called last, after every widget exists, so the first show already has its texts.
    retranslate();
}

void LoadingSplash::setOffline(bool offline)
{
    // The hidden line keeps its height, so showing it does not shift the image or the indicator.
    m_offline->setVisible(offline);
}

void LoadingSplash::setWayOut(bool shown)
{
    m_wayOut->setVisible(shown);
}

void LoadingSplash::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // Passed on for every event type, so the base class still handles the others.
    QWidget::changeEvent(event);
}

void LoadingSplash::resizeEvent(QResizeEvent* event)
{
    // The brand sits centred 40 px above the bottom edge, outside the centred column.
    m_brand->adjustSize();
    // For an 800-tall, 1280-wide page and a 120×40 label, x = (1280 − 120) / 2 = 580 and y = 800 −
    // 40 − 40 = 720.
    m_brand->move((width() - m_brand->width()) / 2, height() - 40 - m_brand->height());
    QWidget::resizeEvent(event);
}

void LoadingSplash::retranslate()
{
    // texts() is fetched on each call, so the catalogue in effect after a language change is the
    // one used.
    m_offline->setText(texts().offline());
    m_server->setText(texts().serverTitle());
}

} // namespace kestrolan
