/*
 * A single-shot timer, started at construction and restarted by each key, click, touch or
 * input-method event, calls rest, which sets the flash time to zero. Each such event first calls
 * wake, which restores the flash time read at construction.
 */
#include "desktop/cursor_blink_rest.h"

#include <QApplication>
#include <QEvent>

namespace kestrolan {

CursorBlinkRest::CursorBlinkRest(std::chrono::milliseconds quiet, QObject* parent)
    : QObject(parent)
    , m_flashTime(QApplication::cursorFlashTime())
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quiet);
    connect(&m_quiet, &QTimer::timeout, this, &CursorBlinkRest::rest);
    qApp->installEventFilter(this);
    m_quiet.start();
}

CursorBlinkRest::~CursorBlinkRest()
{
    wake();
}

bool CursorBlinkRest::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::InputMethod:
        wake();
        m_quiet.start();
        break;
    default:
        break;
    }
    // The event is never consumed, so input reaches its target as before.
    return QObject::eventFilter(watched, event);
}

void CursorBlinkRest::rest()
{
    // Zero is Qt's "no blinking": the cursor is drawn and stays.
    m_resting = true;
    QApplication::setCursorFlashTime(0);
}

void CursorBlinkRest::wake()
{
    if (!m_resting)
        return;
    m_resting = false;
    QApplication::setCursorFlashTime(m_flashTime);
}

} // namespace kestrolan
