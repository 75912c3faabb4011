#pragma once

#include <QWidget>

class QLabel;

namespace kestrolan {

// The orange strip that says live updates are down; takes no room while connected.
class ConnectionBanner : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionBanner(bool connected, QWidget* parent = nullptr);
    void setConnected(bool connected);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_text;
};

} // namespace kestrolan
