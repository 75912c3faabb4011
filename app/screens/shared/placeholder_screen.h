#pragma once

#include <QWidget>

class QLabel;

namespace kestrolan {

// Stands in for a screen that is not built yet: names the screen and what it was given.
class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    PlaceholderScreen(const QString& name, QWidget* parent = nullptr);

    void setDetails(const QString& details);

private:
    QLabel* m_details;
};

} // namespace kestrolan
