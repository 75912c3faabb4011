#pragma once

#include "screens/board/board_panel.h"

#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace kestrolan {

class ElidedLabel;
struct BoardData;

// One of the day's figures: a small label above a large value in the figure's colour.
class FigureTile : public BoardPanel {
    Q_OBJECT
public:
    explicit FigureTile(const QString& name, QWidget* parent = nullptr);
    void setFigure(const QString& label, const QString& value, QColor color);
    void setScale(double s);

private:
    ElidedLabel* m_label;
    ElidedLabel* m_value;
    QVBoxLayout* m_column;
};

// The row of the day's four figures of equal width: calls waiting, calls under way, calls
// completed today and the average time to acceptance.
class BoardFigures : public QWidget {
    Q_OBJECT
public:
    explicit BoardFigures(QWidget* parent = nullptr);
    void setData(const BoardData& data);
    void setScale(double s);

private:
    FigureTile* m_waiting;
    FigureTile* m_underWay;
    FigureTile* m_completed;
    FigureTile* m_avgAccept;
    QHBoxLayout* m_row;
};

} // namespace kestrolan
