#pragma once

#include "api/models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kestrolan {

class ApiClient;
class AppLocale;
class BusyButton;
class CardReader;
class ServerConfig;

// What a forklift shows while the facility wants a signed-in driver and none is: the driver
// signs in with an operator card, whose number a card reader types into the focused field, or
// with an employee number and an optional PIN. A sign-in that the server accepts hands over to
// `onSignedIn`, which re-reads the device record.
class OperatorLoginScreen : public QWidget {
    Q_OBJECT
public:
    // Without `locale` the top bar has no language button.
    OperatorLoginScreen(DeviceMe me, ApiClient& api, std::function<QCoro::Task<>()> onSignedIn,
        std::function<void()> onSettings, const ServerConfig& serverConfig, AppLocale* locale,
        CardReader& cardReader, QWidget* parent = nullptr);

    bool busy() const { return m_busy; }
    bool cardMode() const { return m_cardMode; }
    bool cardReadingAvailable() const { return m_cardReadingAvailable; }

    QCoro::Task<> _submit();
    QCoro::Task<> _scanCard();
    // A card number from a reader that does not type: signs in with it as the number typed
    // and Enter would. Ignored in employee-number mode, while a sign-in runs, and while the
    // screen is covered (a page or a dialog over it keeps a typing reader's keys away too).
    void takeCard(const QString& number);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The parts of the screen, top to bottom: the bar, the pictogram and title, the two ways in
    // (a card, or an employee number and PIN), the actions; then the column that holds them,
    // centred in its page.
    QHBoxLayout* buildBar(const DeviceMe& me, const ServerConfig& serverConfig, AppLocale* locale);
    void setUpHeading();
    void setUpCardEntry();
    void setUpEmployeeEntry();
    void setUpActions();
    QWidget* buildColumn();
    QWidget* buildPage(QWidget* column);
    void connectActions(std::function<void()> onSettings);
    QCoro::Task<> askCardReading();
    void setBusy(bool busy);
    void setCardMode(bool cardMode);
    void redraw();
    void updatePictogram();
    void retranslate();

    ApiClient& m_api;
    std::function<QCoro::Task<>()> m_onSignedIn;
    CardReader& m_cardReader;
    bool m_cardMode = true;
    bool m_busy = false;
    bool m_cardReadingAvailable = false;
    bool m_askedCardReading = false;

    QToolButton* m_settings;
    QLabel* m_pictogram;
    QLabel* m_title;
    QLabel* m_hint;
    QLabel* m_cardNoLabel;
    QLineEdit* m_cardNo;
    QWidget* m_cardGroup;
    QWidget* m_scanGroup;
    QPushButton* m_scan;
    QWidget* m_employeeGroup;
    QLabel* m_employeeNoLabel;
    QLineEdit* m_employeeNo;
    QLabel* m_pinLabel;
    QLineEdit* m_pin;
    BusyButton* m_signIn;
    QPushButton* m_switchMode;
};

} // namespace kestrolan
