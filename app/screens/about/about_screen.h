#pragma once

#include <QAbstractButton>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace kestrolan {

class ServerConfig;

// The program's version and build number as "1.4.0 (27)", or "…" when the build gave none.
QString appVersionText();
// "© <this year> <holder>", the year read now.
QString copyrightLine(const QString& holder);

// One line of the About card: a label on the left, a value and an optional pictogram on the
// right. Without an action it ignores taps altogether.
class AboutRow : public QAbstractButton {
    Q_OBJECT
public:
    AboutRow(const QString& objectName, std::function<void()> onTap = {},
        const QString& icon = QString(), QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    QString label() const { return m_label; }
    QString value() const { return m_value; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont valueFont() const;

    QString m_label;
    QString m_value;
    QString m_icon;
};

// The way from About to the diagnostics page, which only the navigation can fill (no screen
// holds the session): set once on the shell's page stack. Without one, About offers no way.
class DiagnosticsLink : public QObject {
    Q_OBJECT
public:
    DiagnosticsLink(QStackedWidget& pages, std::function<void(QWidget* from)> open);

    // The link of the page stack that `context` is shown in, if it has one.
    static DiagnosticsLink* of(QWidget* context);
    void open(QWidget* from) const { m_open(from); }

private:
    std::function<void(QWidget* from)> m_open;
};

// Which program this is, its version, the server it talks to and how to reach the vendor, with
// the way to the open-source licences. A page of the shell's page stack.
class AboutScreen : public QWidget {
    Q_OBJECT
public:
    // `openDiagnostics`, when given, adds the button that opens the diagnostics page above
    // this one.
    explicit AboutScreen(const ServerConfig& serverConfig,
        std::function<void(QWidget* from)> openDiagnostics = {}, QWidget* parent = nullptr);

    // Puts a new About page on top of the shell's page stack that `from` sits in.
    static void open(QWidget* from, const ServerConfig& serverConfig);

Q_SIGNALS:
    void backRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The scrolling part: the brand, the card of facts, the licences and the copyright.
    QWidget* buildContent(const ServerConfig& serverConfig);
    QWidget* buildCard(const ServerConfig& serverConfig);
    void setUpFooter();
    // The way to the diagnostics page, where the shell offers one.
    void setUpDiagnostics(std::function<void(QWidget* from)> openDiagnostics);
    void openLicenses();
    void copyEmail();
    void retranslate();

    QToolButton* m_back;
    QLabel* m_title;
    QLabel* m_tagline;
    AboutRow* m_version;
    AboutRow* m_server;
    AboutRow* m_website;
    AboutRow* m_email;
    QPushButton* m_licenses;
    QPushButton* m_diagnostics;
    QLabel* m_copyright;
};

// The top-bar button that opens the About page.
class AboutButton : public QToolButton {
    Q_OBJECT
public:
    explicit AboutButton(const ServerConfig& serverConfig, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

} // namespace kestrolan
