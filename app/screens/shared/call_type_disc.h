#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace kestrolan {

// The call type's colour as a disc with its pictogram in white; an empty ring without one.
class CallTypeDisc : public QWidget {
public:
    explicit CallTypeDisc(QWidget* parent = nullptr);
    // Both at the standard text size; the disc grows with the device's text size.
    void setDiameter(int diameter, int pictogramSize);
    void setLook(QColor color, std::optional<QString> pictogram);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    std::optional<QString> m_pictogram;
    int m_pictogramSize = 22;
};

} // namespace kestrolan
