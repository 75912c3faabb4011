/*
 * Shared pieces of the work screens: failure text and notices, call-type pictograms, colour
 * parsing, and the widgets of the top bar. workAppBar() builds a WorkAppBar that owns a title
 * label, a caption strip and, when there is an operator, an OperatorChip. The bar filters its
 * top-level window's resize and show events and rebuilds its row only when the width crosses
 * between the narrow and wide forms. Widgets that show localized text set it again on
 * LanguageChange.
 */
#include "screens/common.h"

#include "api/errors.h"
#include "l10n/app_localizations.h"
#include "ui/icons.h"
#include "ui/notice.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrolan {

QString errorText(const std::exception_ptr& error)
{
    const AppLocalizations& t = texts();
    // A null pointer is not rethrown, so it falls through to the generic text.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiException& failure) {
        using Message = QString (AppLocalizations::*)() const;
        // The code table is built once, and each entry holds a pointer to the member function that
        // gives the text. The lookup is linear, and the comparison is exact and case-sensitive.
        static const std::pair<const char*, Message> known[] = {
            { "CALL_ALREADY_TAKEN", &AppLocalizations::errCALL_ALREADY_TAKEN },
            { "DUPLICATE_OPEN_CALL", &AppLocalizations::errDUPLICATE_OPEN_CALL },
            { "FORKLIFT_BUSY", &AppLocalizations::errFORKLIFT_BUSY },
            { "CONNECT_INVALID", &AppLocalizations::errCONNECT_INVALID },
            { "DEVICE_PASSWORD_INVALID", &AppLocalizations::errDEVICE_PASSWORD_INVALID },
            { "TARGET_INVALID", &AppLocalizations::errTARGET_INVALID },
            { "VALIDATION_FAILED", &AppLocalizations::errVALIDATION_FAILED },
            { "UNAUTHORIZED", &AppLocalizations::errUNAUTHORIZED },
            { "OPERATOR_INVALID", &AppLocalizations::errOPERATOR_INVALID },
            { "OPERATOR_NOT_ALLOWED", &AppLocalizations::errOPERATOR_NOT_ALLOWED },
            { "OPERATOR_REQUIRED", &AppLocalizations::errOPERATOR_REQUIRED },
            { "TARGET_REQUIRED", &AppLocalizations::errTARGET_REQUIRED },
            { "TOO_MANY_REQUESTS", &AppLocalizations::errTOO_MANY_REQUESTS },
            { "NOT_AT_STATION", &AppLocalizations::errNOT_AT_STATION },
            { "BOARD_LIMIT_REACHED", &AppLocalizations::errBOARD_LIMIT_REACHED },
        };
        for (const auto& [code, message] : known) {
            if (failure.code == QLatin1String(code))
                return (t.*message)();
        }
    } catch (...) {
    }
    return t.errGeneric();
}

void showError(QWidget* context, const std::exception_ptr& error)
{
    Notice::show(context, errorText(error), Notice::Kind::error);
}

namespace {

constexpr QRgb defaultColor = 0x2563EB;
constexpr QRgb captionBrown = 0xFF5D4037;
constexpr QRgb offlineOrange = 0xFFEF6C00;
constexpr int touchTarget = 48;
constexpr int barHeight = 64;
constexpr int chipHeight = 32;
constexpr int chipIcon = 18;
constexpr int chipGap = 4;

// Takes the font by value and returns the copy with its pixel size and weight changed, leaving the
// widget's own font untouched.
QFont pixelFont(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

std::optional<QString> callTypeIcon(const std::optional<QString>& name)
{
    // Most names map to themselves; only "delete" and "warning" map to their outlined variants.
    static const std::pair<const char*, const char*> pictograms[] = {
        { "inventory_2", "inventory_2" },
        { "inventory", "inventory" },
        { "pallet", "pallet" },
        { "local_shipping", "local_shipping" },
        { "forklift", "forklift" },
        { "conveyor_belt", "conveyor_belt" },
        { "move_to_inbox", "move_to_inbox" },
        { "outbox", "outbox" },
        { "all_inbox", "all_inbox" },
        { "layers", "layers" },
        { "swap_horiz", "swap_horiz" },
        { "assignment_return", "assignment_return" },
        { "recycling", "recycling" },
        { "delete", "delete_outline" },
        { "cleaning_services", "cleaning_services" },
        { "build", "build" },
        { "construction", "construction" },
        { "handyman", "handyman" },
        { "precision_manufacturing", "precision_manufacturing" },
        { "science", "science" },
        { "oil_barrel", "oil_barrel" },
        { "propane_tank", "propane_tank" },
        { "water_drop", "water_drop" },
        { "warning", "warning_amber" },
        { "local_fire_department", "local_fire_department" },
        { "medical_services", "medical_services" },
        { "bolt", "bolt" },
        { "description", "description" },
    };
    if (!name)
        return std::nullopt;
    for (const auto& [iconName, pictogram] : pictograms) {
        if (*name == QLatin1String(iconName))
            return QString::fromLatin1(pictogram);
    }
    return std::nullopt;
}

QColor parseHex(const QString& text)
{
    // Only the first "#" is removed, wherever it stands. For example, "#FF8800" reads as 0xFF8800.
    QString digits = text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, 16);
    // The mask keeps only the low 24 bits, so eight-digit text loses its leading pair: "80FF8800"
    // gives 0xFF8800. Text that does not parse gives the default colour.
    const QRgb rgb = ok ? QRgb(quint64(value) & 0xFFFFFF) : defaultColor;
    // Building the colour from its three components leaves alpha at 255.
    return QColor::fromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

// The minimum width is one ellipsis plus the margins, so a layout may shrink the label to that;
// the height is QLabel's own.
QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return { fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + margins.left()
            + margins.right(),
        QLabel::minimumSizeHint().height() };
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    // The label paints the text itself, cut to the contents width, and draws it on a single line
    // instead of wrapping it.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextSingleLine, palette(),
        isEnabled(), shown, foregroundRole());
}

