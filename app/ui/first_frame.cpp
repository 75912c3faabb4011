#include "ui/first_frame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kestrolan {

namespace {

// Watches a window for its first exposure, and gives up waiting after a limit. Runs `then`
// once, unless the widget is gone by then.
class FirstFrameWatch final : public QObject {
public:
    FirstFrameWatch(QWidget& widget, QWindow& window, std::function<void()> then,
        std::chrono::milliseconds limit)
        : QObject(&widget)
        , m_then(std::move(then))
    {
        window.installEventFilter(this);
        QTimer::singleShot(limit, this, &FirstFrameWatch::fire);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The frame is drawn while Qt handles this event; what follows waits for the next turn.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QTimer::singleShot(0, this, &FirstFrameWatch::fire);
        return false;
    }

private:
    void fire()
    {
        if (!m_then)
            return;
        const std::function<void()> then = std::exchange(m_then, {});
        deleteLater();
        then();
    }

    std::function<void()> m_then;
};

} // namespace

void afterFirstFrame(QWidget& widget, std::function<void()> then, std::chrono::milliseconds limit)
{
    QWindow* window = widget.window()->windowHandle();
    if (!widget.isVisible() || !window || window->isExposed()) {
        then();
        return;
    }
    new FirstFrameWatch(widget, *window, std::move(then), limit);
}

} // namespace kestrolan
