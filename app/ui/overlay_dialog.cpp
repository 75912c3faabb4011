#include "ui/overlay_dialog.h"

#include "platform/wake.h"
#include "ui/fonts.h"
#include "ui/scheme_role.h"
#include "ui/style.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrolan {

namespace {

constexpr int scrimAlpha = 0x66;
constexpr qreal cardRadius = 28;
// The card keeps this much of the window around it.
constexpr int windowMargin = 16;

int fittedCardWidth(const QWidget* window, int cardWidth)
{
    const int scaled = scaledSize(cardWidth);
    if (!window || window->width() - 2 * windowMargin >= scaled)
        return scaled;
    return std::max(std::min(cardWidth, scaled), window->width() - 2 * windowMargin);
}

} // namespace

OverlayDialog::OverlayDialog(QWidget* context, int cardWidth)
    : QDialog(context ? context->window() : nullptr)
    , m_card(new QFrame(this))
    , m_title(new QLabel(m_card))
    , m_body(new QVBoxLayout)
{
    // A child widget rather than a window of its own: the kiosk window stays the only window,
    // and presses beside the card reach this dialog instead of being swallowed by modality.
    if (parentWidget()) {
        setWindowFlags(Qt::Widget);
        parentWidget()->installEventFilter(this);
        setGeometry(parentWidget()->rect());
    }
    setAttribute(Qt::WA_StyledBackground, false);
    m_card->setObjectName(QStringLiteral("dialogCard"));
    // The raised surface of the scheme, for the card and all it holds (a list's viewport too),
    // whatever palette the dialog came by: over a station's screen it was the page's.
    followScheme(m_card, QPalette::Window, &ColorScheme::surfaceContainerHigh);
    followScheme(m_card, QPalette::Base, &ColorScheme::surfaceContainerHigh);
    m_card->setFixedWidth(fittedCardWidth(parentWidget(), cardWidth));
    m_card->installEventFilter(this);

    QFont titleFont = m_title->font();
    titleFont = scaledFont(titleFont, 1.5);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);

    auto* cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(24, 24, 24, 16);
    cardLayout->setSpacing(16);
    cardLayout->addWidget(m_title);
    cardLayout->addLayout(m_body);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_card, 0, Qt::AlignHCenter);
    layout->addStretch();
}

int OverlayDialog::cardWidth() const
{
    return m_card->minimumWidth();
}

QCoro::Task<std::optional<int>> closedWith(QDialog* dialog)
{
    std::optional<int> result;
    const QMetaObject::Connection keep = QObject::connect(
        dialog, &QDialog::finished, dialog, [&result](int code) { result = code; });
    Wake closed;
    closed.on(dialog, &QDialog::finished);
    closed.on(dialog, &QObject::destroyed);
    co_await closed.wait();
    QObject::disconnect(keep);
    co_return result;
}

QCoro::Task<int> OverlayDialog::run()
{
    open();
    raise();
    const std::optional<int> result = co_await closedWith(this);
    if (!result)
        co_return QDialog::Rejected;
    deleteLater();
    co_return *result;
}

bool OverlayDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        fitCard();
    }
    // An error line that appears under a field asks the card for more room.
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        fitCard();
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        if (keepsFrom(watched))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool OverlayDialog::keepsFrom(QObject* receiver) const
{
    if (!isTopmost())
        return false;
    QWidget* target = nullptr;
    if (auto* shortcut = qobject_cast<QShortcut*>(receiver)) {
        // Application-wide shortcuts (F11) work everywhere; the screen's own do not.
        if (shortcut->context() == Qt::ApplicationShortcut)
            return false;
        target = qobject_cast<QWidget*>(shortcut->parent());
    } else {
        target = qobject_cast<QWidget*>(receiver);
    }
    // Other windows (menus, the system's own) and this dialog's content are left alone.
    return target && target->window() == window() && target != this && !isAncestorOf(target);
}

bool OverlayDialog::isTopmost() const
{
    // Overlays opened later lie above this one and own the input while they are open.
    if (!parentWidget())
        return true;
    const QObjectList& siblings = parentWidget()->children();
    for (qsizetype i = siblings.size() - 1; i >= 0; --i) {
        auto* overlay = qobject_cast<OverlayDialog*>(siblings[i]);
        if (overlay && overlay->isVisible())
            return overlay == this;
    }
    return true;
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    // Tab cycles inside the card, and a control that is disabled hands the focus on inside it.
    QWidget* const start = focusWidget() && isAncestorOf(focusWidget()) ? focusWidget() : this;
    QWidget* candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != this && isAncestorOf(candidate) && candidate->isVisibleTo(this)
            && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != start);
    return true;
}

void OverlayDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second tap of a double tap on the control that opened the dialog lands on the
    // backdrop: it must not close what the first tap opened.
    if (!m_card->geometry().contains(event->position().toPoint()))
        return;
    QDialog::mouseDoubleClickEvent(event);
}

void OverlayDialog::mousePressEvent(QMouseEvent* event)
{
    if (!m_card->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void OverlayDialog::fitCard()
{
    // Wrapped texts (a long name from the server) need the height that the card's width gives
    // them; the box layout around the card would size it for the whole window's width and cut
    // them, and squeeze the fields below their height. No more either: a wrapped title's own
    // guess at its height would leave empty bands above and below it. A card taller than the
    // window gives way as far as its content can (a list that scrolls).
    const QLayout* layout = m_card->layout();
    if (!layout->hasHeightForWidth())
        return;
    int height = layout->totalHeightForWidth(m_card->width());
    if (parentWidget())
        height = std::max(std::min(height, parentWidget()->height() - 2 * windowMargin),
            layout->totalMinimumSize().height());
    m_card->setFixedHeight(height);
}

void OverlayDialog::showEvent(QShowEvent* event)
{
    fitCard();
    QDialog::showEvent(event);
    qApp->installEventFilter(this);
    if (m_initialFocus)
        m_initialFocus->setFocus(Qt::PopupFocusReason);
    else if (!isAncestorOf(QApplication::focusWidget()))
        focusNextPrevChild(true);
}

void OverlayDialog::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

void OverlayDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, scrimAlpha));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_card->palette().color(QPalette::Window));
    painter.drawRoundedRect(QRectF(m_card->geometry()), cardRadius, cardRadius);
}

} // namespace kestrolan
