#pragma once

#include <QColor>
#include <QWidget>

namespace kestrolan {

// A card with a rounded outline in a colour of its own, a call type's. Painted rather than
// styled: a style sheet would reach into the card's labels, and call ids do not belong in one.
class OutlinedCard : public QWidget {
public:
    explicit OutlinedCard(int lineWidth, QWidget* parent = nullptr);
    void setOutline(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_lineWidth;
    QColor m_outline;
};

} // namespace kestrolan
