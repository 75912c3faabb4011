#pragma once

#include "api/models.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kestrolan {

class ApiClient;
class AppLocale;
class BusyButton;
class ServerConfig;

// What an unpaired device shows: the facility code and device password from the admin panel,
// the server in use, and the way on to the setup screen and the pairing.
class ConnectScreen : public QWidget {
    Q_OBJECT
public:
    // Without `locale` the top bar has no language button.
    ConnectScreen(ApiClient& api, std::function<QCoro::Task<>(QString)> onPaired,
        std::function<void(QString)> onServerChanged, ServerConfig& serverConfig,
        AppLocale* locale = nullptr, QWidget* parent = nullptr);

    bool busy() const { return m_busy; }

    QCoro::Task<> _next();
    QCoro::Task<> _changeServer();

    // The platform name sent when pairing: "windows" on Windows, else the kernel's own name.
    static QString platformName();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The parts of the screen: the bar, the title and hint, the two fields, the actions, and
    // the page that centres them under the logo.
    QHBoxLayout* buildBar(const ServerConfig& serverConfig, AppLocale* locale);
    void setUpHeading();
    void setUpFields();
    void setUpActions();
    QWidget* buildPage(QLabel* logo);
    void connectActions();
    static QCoro::Task<> pair(
        QPointer<ConnectScreen> screen, Assignment assignment, QString code, QString name);
    void updateServerLabel();
    void setBusy(bool busy);
    void setCompleting(bool completing);
    void updateButtons();
    void setObscured(bool obscured);
    void retranslate();

    ApiClient& m_api;
    std::function<QCoro::Task<>(QString)> m_onPaired;
    std::function<void(QString)> m_onServerChanged;
    ServerConfig& m_serverConfig;
    bool m_busy = false;
    bool m_completing = false;
    bool m_obscured = true;

    QLabel* m_title;
    QLabel* m_hint;
    QLabel* m_codeLabel;
    QLineEdit* m_code;
    QLabel* m_passwordLabel;
    QLineEdit* m_password;
    QAction* m_eye;
    BusyButton* m_next;
    QToolButton* m_server;
};

} // namespace kestrolan
