#pragma once

#include <QWidget>

class QLabel;

namespace kestrolan {

// The start-up screen: the product image, a small busy indicator and the maker's brand. While
// a paired device cannot reach its server it also says that it is reconnecting.
class LoadingSplash : public QWidget {
    Q_OBJECT
public:
    explicit LoadingSplash(QWidget* parent = nullptr);

    void setOffline(bool offline);

    // Decodes both images into the pixmap cache, so that the first frame shows them whole.
    static void precache();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();

    QLabel* m_brand;
    QLabel* m_offline;
};

} // namespace kestrolan
