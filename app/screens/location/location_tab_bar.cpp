/*
 * Draws the bottom bar of the tabs layout, which has two checkable buttons and a count badge
 * floated over the open-calls button. setSelected and setCounts store their values and call
 * refresh only when something changed. refresh works out everything the bar shows from m_selected,
 * m_entries and m_loadWaiting: the checked states, filled or outlined icons, and the badge's text,
 * colours, size and position. It also runs again on resize and palette changes, because the badge
 * is placed from the button's geometry and coloured from the scheme. A click only emits tabChosen;
 * the selection changes when the owner calls setSelected.
 */
#include "screens/location/location_tab_bar.h"

#include "l10n/app_localizations.h"
#include "ui/icons.h"
#include "ui/scheme_role.h"
#include "ui/style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace kestrolan {

namespace {

const QColor green700 = QColor(0xFF388E3C);

// The buttons expand to share the bar equally and show their text under the icon. They are
// checkable, so the checked one marks the selected tab.
QToolButton* destination(const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const int icon = scaledSize(28);
    button->setIconSize(QSize(icon, icon));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

LocationTabBar::LocationTabBar(QWidget* parent)
    : QWidget(parent)
    , m_calls(destination(QStringLiteral("callButtonsTab"), this))
    , m_open(destination(QStringLiteral("openCallsTab"), this))
    , m_badge(new QLabel(this))
{
    setObjectName(QStringLiteral("locationTabBar"));
    // A fixed height of barHeight scaled by scaledSize; the screen reads this height when it
    // places the bar.
    setFixedHeight(scaledSize(barHeight));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_calls);
    layout->addWidget(m_open);
    m_badge->setObjectName(QStringLiteral("openCallsBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    // The badge is a child of the bar, not of the button. Mouse transparency lets taps on it reach
    // the open-calls button underneath.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Index 0 is the call buttons and index 1 the open calls; a click does not check anything here
    // by itself.
    connect(m_calls, &QToolButton::clicked, this, [this]() { Q_EMIT tabChosen(0); });
    connect(m_open, &QToolButton::clicked, this, [this]() { Q_EMIT tabChosen(1); });
    retranslate();
    refresh();
}

void LocationTabBar::setSelected(int tab)
{
    if (tab == m_selected)
        return;
    m_selected = tab;
    refresh();
}

void LocationTabBar::setCounts(int entries, bool loadWaiting)
{
    if (entries == m_entries && loadWaiting == m_loadWaiting)
        return;
    m_entries = entries;
    m_loadWaiting = loadWaiting;
    refresh();
}

QColor LocationTabBar::badgeColor() const
{
    // Green while a load waits and the open-calls tab is not selected; otherwise the scheme's
    // error colour.
    return loadBadge() ? green700 : schemeOf(this).error;
}

bool LocationTabBar::loadBadge() const
{
    // Once the open-calls tab is selected, the badge goes back to the usual count colours even
    // while a load waits.
    return m_selected != 1 && m_loadWaiting;
}

void LocationTabBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The usual badge colour is the scheme's, which changes with it.
    if (event->type() == QEvent::PaletteChange)
        refresh();
    QWidget::changeEvent(event);
}

void LocationTabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void LocationTabBar::retranslate()
{
    m_calls->setText(texts().callNow());
    m_open->setText(texts().openCalls());
}

void LocationTabBar::refresh()
{
    const bool callsSelected = m_selected == 0;
    m_calls->setChecked(callsSelected);
    m_open->setChecked(!callsSelected);
    m_calls->setIcon(materialIcon(
        callsSelected ? QStringLiteral("touch_app") : QStringLiteral("touch_app_outlined")));
    m_open->setIcon(materialIcon(
        callsSelected ? QStringLiteral("list_alt_outlined") : QStringLiteral("list_alt")));

    // With 0 entries the badge is hidden, but its text is still updated.
    m_badge->setVisible(m_entries > 0);
    m_badge->setText(QString::number(m_entries));
    m_badge->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: "
                       "9px; font-size: 12px; font-weight: 600; padding: 0 5px; }")
            .arg(badgeColor().name(),
                (loadBadge() ? QColor(Qt::white) : schemeOf(this).onError).name()));
    m_badge->adjustSize();
    // At least 18 by 18, so a single digit gives a circle of radius 9, and more digits widen it.
    m_badge->resize(std::max(18, m_badge->width()), 18);
    // The badge sits on the upper right of the pictogram.
    const QPoint iconCentre = m_open->geometry().center() - QPoint(0, 12);
    m_badge->move(iconCentre + QPoint(6, -16));
    // raise keeps the badge above both buttons, which were added to the layout after it was
    // created.
    m_badge->raise();
}

} // namespace kestrolan
