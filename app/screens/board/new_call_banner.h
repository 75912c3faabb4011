#pragma once

#include <QWidget>

namespace kestrolan {

// The amber box that announces a call that has just been raised: a bell, then its text, cut
// with an ellipsis when the top bar has no more room.
class NewCallBanner : public QWidget {
    Q_OBJECT
public:
    explicit NewCallBanner(QWidget* parent = nullptr);
    void setText(const QString& text);
    void setScale(double s);
    QString text() const { return m_text; }
    // The width that shows the whole text.
    int naturalWidth() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    double m_scale = 1;
};

} // namespace kestrolan
