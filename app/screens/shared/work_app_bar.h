#pragma once

#include "api/models.h"
#include "screens/shared/operator_chip.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace kestrolan {

class ElidedLabel;
class ServerConfig;

// The dark strip under the narrow top bar that names the device.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int preferredHeight = 44;

    explicit CaptionBar(const QString& title, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    QString m_title;
};

// The top bar of the location and forklift screens. Below a window width of 600 the operator
// chip takes the title slot and a caption bar under the bar names the device; from 600 on the
// name is the title and the chip stands before the actions. It follows the window's resizes.
class WorkAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideFrom = 600;
    enum class Form { narrow, wide };

    WorkAppBar(QList<QWidget*> actions, SignOutAction onSignOut,
        const std::optional<Operator>& operator_, const QString& title, QWidget* parent = nullptr);
    Form form() const { return m_form; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();
    void arrange();

    QList<QWidget*> m_actions;
    OperatorChip* m_chip = nullptr;
    ElidedLabel* m_title;
    CaptionBar* m_caption;
    QHBoxLayout* m_row;
    QPointer<QWidget> m_window;
    std::optional<Form> m_arranged;
    Form m_form = Form::wide;
};

// The work screens' top bar with the About button and the settings gear, put at the top of
// `screen`'s column in place of `old`: a newer device record or operator rebuilds it.
WorkAppBar* replaceWorkAppBar(QWidget* screen, QWidget* old, const DeviceMe& me,
    const ServerConfig& serverConfig, std::function<void()> onSettings, SignOutAction onSignOut);

// The name a device's screens carry: its location's, else its forklift's, else its own.
QString deviceTitle(const DeviceMe& me);

// Builds the work screens' top bar into `context`: `actions` go to its right-hand end,
// `operator_` gets a chip that runs `onSignOut`, `title` is the device's display name.
WorkAppBar* workAppBar(QWidget* context, QList<QWidget*> actions, SignOutAction onSignOut,
    const std::optional<Operator>& operator_, const QString& title);

} // namespace kestrolan
