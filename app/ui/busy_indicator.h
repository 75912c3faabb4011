#pragma once

#include <QWidget>

class QTimer;

namespace kestrolan {

// A spinning amber arc that says "wait": `diameter` wide, its stroke in proportion. It turns only
// while it is shown, so a page that keeps it hidden costs no frames.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(int diameter = 22, QWidget* parent = nullptr);
    void setDiameter(int diameter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    int m_angle = 0;
};

} // namespace kestrolan
