#pragma once

#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QPushButton;

namespace kestrolan {

class IntroPager;
class IntroIndicator;

// Three welcome pages shown before the device is connected. Skip and Get started both end it
// through `onDone`; the screen itself stores nothing.
class IntroScreen : public QWidget {
    Q_OBJECT
public:
    explicit IntroScreen(std::function<void()> onDone, QWidget* parent = nullptr);

    static constexpr int pageCount = 3;
    int currentPage() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow(int index);
    void retranslate();

    std::function<void()> m_onDone;
    QPushButton* m_skip;
    QGraphicsOpacityEffect* m_skipOpacity;
    QPropertyAnimation* m_skipFade;
    IntroPager* m_pager;
    IntroIndicator* m_indicator;
    QPushButton* m_main;
};

} // namespace kestrolan
