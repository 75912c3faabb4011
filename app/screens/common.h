#pragma once

#include "api/models.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QHBoxLayout;
class QToolButton;

namespace kestrolan {

// The user's message for any failure, in the language in effect. Only the server's error
// code decides the text; its own message is never shown.
QString errorText(const std::exception_ptr& error);

// Shows errorText(error) as the red notice at the bottom of `context`'s window.
void showError(QWidget* context, const std::exception_ptr& error);

// The Material pictogram that a call type's icon name stands for, or none for an absent or
// unknown name (the lookup is exact; there is no fallback pictogram).
std::optional<QString> callTypeIcon(const std::optional<QString>& name);

// The opaque colour of a colour text from the server: one "#" removed, the rest read as a
// hexadecimal number whose low 24 bits are red, green and blue. Unreadable text gives 0x2563EB.
QColor parseHex(const QString& text);

// Signs the operator out; the chip runs it without asking and shows no failure of it.
using SignOutAction = std::function<QCoro::Task<>()>;

// A one-line label that cuts its text with an ellipsis instead of growing the layout.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The signed-in operator's name with a sign-out control, for the work screens' top bar.
class OperatorChip : public QWidget {
    Q_OBJECT
public:
    OperatorChip(const Operator& operator_, SignOutAction onSignOut, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> signOut();
    void retranslate();

    SignOutAction m_onSignOut;
    QToolButton* m_signOut;
};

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

// Builds the work screens' top bar into `context`: `actions` go to its right-hand end,
// `operator_` gets a chip that runs `onSignOut`, `title` is the device's display name.
WorkAppBar* workAppBar(QWidget* context, QList<QWidget*> actions, SignOutAction onSignOut,
    const std::optional<Operator>& operator_, const QString& title);

} // namespace kestrolan
