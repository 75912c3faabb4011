/*
 * Builds the board's top bar and places its children by hand in arrange() rather than through a
 * layout. Placement runs right to left: the buttons, the clock, the offline mark, then the banner,
 * and the title and device name in whatever width remains. Each setter stores its value, returns
 * early when the shown text is unchanged, and otherwise calls arrange() or retranslate(), which
 * itself ends in arrange(). The scale from setScale sets fonts, icon sizes and the button side,
 * and these in turn fix the bar's height. A language change reruns retranslate and re-formats the
 * clock.
 */
#include "screens/board/board_top_bar.h"

#include "l10n/app_localizations.h"
#include "screens/board/board_icon.h"
#include "screens/board/board_look.h"
#include "screens/board/board_texts.h"
#include "screens/board/new_call_banner.h"
#include "ui/elided_label.h"
#include "ui/icons.h"
#include "ui/style_paint.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace kestrolan {

namespace {

// The split layout, and any value outside the switch, falls through to the split icon.
QString layoutIcon(BoardLayout layout)
{
    switch (layout) {
    case BoardLayout::split:
        break;
    case BoardLayout::map:
        return QStringLiteral("map_outlined");
    case BoardLayout::list:
        return QStringLiteral("view_list_outlined");
    }
    return QStringLiteral("vertical_split_outlined");
}

// Centred vertically in a row `height` high.
QRect centred(int x, int width, int itemHeight, int height)
{
    // The top is half the spare height: a 20 high item in a 48 high row starts at y 14, and an
    // item taller than the row gets a negative top.
    return { x, (height - itemHeight) / 2, width, itemHeight };
}

} // namespace

BoardTopBar::BoardTopBar(QWidget* parent)
    : QWidget(parent)
    , m_title(new ElidedLabel(QString(), this))
    , m_device(new ElidedLabel(QString(), this))
    , m_banner(new NewCallBanner(this))
    , m_offline(new BoardIcon(QStringLiteral("wifi_off"), QColor(boardColors::red), this))
    , m_clock(new QLabel(this))
    , m_sound(iconButton(QStringLiteral("boardSound")))
    , m_layout(iconButton(QStringLiteral("boardLayout")))
    , m_settings(iconButton(QStringLiteral("boardSettings")))
{
    setObjectName(QStringLiteral("boardTopBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_title->setObjectName(QStringLiteral("boardTitle"));
    m_device->setObjectName(QStringLiteral("boardDeviceName"));
    // Plain text, so a device name containing markup characters is shown as typed.
    m_device->setTextFormat(Qt::PlainText);
    m_offline->setObjectName(QStringLiteral("boardOffline"));
    m_clock->setObjectName(QStringLiteral("boardClock"));
    m_clock->setTextFormat(Qt::PlainText);
    setInk(m_title, QColor(boardColors::text));
    setInk(m_device, QColor(boardColors::muted));
    setInk(m_clock, QColor(boardColors::text));
    // Both start hidden; setHighlight and setConnected show them.
    m_banner->hide();
    m_offline->hide();
    m_settings->setIcon(
        materialIcon(QStringLiteral("settings_outlined"), QColor(boardColors::muted)));
    connect(m_sound, &QToolButton::clicked, this, &BoardTopBar::soundPressed);
    connect(m_layout, &QToolButton::clicked, this, &BoardTopBar::layoutPressed);
    connect(m_settings, &QToolButton::clicked, this, &BoardTopBar::settingsPressed);
    // The first icons, tooltips and fonts come from the same setters used later, so the first
    // state matches every later update.
    setMuted(false);
    setBoardLayout(BoardLayout::split);
    setScale(1);
    retranslate();
}

QToolButton* BoardTopBar::iconButton(const QString& name)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void BoardTopBar::setTitle(const QString& title)
{
    // An unchanged title skips the relayout.
    if (title == m_title->text())
        return;
    m_title->setText(title);
    arrange();
}

void BoardTopBar::setDeviceName(const QString& name)
{
    // The separator dot and its spaces belong to the label's text, so an empty name still shows
    // the dot.
    const QString text = QStringLiteral("  \u00B7  ") + name;
    if (text == m_device->text())
        return;
    m_device->setText(text);
    arrange();
}

void BoardTopBar::setHighlight(const std::optional<Call>& call)
{
    m_highlight = call;
    // With no call the banner keeps its old text, but it is hidden and arrange gives it no width.
    m_banner->setVisible(call.has_value());
    retranslate();
}

void BoardTopBar::setConnected(bool connected)
{
    // When hidden already equals connected, the mark already matches the state and nothing
    // changes.
    if (m_offline->isHidden() == connected)
        return;
    m_offline->setHidden(connected);
    arrange();
}

void BoardTopBar::setTime(std::chrono::system_clock::time_point now)
{
    // The time is stored even when the text is unchanged, so a language change can re-format the
    // clock from it.
    m_now = now;
    const QString text = timeOfDay(now);
    // The clock shows minutes only, so most calls within the same minute stop here.
    if (text == m_clock->text())
        return;
    m_clock->setText(text);
    arrange();
}

void BoardTopBar::setMuted(bool muted)
{
    m_muted = muted;
    m_sound->setIcon(
        materialIcon(muted ? QStringLiteral("volume_off") : QStringLiteral("volume_up"),
            QColor(boardColors::muted)));
    retranslate();
}

void BoardTopBar::setBoardLayout(BoardLayout layout)
{
    // Only the icon changes, and the button keeps its size, so no relayout follows.
    m_layout->setIcon(materialIcon(layoutIcon(layout), QColor(boardColors::muted)));
}

void BoardTopBar::setScale(double s)
{
    // Fonts are 20, 15 and 18 scaled pixels. updateGeometry tells the parent that sizeHint
    // changed, since sizeHint follows the button side and the font heights.
    m_scale = s;
    m_title->setFont(boardFont(m_title->font(), 20, s, QFont::DemiBold));
    m_device->setFont(boardFont(m_device->font(), 15, s));
    m_clock->setFont(boardFont(m_clock->font(), 18, s));
    m_banner->setScale(s);
    m_offline->setSide(scaledPx(22, s));
    const QSize icon(scaledPx(22, s), scaledPx(22, s));
    for (QToolButton* button : { m_sound, m_layout, m_settings }) {
        button->setIconSize(icon);
        button->setFixedSize(buttonSide(), buttonSide());
    }
    updateGeometry();
    arrange();
}

// A width of 0 lets the bar take whatever width its parent gives it; only the height is fixed,
// together with the fixed vertical policy.
QSize BoardTopBar::sizeHint() const
{
    return { 0, barHeight() };
}

QSize BoardTopBar::minimumSizeHint() const
{
    return { 0, barHeight() };
}

// The icon's side plus 8 pixels of padding on each side.
int BoardTopBar::buttonSide() const
{
    // A finger's width at least, whatever the size factor.
    return std::max(material::touchTarget, scaledPx(22, m_scale) + 16);
}

int BoardTopBar::barHeight() const
{
    // The tallest of the buttons, title, banner and clock, so that none of them is clipped; the
    // device name's height is not counted.
    return std::max({ buttonSide(), m_title->sizeHint().height(), m_banner->sizeHint().height(),
        m_clock->sizeHint().height() });
}

void BoardTopBar::resizeEvent(QResizeEvent*)
{
    arrange();
}

void BoardTopBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Re-formats the clock from the stored time after the texts change.
        setTime(m_now);
    }
    QWidget::changeEvent(event);
}