OperatorChip::OperatorChip(const Operator& operator_, SignOutAction onSignOut, QWidget* parent)
    : QWidget(parent)
    , m_onSignOut(std::move(onSignOut))
    , m_signOut(new QToolButton(this))
{
    setObjectName(QStringLiteral("operatorChip"));
    // With a Maximum policy the chip never grows past its size hint; inside it, the name takes
    // whatever width is left over.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* name = new ElidedLabel(operator_.name, this);
    name->setObjectName(QStringLiteral("operatorName"));
    name->setFont(pixelFont(font(), 14, QFont::Medium));
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_signOut->setObjectName(QStringLiteral("signOutButton"));
    m_signOut->setAutoRaise(true);
    m_signOut->setFixedSize(touchTarget, touchTarget);
    m_signOut->setIconSize(QSize(chipIcon, chipIcon));
    m_signOut->setIcon(materialIcon(QStringLiteral("logout"), QPalette::WindowText));
    // The returned task is dropped; the coroutine runs on without anyone awaiting it.
    connect(m_signOut, &QToolButton::clicked, this, [this] { signOut(); });

    auto* layout = new QHBoxLayout(this);
    // Room for the person pictogram that paintEvent draws, and the gap to what follows.
    layout->setContentsMargins(8 + chipIcon + 8, 0, chipGap, 0);
    layout->setSpacing(0);
    layout->addWidget(name, 1);
    layout->addWidget(m_signOut);
    retranslate();
}

void OperatorChip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void OperatorChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset puts the 1 px pen on whole pixels. The 32 px outline is centred
    // vertically in whatever height the chip gets, and it stops chipGap short of the right edge.
    const QRectF outline(
        0.5, (height() - chipHeight) / 2.0 + 0.5, width() - chipGap - 1.0, chipHeight - 1.0);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline, 8, 8);
    // The pictogram sits at x 8, centred vertically, inside the left margin the layout reserves.
    paintMaterialIcon(painter, QStringLiteral("person"),
        QRectF(8, (height() - chipIcon) / 2.0, chipIcon, chipIcon),
        palette().color(QPalette::WindowText));
}

QCoro::Task<> OperatorChip::signOut()
{
    if (!m_onSignOut)
        co_return;
    // The chip can be deleted while the action runs, for example when signing out replaces the
    // screen. The guard detects that, and the action is copied out of the member first.
    QPointer self(this);
    const SignOutAction action = m_onSignOut;
    // Disabling the button stops a second click from starting a second sign-out while the first is
    // running.
    m_signOut->setEnabled(false);
    try {
        co_await action();
    } catch (...) {
        // The device record is re-read either way, and that decides what the screen shows.
    }
    // If the chip is gone, m_signOut went with it and must not be touched.
    if (!self)
        co_return;
    m_signOut->setEnabled(true);
}

void OperatorChip::retranslate()
{
    m_signOut->setToolTip(texts().signOut());
    m_signOut->setAccessibleName(texts().signOut());
}

