/*
 * Builds a screen whose large title is its name, over a details label; setDetails only swaps that
 * label's text, so the layout built once in the constructor stays as it is.
 */
#include "screens/shared/placeholder_screen.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrolan {

PlaceholderScreen::PlaceholderScreen(const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_details(new QLabel(this))
{
    setObjectName(name);
    auto* title = new QLabel(name, this);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setStyleSheet(QStringLiteral("font-size:28px; font-weight:600;"));
    m_details->setObjectName(QStringLiteral("placeholderDetails"));
    // Plain text, so details are shown as written and never read as markup; the stretch added last
    // keeps both labels at the top.
    m_details->setTextFormat(Qt::PlainText);
    m_details->setWordWrap(true);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->setStyleSheet(QStringLiteral("font-size:16px;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addWidget(title);
    layout->addWidget(m_details);
    layout->addStretch();
}

void PlaceholderScreen::setDetails(const QString& details)
{
    m_details->setText(details);
}

} // namespace kestrolan
