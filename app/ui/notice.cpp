#include "ui/notice.h"

#include <QEvent>
#include <QTimer>

namespace kestrolan {

namespace {
constexpr int visibleMs = 4000;
constexpr int edge = 16;
} // namespace

Notice::Notice(QWidget* window)
    : QLabel(window)
{
    setObjectName(QStringLiteral("notice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentsMargins(16, 14, 16, 14);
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
    auto* notice = window->findChild<Notice*>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new Notice(window);
    const char* background = kind == Kind::error ? "#D32F2F" : "#323232";
    notice->setStyleSheet(
        QStringLiteral("background:%1; color:white; border-radius:4px; font-size:15px;")
            .arg(QLatin1String(background)));
    notice->setText(text);
    notice->place();
    notice->QLabel::show();
    notice->raise();
    notice->findChild<QTimer*>(QStringLiteral("noticeTimer"))->start(visibleMs);
}

bool Notice::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

void Notice::place()
{
    const QWidget* window = parentWidget();
    const int width = std::min(window->width() - 2 * edge, 640);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - height - edge, width, height);
}

} // namespace kestrolan
