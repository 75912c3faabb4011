#pragma once

#include <QWidget>

#include <vector>

class QScrollArea;

namespace kestrolan {

// Lays out call buttons: a full-width row for each wide (priority) button, then the others in
// rows of `columns` equal slots. Filling, it shares a fixed area among its rows (at most 220
// high each); otherwise it is a scrolling list of 100 high rows. Takes the buttons over.
class CallButtonGrid : public QWidget {
    Q_OBJECT
public:
    CallButtonGrid(int columns, std::vector<QWidget*> wideButtons, std::vector<QWidget*> buttons,
        bool fill, QWidget* parent = nullptr);

    int columns() const { return m_columns; }
    bool fill() const { return m_fill; }
    // Wide buttons first, then the others: the order on screen.
    std::vector<QWidget*> buttonsInOrder() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    int m_columns;
    std::vector<QWidget*> m_wide;
    std::vector<QWidget*> m_regular;
    bool m_fill;
    QWidget* m_canvas;
    QScrollArea* m_scroll = nullptr;
};

} // namespace kestrolan
