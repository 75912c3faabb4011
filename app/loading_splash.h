#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace kestrolan {

// The start-up screen: the product image, a small busy indicator and the maker's brand. While
// a paired device cannot reach its server it also says that it is reconnecting, and once that
// has gone on for a while it offers a way out: the server address and the exit button.
class LoadingSplash : public QWidget {
    Q_OBJECT
public:
    explicit LoadingSplash(QWidget* parent = nullptr);

    void setOffline(bool offline);
    void setWayOut(bool shown);

Q_SIGNALS:
    void serverRequested();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();

    QLabel* m_brand;
    QLabel* m_offline;
    QWidget* m_wayOut;
    QToolButton* m_server;
};

} // namespace kestrolan
