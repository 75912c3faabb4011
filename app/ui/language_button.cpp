/*
 * A tool button that pops up a menu of language choices: one entry that follows the system, a
 * separator, then one entry per offered language. Each entry carries its language code as data, or
 * no data for the system entry. Choosing an entry calls AppLocale::set, and showChoice then
 * re-reads the current choice to set the check marks. showChoice also runs on AppLocale::changed.
 * A language change re-texts the button and the system entry, and a palette change redraws the
 * globe in the new text colour.
 */
#include "ui/language_button.h"

#include "errors/errors.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "platform/log.h"
#include "ui/style_paint.h"

#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace kestrolan {

namespace {

using material::touchTarget;
constexpr int globeSize = 24;

// A plain outline globe, drawn rather than loaded so that the button needs no asset.
QIcon globeIcon(const QColor& color)
{
    // Drawn at 96 pixels and scaled down to the 24-pixel icon, so the 7-pixel pen ends up about
    // 1.75 pixels wide.
    constexpr int side = 96;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 7));
    const QRectF globe(8, 8, side - 16, side - 16);
    painter.drawEllipse(globe);
    // The same ellipse narrowed by a quarter of the width on each side, which forms the meridian.
    painter.drawEllipse(globe.adjusted(globe.width() / 4, 0, -globe.width() / 4, 0));
    painter.drawLine(
        QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    return QIcon(pixmap);
}

} // namespace

LanguageButton::LanguageButton(AppLocale& locale, QWidget* parent)
    : QToolButton(parent)
    , m_locale(locale)
    , m_menu(new QMenu(this))
    , m_choices(new QActionGroup(this))
{
    setObjectName(QStringLiteral("languageButton"));
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setMinimumSize(touchTarget, touchTarget);
    setIconSize(QSize(globeSize, globeSize));
    setIcon(globeIcon(palette().color(QPalette::ButtonText)));

    m_menu->setObjectName(QStringLiteral("languageMenu"));
    m_menu->setStyleSheet(
        QStringLiteral("QMenu::item { min-height: %1px; padding: 0 24px; }").arg(touchTarget));
    // The system entry gets no text and no code here. Its text comes from retranslate, so m_system
    // must exist before retranslate runs at the end of the constructor.
    m_system = addChoice(QString(), QStringLiteral("languageSystem"), std::nullopt);
    m_menu->addSeparator();
    for (const AppLocale::Language& language : AppLocale::offered())
        addChoice(language.name, QStringLiteral("language_") + language.code, language.code);
    setMenu(m_menu);

    connect(&m_locale, &AppLocale::changed, this, &LanguageButton::showChoice);
    showChoice();
    retranslate();
}

void LanguageButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else if (event->type() == QEvent::PaletteChange)
        setIcon(globeIcon(palette().color(QPalette::ButtonText)));
    QToolButton::changeEvent(event);
}

QAction* LanguageButton::addChoice(
    const QString& text, const QString& objectName, std::optional<QString> code)
{
    QAction* action = m_menu->addAction(text);
    action->setObjectName(objectName);
    action->setCheckable(true);
    m_choices->addAction(action);
    // The code is captured by value, so every action keeps its own choice after addChoice returns.
    connect(action, &QAction::triggered, this, [this, code] {
        try {
            m_locale.set(code);
        } catch (const Error& failure) {
            // The interface has switched already; only keeping the choice across a restart
            // failed, and the user can simply choose again then.
            qCWarning(lcUi) << "The language choice could not be kept:" << failure.text();
        }
        // Runs even when set throws, so the check marks follow what the locale reports and not
        // merely the click.
        showChoice();
    });
    // A null code becomes an invalid QVariant, which showChoice takes to mean "follow the system".
    action->setData(code ? QVariant(*code) : QVariant());
    return action;
}

void LanguageButton::retranslate()
{
    const AppLocalizations& l10n = texts();
    setToolTip(l10n.language());
    setAccessibleName(l10n.language());
    m_system->setText(l10n.languageSystem());
}

void LanguageButton::showChoice()
{
    const std::optional<QString> current = m_locale.current();
    for (QAction* action : m_choices->actions()) {
        const QVariant code = action->data();
        // With current "de", only the entry whose data is "de" is checked. With no current choice,
        // only the system entry is checked.
        action->setChecked(code.isValid() ? current == code.toString() : !current);
    }
}

} // namespace kestrolan
