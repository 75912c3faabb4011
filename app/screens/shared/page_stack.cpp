/*
 * Helpers for the shell's page stack, the QStackedWidget named "pages" in the window: finding it,
 * pushing and closing pages, and building a page's top bar with a back button. PushedPage tracks
 * one pushed page and emits finished once when that page goes, by close, by removal or by
 * deletion, and closed() awaits that signal.
 */
#include "screens/shared/page_stack.h"

#include "errors/errors.h"
#include "ui/icons.h"
#include "ui/style_paint.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrolan {

QStackedWidget* findPageStack(QWidget* context)
{
    QWidget* window = context ? context->window() : nullptr;
    // Null when `context` is null or its window has no child named "pages"; pageStack throws
    // instead.
    return window ? window->findChild<QStackedWidget*>(QStringLiteral("pages")) : nullptr;
}

QStackedWidget& pageStack(QWidget* context)
{
    QStackedWidget* pages = findPageStack(context);
    if (!pages)
        throw Error(QStringLiteral("no page stack to show a page in"));
    return *pages;
}

void showPage(QStackedWidget& pages, QWidget* page)
{
    pages.addWidget(page);
    pages.setCurrentWidget(page);
}

void closePage(QStackedWidget& pages, QWidget* page)
{
    pages.removeWidget(page);
    // Removed at once so the stack shows another page, and deleted later so a page closed from its
    // own handler outlives that handler.
    page->deleteLater();
}

void closePagesAbove(QStackedWidget& pages)
{
    // Works from the top down and stops with only index 0 left.
    while (pages.count() > 1)
        closePage(pages, pages.widget(pages.count() - 1));
    pages.setCurrentIndex(0);
}

PushedPage::PushedPage(QStackedWidget& pages, QWidget* page)
    : m_pages(&pages)
    , m_page(page)
{
    showPage(pages, page);
    connect(page, &QObject::destroyed, this, &PushedPage::forget);
    // widgetRemoved fires for any page; this one ends only when its page is gone or no longer in
    // the stack.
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
            closePage(*m_pages, page);
        else
            page->deleteLater();
    }
    forget();
}

QCoro::Task<> PushedPage::closed()
{
    // Waits only while open; a page already gone returns at once, since finished will not fire
    // again.
    if (m_open)
        co_await qCoro(this, &PushedPage::finished);
}

void PushedPage::forget()
{
    // close, destroyed and widgetRemoved can each arrive for one page, and this guard emits
    // finished only once.
    if (!m_open)
        return;
    m_open = false;
    m_page = nullptr;
    Q_EMIT finished();
}

QToolButton* pageBackButton(QWidget* page, const QString& objectName)
{
    auto* back = new QToolButton(page);
    back->setObjectName(objectName);
    back->setAutoRaise(true);
    back->setMinimumSize(material::touchTarget, material::touchTarget);
    back->setIconSize(QSize(24, 24));
    back->setIcon(materialIcon(QStringLiteral("arrow_back"), QPalette::ButtonText));
    // Escape anywhere inside the page clicks the back button, so it runs the same handler.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), page);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, back, &QToolButton::click);
    return back;
}

void layOutPage(QWidget& page, QToolButton* back, QLabel* title, QWidget* body)
{
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 8, 16, 8);
    bar->setSpacing(8);
    bar->addWidget(back);
    bar->addWidget(title, 1);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(body, 1);
}

void retranslateBackButton(QToolButton& back)
{
    // The toolkit's own word for it, in the language in effect.
    const QString text = QCoreApplication::translate("QFileDialog", "Back");
    back.setToolTip(text);
    back.setAccessibleName(text);
}

} // namespace kestrolan
