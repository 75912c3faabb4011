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

// Asks before a waiting load is taken off the list without being sent back.
class DismissDialog : public OverlayDialog {
    Q_OBJECT
public:
    explicit DismissDialog(QWidget* parent);
};

} // namespace kestrolan
