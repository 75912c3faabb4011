#pragma once

#include "api/models.h"
#include "ui/overlay_dialog.h"

#include <QColor>

#include <optional>

namespace kestrolan {

// "Call a forklift?" with the call type's card. Call is the focused default, so Enter (or a
// button box wired to Enter) confirms; anything else closes with no.
class CallConfirmDialog : public OverlayDialog {
    Q_OBJECT
public:
    CallConfirmDialog(const CallType& type, QColor color, std::optional<QString> pictogram,
        std::optional<QString> destination, QWidget* parent);
};

// One tile per destination of a transport type; a tile closes the dialog with its target.
class TargetDialog : public OverlayDialog {
    Q_OBJECT
public:
    TargetDialog(const CallType& type, QColor color, QWidget* parent);

    const std::optional<QString>& chosen() const { return m_chosen; }

private:
    std::optional<QString> m_chosen;
};

// A question before something is taken away for good: Cancel, and a confirming button drawn in
// the error colours that Enter never presses. The buttons are `<prefix>Cancel` and
// `<prefix>Confirm`.
class RemovalDialog : public OverlayDialog {
    Q_OBJECT
public:
    RemovalDialog(const QString& name, const QString& prefix, const QString& title,
        const QString& text, const QString& confirmText, QWidget* parent);
};

// Asks before a waiting load is taken off the list without being sent back.
class DismissDialog : public RemovalDialog {
    Q_OBJECT
public:
    explicit DismissDialog(QWidget* parent);
};

// Asks before a call that waits for the network is withdrawn and never sent.
class WithdrawCallDialog : public RemovalDialog {
    Q_OBJECT
public:
    explicit WithdrawCallDialog(QWidget* parent);
};

} // namespace kestrolan
