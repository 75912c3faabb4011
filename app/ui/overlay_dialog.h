#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace kestrolan {

// Completes with `dialog`'s result once it is closed, or with nothing when it is destroyed
// first (its window went away), so that no coroutine is left waiting for a dialog that is
// gone. With nothing, the dialog must not be touched: it is being destroyed, and so may be
// its window; a caller checks the answer before it checks itself.
QCoro::Task<std::optional<int>> closedWith(QDialog* dialog);

// A dialog drawn inside the application's full-screen window: a dimmed backdrop over the whole
// window and a card in its middle. A tap on the backdrop closes it with no result, even while
// its work runs. While it is open it owns the window's input: focus stays inside it (Tab
// cycles through its fields and buttons), and no key, click or shortcut reaches the screen
// behind, except application-wide shortcuts such as F11.
class OverlayDialog : public QDialog {
    Q_OBJECT
public:
    // `cardWidth` at the standard text size: the card grows with the device's text size, as
    // far as the window leaves room for it.
    OverlayDialog(QWidget* context, int cardWidth);

    // The card's title, then whatever the dialog puts below it.
    QLabel* title() const { return m_title; }
    // The width the card was given.
    int cardWidth() const;
    QVBoxLayout* body() const { return m_body; }

    // Opens the dialog with open() and completes with its result code once it is closed.
    QCoro::Task<int> run();
    // The field that has the keyboard focus when the dialog opens.
    void setInitialFocus(QWidget* field) { m_initialFocus = field; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QFrame* m_card;
    QLabel* m_title;
    QVBoxLayout* m_body;
    QWidget* m_initialFocus = nullptr;

    void fitCard();
    // Input for `receiver` is kept from the screen behind this dialog.
    bool keepsFrom(QObject* receiver) const;
    bool isTopmost() const;
};

} // namespace kestrolan
