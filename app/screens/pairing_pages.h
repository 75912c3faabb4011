#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

class QStackedWidget;
class QWidget;

namespace kestrolan {

// The shell's page stack that `context` is shown in. Throws `Error` when there is none, which
// only a widget that lives outside the shell can meet.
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

} // namespace kestrolan
