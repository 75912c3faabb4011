#pragma once

#include <QPointer>
#include <QToolButton>

namespace kestrolan {

class ExitAppDialog;

// The power button of the pairing and sign-in top bars: ends the program through the window's
// Desktop, but only after the user confirms; any other way out of the question keeps it running.
class ExitAppButton : public QToolButton {
    Q_OBJECT
public:
    explicit ExitAppButton(QWidget* parent = nullptr);

    // The open question, if any.
    ExitAppDialog* dialog() const { return m_dialog; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void ask();
    void retranslate();

    QPointer<ExitAppDialog> m_dialog;
};

} // namespace kestrolan
