#pragma once

#include "api/models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QToolButton;

namespace kestrolan {

// Signs the operator out; the chip runs it without asking and shows no failure of it.
using SignOutAction = std::function<QCoro::Task<>()>;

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

} // namespace kestrolan
