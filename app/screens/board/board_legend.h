#pragma once

#include "screens/board/plan_scene.h"

#include <QWidget>

#include <utility>
#include <vector>

namespace kestrolan {

// What the plan's markers mean: each state's marker beside its name, in one row under the plan,
// or two when the row does not fit.
class BoardLegend : public QWidget {
    Q_OBJECT
public:
    explicit BoardLegend(QWidget* parent = nullptr);
    void setScale(double s);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Entry {
        PlanScene::MarkerState state;
        QString text;
    };
    std::vector<Entry> entries() const;
    // Where each entry's marker centre goes for the width, in order.
    std::vector<QPointF> places(int width) const;
    int entryWidth(const Entry& entry) const;
    int rowHeight() const;

    double m_scale = 1;
};

} // namespace kestrolan
