#pragma once

#include <QScrollArea>

namespace kestrolan {

// The scrolling list of the setup screen's choice cards, which shows whole cards only: its
// viewport is as high as the cards that fit, and a scroll by wheel, key or bar comes to rest
// at the top of a card, so no card is ever cut at the lower edge.
class ChoiceScroll : public QScrollArea {
public:
    // `rowHeight` is a card's height and `spacing` the gap between two cards.
    ChoiceScroll(int rowHeight, int spacing, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void settle(int value);

    int m_rowHeight;
    int m_spacing;
    int m_settled = 0;
};

} // namespace kestrolan
