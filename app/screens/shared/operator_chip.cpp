/*
 * A top-bar chip with the signed-in operator's name and a sign-out button. The outline and person
 * pictogram are painted, while the name and button are laid out beside them. A click runs the
 * sign-out action as a coroutine that disables the button until the action ends and only logs a
 * failure.
 */
#include "screens/shared/operator_chip.h"

#include "l10n/app_localizations.h"
#include "platform/log.h"
#include "ui/elided_label.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/style.h"
#include "ui/style_paint.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace kestrolan {

namespace {

constexpr int chipHeight = 32;
constexpr int chipIcon = 18;
constexpr int chipGap = 4;

} // namespace

OperatorChip::OperatorChip(const Operator& operator_, SignOutAction onSignOut, QWidget* parent)
    : QWidget(parent)
    , m_onSignOut(std::move(onSignOut))
    , m_signOut(new QToolButton(this))
{
    setObjectName(QStringLiteral("operatorChip"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* name = new ElidedLabel(operator_.name, this);
    name->setObjectName(QStringLiteral("operatorName"));
    name->setFont(typeFont(this, 14, QFont::Medium));
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_signOut->setObjectName(QStringLiteral("signOutButton"));
    m_signOut->setAutoRaise(true);
    // The button's box is scaled to the touch target, while its pictogram stays 18 px.
    const int target = scaledSize(material::touchTarget);
    m_signOut->setFixedSize(target, target);
    m_signOut->setIconSize(QSize(chipIcon, chipIcon));
    m_signOut->setIcon(materialIcon(QStringLiteral("logout"), QPalette::WindowText));
    connect(m_signOut, &QToolButton::clicked, this, [this] { signOut(); });

    auto* layout = new QHBoxLayout(this);
    // Room for the person pictogram that paintEvent draws, and the gap to what follows.
    layout->setContentsMargins(8 + chipIcon + 8, 0, chipGap, 0);
    layout->setSpacing(0);
    layout->addWidget(name, 1);
    layout->addWidget(m_signOut);
    retranslate();
}

void OperatorChip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void OperatorChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is 32 high, centred vertically, and ends chipGap before the right edge. The
    // half-pixel offsets put the 1-pixel pen on whole pixels; at a height of 48 the top sits at
    // 8.5.
    const QRectF outline(
        0.5, (height() - chipHeight) / 2.0 + 0.5, width() - chipGap - 1.0, chipHeight - 1.0);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline, 8, 8);
    paintMaterialIcon(painter, QStringLiteral("person"),
        QRectF(8, (height() - chipIcon) / 2.0, chipIcon, chipIcon),
        palette().color(QPalette::WindowText));
}

QCoro::Task<> OperatorChip::signOut()
{
    if (!m_onSignOut)
        co_return;
    // Tells whether the chip was deleted during the await, after which m_signOut must not be
    // touched.
    QPointer self(this);
    // A local copy keeps the action alive through the await even if the chip and its member are
    // gone.
    const SignOutAction action = m_onSignOut;
    // Disabled while running, so a second tap cannot start a second sign-out.
    m_signOut->setEnabled(false);
    try {
        co_await action();
    } catch (...) {
        // The device record is re-read either way, and that decides what the screen shows.
        qCWarning(lcUi) << "Signing the operator out failed:"
                        << describeFailure(std::current_exception());
    }
    if (!self)
        co_return;
    m_signOut->setEnabled(true);
}

void OperatorChip::retranslate()
{
    m_signOut->setToolTip(texts().signOut());
    m_signOut->setAccessibleName(texts().signOut());
}

} // namespace kestrolan
