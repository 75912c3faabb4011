#pragma once

#include <QWidget>

class QStackedWidget;

namespace kestrolan {

class AppLocale;
class LanguageSwitch;
class Root;
struct RootServices;

// The application shell: the one window, its page stack with the root navigator at the bottom,
// and the language in effect. A language change retranslates every page in place, so the root
// and its session carry on untouched.
class ForkliftApp : public QWidget {
    Q_OBJECT
public:
    ForkliftApp(AppLocale& locale, RootServices services, QWidget* parent = nullptr);
    ~ForkliftApp() override;

    Root& root() const { return *m_root; }
    QStackedWidget& pages() const { return *m_pages; }

protected:
    void changeEvent(QEvent* event) override;

private:
    LanguageSwitch* m_language;
    QStackedWidget* m_pages;
    Root* m_root;
};

} // namespace kestrolan
