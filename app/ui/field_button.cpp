#include "ui/field_button.h"

#include "ui/style_paint.h"

#include <QEvent>
#include <QLineEdit>

namespace kestrolan {

namespace {

// From the field's edge to the button, as Material places a trailing icon.
constexpr int inset = 4;

} // namespace

FieldButton::FieldButton(QAction* action, QLineEdit* field)
    : QToolButton(field)
    , m_field(field)
{
    setDefaultAction(action);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setIconSize({ 24, 24 });
    setFixedSize(material::touchTarget, material::touchTarget);
    // The text stops before the button; the style already keeps a field padding on each side.
    QMargins margins = field->textMargins();
    margins.setRight(inset + material::touchTarget - material::fieldPadding);
    field->setTextMargins(margins);
    field->installEventFilter(this);
    place();
}

bool FieldButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::Resize)
        place();
    return QToolButton::eventFilter(watched, event);
}

void FieldButton::place()
{
    move(m_field->width() - inset - width(), (m_field->height() - height()) / 2);
}

} // namespace kestrolan
