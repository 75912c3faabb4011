#pragma once

#include "ui/overlay_dialog.h"

class QLabel;
class QPushButton;

namespace kestrolan {

// Asks whether to close the program: accepted by "Exit", rejected by "Cancel"; Escape or
// closing it any other way gives no answer.
class ExitAppDialog : public OverlayDialog {
    Q_OBJECT
public:
    explicit ExitAppDialog(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_text;
    QPushButton* m_cancel;
    QPushButton* m_exit;
};

} // namespace kestrolan
