/*
 * Builds the work screens' top bar and the caption strip under it. A fixed-height row widget owns
 * the title label, an optional operator chip and the action widgets. arrange refills the row's
 * layout whenever the width of the bar's window crosses wideFrom: the narrow form shows the chip
 * first and the caption strip, the wide form shows the title and hides the caption. watchWindow
 * keeps an event filter on the bar's current top-level window so that its resizes and shows reach
 * arrange. replaceWorkAppBar swaps a screen's bar for one built from a device record.
 */
#include "screens/shared/work_app_bar.h"

#include "l10n/app_localizations.h"
#include "screens/about/about_screen.h"
#include "ui/elided_label.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

constexpr QRgb captionBrown = 0xFF5D4037;
constexpr int barHeight = 64;

} // namespace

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
    // The width fits the whole title plus the 16-pixel margin paintEvent leaves on each side; the
    // minimum width of 0 lets the title be elided instead.
    return { QFontMetrics(titleFont()).horizontalAdvance(m_title) + 32, preferredHeight };
}

QSize CaptionBar::minimumSizeHint() const
{
    return { 0, preferredHeight };
}

void CaptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(captionBrown));
    // The text sits inside 16-pixel side margins and is elided at the right, so a long device name
    // ends in an ellipsis rather than being cut off.
    const QRect area = rect().adjusted(16, 0, -16, 0);
    painter.setFont(titleFont());
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(m_title, Qt::ElideRight, area.width()));
}

QFont CaptionBar::titleFont() const
{
    return typeFont(this, 18, QFont::DemiBold);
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
    m_title->setFont(typeFont(this, 22));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without an operator there is no chip and m_chip stays null; every later use checks it.
    if (operator_)
        m_chip = new OperatorChip(*operator_, std::move(onSignOut));

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("workAppBarRow"));
    row->setFixedHeight(scaledSize(barHeight));
    row->setLayout(m_row);
    m_row->setContentsMargins(0, 0, 4, 0);
    m_row->setSpacing(0);
    // Parenting the title, chip and actions to the row keeps them owned while arrange takes them
    // out of the layout and puts them back.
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
    // Called here so that the bar has a form before it is first shown; at this point window() may
    // still be the bar itself or its parent's window.
    watchWindow();
}

bool WorkAppBar::event(QEvent* event)
{
    // A new parent can mean a new window, and that window's width decides the form, so the filter
    // moves with it.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        watchWindow();
    return QWidget::event(event);
}

bool WorkAppBar::eventFilter(QObject* watched, QEvent* event)
{
    // Only the watched window's resizes and shows count; every event still goes on to the base
    // class.
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        arrange();
    return QWidget::eventFilter(watched, event);
}

void WorkAppBar::watchWindow()
{
    QWidget* current = window();
    if (current != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = current;
        m_window->installEventFilter(this);
    }
    arrange();
}

void WorkAppBar::arrange()
{
    // A window 599 pixels wide gives narrow, one 600 wide gives wide.
    m_form = m_window->width() < wideFrom ? Form::narrow : Form::wide;
    // Refilling only on a change of form leaves the widgets where they are across resizes that
    // stay on one side of wideFrom, say from 500 to 550 pixels.
    if (m_arranged == m_form)
        return;
    m_arranged = m_form;
    // Deleting the taken items frees only the layout items and spacers, not the widgets, which
    // stay children of the row.
    while (m_row->count() > 0)
        delete m_row->takeAt(0);
    const bool narrow = m_form == Form::narrow;
    m_title->setVisible(!narrow);
    m_caption->setVisible(narrow);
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
    // The bar gets context as its parent but is put into no layout; the caller places it.
    return new WorkAppBar(std::move(actions), std::move(onSignOut), operator_, title, context);
}

QString deviceTitle(const DeviceMe& me)
{
    if (me.locationName)
        return *me.locationName;
    if (me.forkliftName)
        return *me.forkliftName;
    return me.name;
}

namespace {

// The gear that opens the device settings; its tooltip follows the language.
class SettingsButton : public QToolButton {
public:
    explicit SettingsButton(std::function<void()> onSettings)
    {
        setObjectName(QStringLiteral("settingsButton"));
        setIcon(materialIcon(QStringLiteral("settings")));
        setIconSize(QSize(28, 28));
        setToolTip(texts().settings());
        setAutoRaise(true);
        // The callback is moved into the slot; an empty function makes a click do nothing.
        connect(this, &QToolButton::clicked, this, [onSettings = std::move(onSettings)] {
            if (onSettings)
                onSettings();
        });
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // The tooltip is read again on a language change so that it follows the current
        // translation.
        if (event->type() == QEvent::LanguageChange)
            setToolTip(texts().settings());
        QToolButton::changeEvent(event);
    }
};

} // namespace

WorkAppBar* replaceWorkAppBar(QWidget* screen, QWidget* old, const DeviceMe& me,
    const ServerConfig& serverConfig, std::function<void()> onSettings, SignOutAction onSignOut)
{
    // deleteLater lets the old bar finish any event it is in; the new bar is built and inserted
    // before it goes.
    if (old)
        old->deleteLater();
    WorkAppBar* bar = workAppBar(screen,
        { new AboutButton(serverConfig), new SettingsButton(std::move(onSettings)) },
        std::move(onSignOut), me.operator_, deviceTitle(me));
    // The screen's layout is taken as a vertical box; index 0 puts the bar above the connection
    // banner that WorkScreen adds first.
    static_cast<QVBoxLayout*>(screen->layout())->insertWidget(0, bar);
    return bar;
}

} // namespace kestrolan
