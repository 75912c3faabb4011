/*
 * Builds the about page: a scrollable column with the logo, the product name and tagline, a card
 * of label and value rows for version, server, website and support email, and footer buttons for
 * the licenses and, when a diagnostics link exists, for diagnostics. AboutButton opens it through
 * AboutScreen::open, which looks for a DiagnosticsLink on the page stack around the button and
 * pushes the new page there. Texts are set by retranslate at construction and again on each
 * language change, while the values are set once. AboutRow paints its label and value itself
 * instead of holding child labels.
 */
#include "screens/about/about_screen.h"

#include "l10n/app_localizations.h"
#include "screens/about/licenses_page.h"
#include "screens/shared/page_stack.h"
#include "server/server_config.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/images.h"
#include "ui/notice.h"
#include "ui/scroll_column.h"
#include "ui/style_paint.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

using material::touchTarget;
// The card's widest size; the column adds its 24-pixel margins on both sides, so it never grows
// past 460 + 48 = 508 pixels.
constexpr int columnWidth = 460;
// Side of a row's trailing icon; with its 8-pixel gap it takes 26 pixels from the row.
constexpr int rowIcon = 18;
const QString brandName = QStringLiteral("Kestrolan");

// The website as people type it: no scheme, no trailing slash.
QString websiteText()
{
    // For example, scheme https, host h, port 8080 and path /a// give "h:8080/a". An address
    // without a scheme or without a host is returned unchanged.
    const QString address = QStringLiteral(KESTROLAN_WEBSITE);
    const QUrl url(address);
    if (url.scheme().isEmpty() || url.host().isEmpty())
        return address;
    // port() is -1 when the address names no port, so then no port is shown.
    QString text = url.host() + (url.port() >= 0 ? QStringLiteral(":%1").arg(url.port()) : "");
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return text + path;
}

QString emailText()
{
    return QStringLiteral(KESTROLAN_SUPPORT_EMAIL);
}

} // namespace

QString appVersionText()
{
    const QString version = QStringLiteral(KESTROLAN_VERSION);
    const QString build = QStringLiteral(KESTROLAN_BUILD_NUMBER);
    // A build without a version or a build number shows an ellipsis; otherwise, for example,
    // version 2.1 and build 40 give "2.1 (40)".
    if (version.isEmpty() || build.isEmpty())
        return QStringLiteral("\u2026");
    return version + QStringLiteral(" (") + build + QLatin1Char(')');
}

QString copyrightLine(const QString& holder)
{
    // The year is read from the local date on each call, so the line follows the clock rather than
    // a fixed year.
    return QStringLiteral("\u00A9 %1 %2").arg(QDate::currentDate().year()).arg(holder);
}

AboutRow::AboutRow(
    const QString& objectName, std::function<void()> onTap, const QString& icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A row without an action takes no focus and lets mouse events pass through to what lies
    // beneath it; one with an action shows a pointing hand.
    if (onTap) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, std::move(onTap));
    } else {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void AboutRow::setLabel(const QString& label)
{
    m_label = label;
    setAccessibleName(m_label);
    // The size hint depends on the label, so the geometry is recomputed as well as repainted.
    updateGeometry();
    update();
}

void AboutRow::setValue(const QString& value)
{
    m_value = value;
    setAccessibleDescription(m_value);
    updateGeometry();
    update();
}

QSize AboutRow::sizeHint() const
{
    // Width is 16 padding, the label, a 24 gap, the value in its own font, the icon with its
    // 8-pixel gap when there is one, and 16 padding; for example, a 60-pixel label and a 100-pixel
    // value with an icon give 16+60+24+100+26+16 = 242.
    const int icon = m_icon.isEmpty() ? 0 : 8 + rowIcon;
    return { 16 + fontMetrics().horizontalAdvance(m_label) + 24
            + QFontMetrics(valueFont()).horizontalAdvance(m_value) + icon + 16,
        touchTarget + 8 };
}

QSize AboutRow::minimumSizeHint() const
{
    // No minimum width, so a narrow column squeezes the row and paintEvent elides its texts.
    return { 0, touchTarget + 8 };
}

void AboutRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A press gets a stronger wash than a hover: the text colour at alpha 0.12 against 0.08.
    if (testAttribute(Qt::WA_UnderMouse) || isDown()) {
        QColor wash = palette().color(QPalette::WindowText);
        wash.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillRect(rect(), wash);
    }
    QRect area = rect().adjusted(16, 0, -16, 0);
    const QColor text = palette().color(QPalette::WindowText);
    if (!m_icon.isEmpty()) {
        // The icon sits flush with the right edge of the padded area, centred vertically; the area
        // then loses the icon and its gap so the text never runs under it.
        paintMaterialIcon(painter, m_icon,
            QRectF(area.right() - rowIcon + 1, (height() - rowIcon) / 2.0, rowIcon, rowIcon), text);
        area.setRight(area.right() - rowIcon - 8);
    }
    // The value wins the room; the label gives way first.
    const QFontMetrics valueMetrics(valueFont());
    const int labelNeeds = fontMetrics().horizontalAdvance(m_label) + 16;
    // The value gets what the full label leaves, but never less than half the area; for example, a
    // 300-pixel area and a label that needs 220 give the value max(80, 150) = 150.
    const int valueRoom = std::max(area.width() - labelNeeds, area.width() / 2);
    const QString value = valueMetrics.elidedText(m_value, Qt::ElideRight, valueRoom);
    const int valueWidth = valueMetrics.horizontalAdvance(value);
    painter.setFont(valueFont());
    painter.setPen(text);
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, value);
    // The label gets what the drawn value and a 16-pixel gap leave, and is elided to fit; it is
    // drawn in the muted placeholder colour.
    const QRect labelArea = area.adjusted(0, 0, -valueWidth - 16, 0);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(labelArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        fontMetrics().elidedText(m_label, Qt::ElideRight, labelArea.width()));
}

