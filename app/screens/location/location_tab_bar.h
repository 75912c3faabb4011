#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace kestrolan {

// The bottom navigation of the tabs layout: call buttons, and open calls with a count badge
// that turns green while a load waits at this station.
class LocationTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 80;

    explicit LocationTabBar(QWidget* parent = nullptr);

    void setSelected(int tab);
    void setCounts(int entries, bool loadWaiting);
    QColor badgeColor() const;

Q_SIGNALS:
    void tabChosen(int tab);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The badge shows that a load waits here rather than the usual count.
    bool loadBadge() const;
    void retranslate();
    void refresh();

    QToolButton* m_calls;
    QToolButton* m_open;
    QLabel* m_badge;
    int m_selected = 0;
    int m_entries = 0;
    bool m_loadWaiting = false;
};

} // namespace kestrolan
