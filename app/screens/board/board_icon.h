#pragma once

#include <QColor>
#include <QWidget>

namespace kestrolan {

// A bundled pictogram standing alone in one colour, a square `side` wide.
class BoardIcon : public QWidget {
    Q_OBJECT
public:
    BoardIcon(const QString& name, QColor color, QWidget* parent = nullptr);
    void setSide(int side);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QColor m_color;
};

} // namespace kestrolan