CaptionBar::CaptionBar(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    setObjectName(QStringLiteral("captionBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
}

QSize CaptionBar::sizeHint() const
{
    // The title's width plus the 16 px padding on each side that paintEvent leaves.
    return { QFontMetrics(titleFont()).horizontalAdvance(m_title) + 32, preferredHeight };
}

QSize CaptionBar::minimumSizeHint() const
{
    // A minimum width of zero lets the bar shrink fully, because the title is elided to fit.
    return { 0, preferredHeight };
}

void CaptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(captionBrown));
    const QRect area = rect().adjusted(16, 0, -16, 0);
    painter.setFont(titleFont());
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(m_title, Qt::ElideRight, area.width()));
}

QFont CaptionBar::titleFont() const
{
    return pixelFont(font(), 18, QFont::DemiBold);
}

ConnectionBanner::ConnectionBanner(bool connected, QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("connectionBanner"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Filling the background with the palette's Window colour is what paints the orange strip.
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor::fromRgba(offlineOrange));
    colors.setColor(QPalette::WindowText, Qt::white);
    setPalette(colors);
    m_text->setObjectName(QStringLiteral("connectionBannerText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFont(pixelFont(font(), 15, QFont::Medium));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_text);
    m_text->setText(texts().offline());
    setConnected(connected);
}

void ConnectionBanner::setConnected(bool connected)
{
    // A hidden widget takes no room in its layout, so the banner vanishes while the connection is
    // up.
    setVisible(!connected);
}

void ConnectionBanner::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_text->setText(texts().offline());
    QWidget::changeEvent(event);
}

WorkAppBar::WorkAppBar(QList<QWidget*> actions, SignOutAction onSignOut,
    const std::optional<Operator>& operator_, const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_title(new ElidedLabel(title))
    , m_caption(new CaptionBar(title))
    , m_row(new QHBoxLayout)
{
    setObjectName(QStringLiteral("workAppBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_title->setObjectName(QStringLiteral("workAppBarTitle"));
    m_title->setFont(pixelFont(font(), 22));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without an operator no chip is made, and onSignOut goes unused.
    if (operator_)
        m_chip = new OperatorChip(*operator_, std::move(onSignOut));

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("workAppBarRow"));
    row->setFixedHeight(barHeight);
    row->setLayout(m_row);
    m_row->setContentsMargins(0, 0, 4, 0);
    m_row->setSpacing(0);
    // The title, chip and actions are parented to the row here, but they enter its layout only in
    // arrange().
    m_title->setParent(row);
    if (m_chip)
        m_chip->setParent(row);
    for (QWidget* action : m_actions)
        action->setParent(row);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(row);
    column->addWidget(m_caption);
    // The first call may find the bar itself as its window, before it is placed in one; it watches
    // again on parent changes and on show.
    watchWindow();
}

bool WorkAppBar::event(QEvent* event)
{
    // Reparenting can move the bar into another top-level window, so the filter has to follow it.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        watchWindow();
    return QWidget::event(event);
}

bool WorkAppBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        arrange();
    return QWidget::eventFilter(watched, event);
}

void WorkAppBar::watchWindow()
{
    QWidget* current = window();
    if (current != m_window) {
        // m_window is a QPointer, so a window that has been destroyed reads as null and is skipped
        // here.
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = current;
        m_window->installEventFilter(this);
    }
    arrange();
}

void WorkAppBar::arrange()
{
    // The form is worked out on every call: a width of 599 is narrow and 600 is wide.
    m_form = m_window->width() < wideFrom ? Form::narrow : Form::wide;
    // m_arranged starts empty, so the first call always lays out the row; after that, an unchanged
    // form leaves the layout as it is.
    if (m_arranged == m_form)
        return;
    m_arranged = m_form;
    // Deleting a taken layout item frees its spacer or wrapper but not the widget itself, so the
    // title, chip and actions survive to be added again.
    while (m_row->count() > 0)
        delete m_row->takeAt(0);
    const bool narrow = m_form == Form::narrow;
    m_title->setVisible(!narrow);
    m_caption->setVisible(narrow);
    // Narrow: a 12 px spacer, the chip, a stretch, then the actions. Wide: a 16 px spacer, the
    // title taking the spare width, the chip, then the actions.
    if (narrow) {
        m_row->addSpacing(12);
        if (m_chip)
            m_row->addWidget(m_chip);
        m_row->addStretch(1);
    } else {
        m_row->addSpacing(16);
        m_row->addWidget(m_title, 1);
        if (m_chip)
            m_row->addWidget(m_chip);
    }
    for (QWidget* action : m_actions)
        m_row->addWidget(action);
}

WorkAppBar* workAppBar(QWidget* context, QList<QWidget*> actions, SignOutAction onSignOut,
    const std::optional<Operator>& operator_, const QString& title)
{
    return new WorkAppBar(std::move(actions), std::move(onSignOut), operator_, title, context);
}

} // namespace kestrolan
