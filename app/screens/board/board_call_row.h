#pragma once

#include "api/models.h"

#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kestrolan {

class BoardIcon;
class ElidedLabel;

// One open call of the board's list: where and what, its state and forklift, and how long it
// has waited, on a box with an edge in the state's colour; a late call turns the box red and
// says so in words beside a warning pictogram, for eyes that do not tell the colours apart. The
// list keeps a row for as long as its call is listed; what did not change is not drawn again.
class BoardCallRow : public QWidget {
    Q_OBJECT
public:
    explicit BoardCallRow(const QString& callId, QWidget* parent = nullptr);
    // `waited`: whole minutes since the call was raised.
    void setCall(const Call& call, int waited, bool late);
    void setScale(double s);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setLook(QColor accent, bool late);

    ElidedLabel* m_title;
    ElidedLabel* m_status;
    BoardIcon* m_warning;
    QHBoxLayout* m_statusLine;
    QLabel* m_waited;
    QHBoxLayout* m_row;
    QVBoxLayout* m_lines;
    QColor m_accent;
    bool m_late = false;
    int m_edge = 5;
};

} // namespace kestrolan