QFont AboutRow::valueFont() const
{
    return pixelFont(font(), 16);
}

// Parented to the page stack, so it lives and dies with that stack, and of() finds it there as a
// direct child.
DiagnosticsLink::DiagnosticsLink(QStackedWidget& pages, std::function<void(QWidget* from)> open)
    : QObject(&pages)
    , m_open(std::move(open))
{
    setObjectName(QStringLiteral("diagnosticsLink"));
}

DiagnosticsLink* DiagnosticsLink::of(QWidget* context)
{
    QStackedWidget* pages = findPageStack(context);
    // Only a direct child of the nearest stack counts; without a stack or a link the result is
    // null.
    return pages ? pages->findChild<DiagnosticsLink*>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

// Labels and rows made without a parent are taken over when buildContent puts them into layouts.
// The diagnostics button exists only when an opener is given, and every later use checks it for
// null.
AboutScreen::AboutScreen(const ServerConfig& serverConfig,
    std::function<void(QWidget*)> openDiagnostics, QWidget* parent)
    : QWidget(parent)
    , m_back(pageBackButton(this, QStringLiteral("aboutBack")))
    , m_title(new QLabel(this))
    , m_tagline(new QLabel)
    , m_version(new AboutRow(QStringLiteral("aboutVersionRow")))
    , m_server(new AboutRow(QStringLiteral("aboutServerRow")))
    , m_website(new AboutRow(QStringLiteral("aboutWebsiteRow")))
    , m_email(new AboutRow(
          QStringLiteral("aboutEmailRow"), [this] { copyEmail(); },
          QStringLiteral("content_copy_outlined")))
    , m_licenses(new QPushButton)
    , m_diagnostics(openDiagnostics ? new QPushButton : nullptr)
    , m_copyright(new QLabel)
{
    setObjectName(QStringLiteral("aboutScreen"));
    setAutoFillBackground(true);
    connect(m_back, &QToolButton::clicked, this, &AboutScreen::backRequested);
    m_title->setObjectName(QStringLiteral("aboutTitle"));
    m_title->setFont(pixelFont(font(), 22));

    // The opener is moved into the button's handler here and is empty afterwards.
    setUpDiagnostics(std::move(openDiagnostics));
    QWidget* content = buildContent(serverConfig);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("aboutScroll"));
    makeScrollColumn(*scroll, content);
    layOutPage(*this, m_back, m_title, scroll);
    // Comes last because it fills every label and row made above.
    retranslate();
}

QWidget* AboutScreen::buildContent(const ServerConfig& serverConfig)
{
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("aboutLogo"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setAccessibleName(brandName);
    logo->setPixmap(bundledImage(QStringLiteral(":/assets/logo.png"), 140, devicePixelRatioF()));
    auto* product = new QLabel(brandName);
    product->setObjectName(QStringLiteral("aboutProduct"));
    product->setAlignment(Qt::AlignCenter);
    product->setFont(pixelFont(font(), 28));
    m_tagline->setObjectName(QStringLiteral("aboutTagline"));
    m_tagline->setAlignment(Qt::AlignCenter);
    m_tagline->setWordWrap(true);
    m_tagline->setForegroundRole(QPalette::PlaceholderText);
    QWidget* card = buildCard(serverConfig);
    setUpFooter();

    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("aboutColumn"));
    column->setMaximumWidth(columnWidth + 2 * 24);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(24, 24, 24, 24);
    items->setSpacing(0);
    items->addWidget(logo);
    items->addSpacing(12);
    items->addWidget(product);
    items->addWidget(m_tagline);
    items->addSpacing(24);
    items->addWidget(card);
    items->addSpacing(16);
    items->addWidget(m_licenses, 0, Qt::AlignHCenter);
    if (m_diagnostics)
        items->addWidget(m_diagnostics, 0, Qt::AlignHCenter);
    items->addSpacing(8);
    items->addWidget(m_copyright);
    items->addStretch(1);

    auto* content = new QWidget;
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addWidget(column);
    return content;
}

