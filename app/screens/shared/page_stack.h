#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStackedWidget>

class QLabel;
class QToolButton;
class QWidget;

namespace kestrolan {

// The shell's page stack that `context` is shown in, or null for a widget that lives outside
// the shell.
QStackedWidget* findPageStack(QWidget* context);
// The same, for flows that cannot go on without one: throws `Error` when there is none.
QStackedWidget& pageStack(QWidget* context);

// Removes and deletes every page above the bottom one (the root navigator).
void closePagesAbove(QStackedWidget& pages);

// One page shown above the others until it is closed: by its owner, by `closePagesAbove`, or
// by anything else that deletes it.
class PushedPage : public QObject {
    Q_OBJECT
public:
    PushedPage(QStackedWidget& pages, QWidget* page);
    ~PushedPage() override;

    QWidget* page() const { return m_page; }
    bool isOpen() const { return m_open; }
    void close();
    // Completes once the page is gone; at once when it already is.
    QCoro::Task<> closed();

Q_SIGNALS:
    void finished();

private:
    void forget();

    QPointer<QStackedWidget> m_pages;
    QPointer<QWidget> m_page;
    bool m_open = true;
};

// Puts `page` on top of `pages` and shows it; `closePage` takes it off and deletes it.
void showPage(QStackedWidget& pages, QWidget* page);
void closePage(QStackedWidget& pages, QWidget* page);

// Shows `page` above the others until it asks to go back (its `backRequested` signal) or is
// closed with the pages above the bottom one. Outside the shell there is nowhere to show it,
// and it is deleted at once.
template <class Page> void pushPage(QWidget* from, Page* page)
{
    QStackedWidget* pages = findPageStack(from);
    if (!pages) {
        delete page;
        return;
    }
    showPage(*pages, page);
    QObject::connect(page, &Page::backRequested, pages, [pages, page] { closePage(*pages, page); });
}

// The back control of a pushed page, with its touch target and arrow; Escape on the page
// presses it.
QToolButton* pageBackButton(QWidget* page, const QString& objectName);
void retranslateBackButton(QToolButton& back);
// Lays a pushed page out: a bar with `back` and `title` over `body`, which takes the rest.
void layOutPage(QWidget& page, QToolButton* back, QLabel* title, QWidget* body);

} // namespace kestrolan
