/*
 * A short-lived message label at the bottom centre of a window, with one per window. show() reuses
 * the window's direct Notice child or creates one, sets its text and kind, places it, raises it
 * above its siblings and restarts a four-second single-shot timer that hides it. The notice
 * follows its window's resizes through an event filter, lets mouse events pass through to what
 * lies beneath, and paints its own rounded background, red for errors.
 */
#include "ui/notice.h"

#include "l10n/error_text.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace kestrolan {

namespace {
constexpr int visibleMs = 4000;
constexpr int edge = 16;
constexpr int radius = 4;
constexpr int leastHeight = 48;
constexpr QRgb errorBackground = 0xFFD32F2F; // red 700
} // namespace

Notice::Notice(QWidget* window)
    : QLabel(window)
{
    setObjectName(QStringLiteral("notice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentsMargins(16, 14, 16, 14);
    setMinimumHeight(leastHeight);
    window->installEventFilter(this);
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("noticeTimer"));
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &QWidget::hide);
}

void Notice::show(QWidget* context, const QString& text, Kind kind)
{
    if (!context)
        return;
    QWidget* window = context->window();
    // Only direct children are searched, so a Notice belonging to a nested widget is not reused.
    auto* notice = window->findChild<Notice*>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new Notice(window);
    notice->m_kind = kind;
    notice->setText(text);
    notice->place();
    // The base show is named explicitly because the static show() here hides QWidget::show.
    notice->QLabel::show();
    notice->raise();
    notice->update();
    // start() on a running timer restarts it, so each new text gets the full four seconds.
    notice->findChild<QTimer*>(QStringLiteral("noticeTimer"))->start(visibleMs);
}

bool Notice::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

// Painted rather than styled, so that an info notice follows a change of the colour scheme
// while it shows.
void Notice::paintEvent(QPaintEvent*)
{
    const bool error = m_kind == Kind::error;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(error ? QColor(errorBackground) : palette().color(QPalette::ToolTipBase));
    painter.drawRoundedRect(rect(), radius, radius);
    painter.setPen(error ? QColor(Qt::white) : palette().color(QPalette::ToolTipText));
    painter.setFont(font());
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextWordWrap, text());
}

void Notice::place()
{
    const QWidget* window = parentWidget();
    // A 400-pixel window gives a width of 368, and any window wider than 672 gives the cap of 640.
    const int width = std::min(window->width() - 2 * edge, 640);
    // With word wrap the label reports a height for the chosen width. The size hint is the
    // fallback, and 48 is the floor.
    const int height = std::max(
        heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height(), leastHeight);
    setGeometry((window->width() - width) / 2, window->height() - height - edge, width, height);
}

void showError(QWidget* context, const std::exception_ptr& error)
{
    Notice::show(context, errorText(error), Notice::Kind::error);
}

} // namespace kestrolan