void BoardTopBar::retranslate()
{
    const AppLocalizations& t = texts();
    // The tooltip names what a press would do: unmute while muted, mute otherwise.
    m_sound->setToolTip(m_muted ? t.boardUnmute() : t.boardMute());
    m_layout->setToolTip(t.boardLayout());
    m_settings->setToolTip(t.settings());
    // The banner text is the new-call word, then the location, then the call type, joined by a
    // dot.
    if (m_highlight)
        m_banner->setText(t.boardNewCall() + QStringLiteral(": ") + m_highlight->locationName
            + QStringLiteral(" \u00B7 ") + m_highlight->callTypeName);
    arrange();
}

void BoardTopBar::arrange()
{
    const double s = m_scale;
    const int height = this->height();
    const int side = buttonSide();
    int right = width();
    // Settings sits at the far right, then layout, then sound to its left, each a square of side
    // `side`; `right` is always the left edge of what has been placed so far.
    for (QToolButton* button : { m_settings, m_layout, m_sound }) {
        right -= side;
        button->setGeometry(centred(right, side, side, height));
    }
    // Gaps of 4, 8 and 12 scaled pixels separate the buttons, the clock, the offline mark and the
    // texts.
    right -= scaledPx(4, s);
    const QSize clock = m_clock->sizeHint();
    right -= clock.width();
    m_clock->setGeometry(centred(right, clock.width(), clock.height(), height));
    right -= scaledPx(8, s);
    // The offline mark takes room only while it is shown; its size comes from setSide in setScale.
    if (!m_offline->isHidden()) {
        right -= m_offline->width();
        m_offline->setGeometry(centred(right, m_offline->width(), m_offline->height(), height));
    }
    right -= scaledPx(12, s);

    // The banner takes up to three fifths; of the rest the title has its room first, then the
    // device's name: a wall is read by the facility's name.
    const bool banner = m_highlight.has_value();
    // For example, with 1000 pixels left and a banner 700 wide, the banner gets min(700, 600) =
    // 600, the texts get 1000 - 600 - 12 = 388, a 300 wide title takes 300, and the device name
    // gets at most 88.
    const int bannerWidth = banner ? std::min(m_banner->naturalWidth(), right * 3 / 5) : 0;
    // The max with 0 keeps the texts' width from going negative when the fixed items fill the bar.
    const int texts = std::max(0, right - bannerWidth - (banner ? scaledPx(12, s) : 0));
    const int title = std::min(m_title->sizeHint().width(), texts);
    const QSize device = m_device->sizeHint();
    const int deviceWidth = std::min(device.width(), texts - title);
    // The title starts at x 0 and the device name right after it; when the title uses all the
    // room, the device name gets zero width.
    m_title->setGeometry(centred(0, title, m_title->sizeHint().height(), height));
    m_device->setGeometry(centred(title, deviceWidth, device.height(), height));
    if (banner) {
        // The banner is right-aligned against the gap before the offline mark or the clock.
        m_banner->setGeometry(
            centred(right - bannerWidth, bannerWidth, m_banner->sizeHint().height(), height));
    }
}

} // namespace kestrolan
