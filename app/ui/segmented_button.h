#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QToolButton;

namespace kestrolan {

// Material's segmented button for a choice of one: a single outlined pill divided into equal
// segments, the chosen one filled with the secondary container and marked with a check in
// place of its pictogram. Each segment is a checkable tool button that the caller names.
class SegmentedButton : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedButton(QWidget* parent = nullptr);

    // A new segment at the end, with `pictogram` (a Material icon name) before its text.
    QToolButton* addSegment(int id, const QString& pictogram);
    QAbstractButton* segment(int id) const;
    void setChecked(int id);
    // The segments are equal: each as wide as the widest label needs.
    QSize sizeHint() const override;

Q_SIGNALS:
    void idClicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* m_group;
    QHBoxLayout* m_layout;
};

} // namespace kestrolan