QWidget* AboutScreen::buildCard(const ServerConfig& serverConfig)
{
    m_version->setValue(appVersionText());
    // The values are set once when the page is made; only the labels change with the language.
    m_server->setValue(ServerConfig::label(serverConfig.current()));
    m_website->setValue(websiteText());
    m_email->setValue(emailText());
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("aboutCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 8, 0, 8);
    rows->setSpacing(0);
    for (AboutRow* row : { m_version, m_server, m_website, m_email })
        rows->addWidget(row);
    return card;
}

void AboutScreen::setUpFooter()
{
    m_licenses->setObjectName(QStringLiteral("aboutLicensesButton"));
    m_licenses->setFlat(true);
    m_licenses->setMinimumHeight(touchTarget);
    connect(m_licenses, &QPushButton::clicked, this, &AboutScreen::openLicenses);
    m_copyright->setObjectName(QStringLiteral("aboutCopyright"));
    m_copyright->setAlignment(Qt::AlignCenter);
    m_copyright->setForegroundRole(QPalette::PlaceholderText);
    m_copyright->setText(copyrightLine(brandName));
}

void AboutScreen::setUpDiagnostics(std::function<void(QWidget*)> openDiagnostics)
{
    if (!m_diagnostics)
        return;
    m_diagnostics->setObjectName(QStringLiteral("aboutDiagnosticsButton"));
    m_diagnostics->setFlat(true);
    m_diagnostics->setMinimumHeight(touchTarget);
    // The handler passes this page as the one the diagnostics page opens from.
    connect(m_diagnostics, &QPushButton::clicked, this,
        [this, open = std::move(openDiagnostics)] { open(this); });
}

void AboutScreen::open(QWidget* from, const ServerConfig& serverConfig)
{
    std::function<void(QWidget*)> openDiagnostics;
    if (DiagnosticsLink* link = DiagnosticsLink::of(from)) {
        // The link is held through a QPointer: once the stack and its link are gone, a press on
        // the button does nothing.
        openDiagnostics = [link = QPointer<DiagnosticsLink>(link)](QWidget* page) {
            if (link)
                link->open(page);
        };
    }
    // A new page is made on each open, so it shows the server and version of that moment.
    pushPage(from, new AboutScreen(serverConfig, std::move(openDiagnostics)));
}

void AboutScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The event is passed on so the base class still handles every change.
    QWidget::changeEvent(event);
}

void AboutScreen::openLicenses()
{
    pushPage(this, new LicensesPage);
}

void AboutScreen::copyEmail()
{
    // Copies the address as shown in the row and confirms it with a notice on this page.
    QGuiApplication::clipboard()->setText(emailText());
    Notice::show(this, texts().emailCopied());
}

void AboutScreen::retranslate()
{
    const AppLocalizations& t = texts();
    retranslateBackButton(*m_back);
    m_title->setText(t.about());
    m_tagline->setText(t.aboutTagline());
    m_version->setLabel(t.aboutVersion());
    m_server->setLabel(t.aboutServer());
    m_website->setLabel(t.aboutWebsite());
    m_email->setLabel(t.aboutEmail());
    m_licenses->setText(t.aboutLicenses());
    if (m_diagnostics)
        m_diagnostics->setText(t.diagnostics());
}

AboutButton::AboutButton(const ServerConfig& serverConfig, QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("aboutButton"));
    setAutoRaise(true);
    setMinimumSize(touchTarget, touchTarget);
    setIconSize(QSize(24, 24));
    setIcon(materialIcon(QStringLiteral("info_outline"), QPalette::ButtonText));
    // serverConfig is captured by reference, so it must outlive the button.
    connect(this, &QToolButton::clicked, this,
        [this, &serverConfig] { AboutScreen::open(this, serverConfig); });
    retranslate();
}

void AboutButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QToolButton::changeEvent(event);
}

void AboutButton::retranslate()
{
    // The button shows only an icon, so its tooltip and accessible name both carry the about
    // title.
    setToolTip(texts().about());
    setAccessibleName(texts().about());
}

} // namespace kestrolan
