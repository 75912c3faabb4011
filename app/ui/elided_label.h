#pragma once

#include <QLabel>

namespace kestrolan {

// A label that cuts its text with an ellipsis instead of growing the layout: on one line by
// default, or wrapped onto up to `setMaximumLines` lines first. Its text is always plain:
// names from the server go through it.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);
    void setMaximumLines(int lines);
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList shownLines(int width) const;

    int m_maxLines = 1;
};

// A plain label on up to two lines and then "…", at `pixels` (times the device's text size) in
// `weight`: how names stand in lists and cards, where a long one must not push the rows apart.
ElidedLabel* twoLineLabel(int pixels, QFont::Weight weight, QWidget* parent);

} // namespace kestrolan
