/*
 * Finds the window's page stack and tracks one page pushed onto it. PushedPage marks itself
 * finished exactly once, whether the page is closed, removed from the stack or destroyed, so a
 * coroutine awaiting closed() resumes whichever way the page goes.
 */
#include "screens/pairing_pages.h"

#include "api/errors.h"

#include <QCoro/QCoroSignal>
#include <QStackedWidget>

namespace kestrolan {

QStackedWidget& pageStack(QWidget* context)
{
    QWidget* window = context ? context->window() : nullptr;
    auto* pages = window ? window->findChild<QStackedWidget*>(QStringLiteral("pages")) : nullptr;
    if (!pages)
        throw Error(QStringLiteral("no page stack to show a page in"));
    return *pages;
}

void closePagesAbove(QStackedWidget& pages)
{
    // Works from the top down so that index 0, the root, stays; deleteLater lets a page closed
    // from its own handler outlive that handler.
    while (pages.count() > 1) {
        QWidget* top = pages.widget(pages.count() - 1);
        pages.removeWidget(top);
        top->deleteLater();
    }
    pages.setCurrentIndex(0);
}

PushedPage::PushedPage(QStackedWidget& pages, QWidget* page)
    : m_pages(&pages)
    , m_page(page)
{
    pages.addWidget(page);
    pages.setCurrentWidget(page);
    connect(page, &QObject::destroyed, this, &PushedPage::forget);
    // widgetRemoved fires for any page, so the page's own index decides.
    connect(&pages, &QStackedWidget::widgetRemoved, this, [this](int) {
        if (m_open && (!m_page || !m_pages || m_pages->indexOf(m_page) < 0))
            forget();
    });
}

PushedPage::~PushedPage()
{
    close();
}

void PushedPage::close()
{
    if (QWidget* page = m_page) {
        if (m_pages)
            m_pages->removeWidget(page);
        page->deleteLater();
    }
    forget();
}

QCoro::Task<> PushedPage::closed()
{
    if (m_open)
        co_await qCoro(this, &PushedPage::finished);
}

void PushedPage::forget()
{
    if (!m_open)
        return;
    // Several of these paths can reach forget for one page, and this guard keeps finished to a
    // single emission.
    m_open = false;
    m_page = nullptr;
    Q_EMIT finished();
}

} // namespace kestrolan
