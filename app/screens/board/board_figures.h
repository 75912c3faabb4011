#pragma once

#include "screens/board/board_panel.h"

#include <QColor>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace kestrolan {

class ElidedLabel;
struct BoardData;

// One of the day's figures: a small label above a large value in the figure's colour. The
// value is as large as the tile's width lets it be, from 28·s up to 45·s, so that a count
// reads across a hall and a longer average time is not cut on a narrow screen. With a larger
// text size the floor stays the standard size's: a value or label that would be cut shrinks to
// what the standard size would draw rather than lose its end.
class FigureTile : public BoardPanel {
    Q_OBJECT
public:
    static constexpr double smallestValue = 28;
    static constexpr double largestValue = 45;
    static constexpr double labelSize = 13;

    explicit FigureTile(const QString& name, QWidget* parent = nullptr);
    void setFigure(const QString& label, const QString& value, QColor color);
    // `s` is the board's size factor, `standardS` the same at the standard text size.
    void setScale(double s, double standardS);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitValue();

    ElidedLabel* m_label;
    ElidedLabel* m_value;
    QVBoxLayout* m_column;
    double m_scale = 1;
    double m_standardScale = 1;
};

// The row of the day's figures of equal width: calls waiting, calls late, calls under way, calls
// completed today and the average time to acceptance. While the board is offline the figures
// are dimmed to grey: they may be out of date.
class BoardFigures : public QWidget {
    Q_OBJECT
public:
    explicit BoardFigures(QWidget* parent = nullptr);
    void setData(const BoardData& data, int late);
    void setDimmed(bool dimmed);
    // `s` is the board's size factor, `standardS` the same at the standard text size.
    void setScale(double s, double standardS);

private:
    void present();
    std::vector<FigureTile*> tiles() const;

    FigureTile* m_waiting;
    FigureTile* m_late;
    FigureTile* m_underWay;
    FigureTile* m_completed;
    FigureTile* m_avgAccept;
    QHBoxLayout* m_row;
    int m_waitingCount = 0;
    int m_lateCount = 0;
    int m_underWayCount = 0;
    int m_completedCount = 0;
    std::optional<int> m_avgAcceptSeconds;
    bool m_dimmed = false;
};

} // namespace kestrolan
