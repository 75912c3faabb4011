/*
 * Builds the page where a device gets its role (location, forklift or board), the place or
 * forklift it serves, its name and, when one is given, its text size. The role segments set
 * `m_kind`. `rebuild` then shows or hides the search field and refreshes the texts, and
 * `rebuildList` turns the kind's choices into checkable cards that are filtered by the search
 * text. The main button awaits `m_onSave` with the assignment and trimmed name. Meanwhile `m_busy`
 * disables the main button, Disconnect and Back, and a guarded pointer keeps the screen from being
 * touched if it is destroyed during the wait. When `_editing()` holds, the heading and Disconnect
 * are shown and the bar and button read as settings.
 */
#include "screens/pairing/setup_screen.h"

#include "l10n/app_localizations.h"
#include "screens/pairing/choice_card.h"
#include "screens/pairing/choice_scroll.h"
#include "screens/shared/busy_button.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/notice.h"
#include "ui/scheme_role.h"
#include "ui/scroll_column.h"
#include "ui/segmented_button.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

// The widest the fields grow; the column adds a gutter on each side for the list's scroll bar.
constexpr int columnWidth = 720;
// Longest device name the name field accepts, in characters.
constexpr int nameLimit = 80;
// From this many choices on, a search field helps to find one.
constexpr std::size_t searchFrom = 9;
constexpr int boardIconSize = 120;
constexpr int cardSpacing = 8;
constexpr int scrollBarGap = 4;

// What the setup offers for each kind of device, in the order of the segments.
struct SetupKind {
    DeviceKind kind;
    const char* segmentName;
    const char* icon;
    QString (AppLocalizations::*label)() const;
    QString (AppLocalizations::*hint)() const;
    // What the device is assigned to; none for a board, which shows the whole facility.
    const std::vector<SetupChoice> SetupOptions::*choices;
};

const SetupKind setupKinds[] {
    { DeviceKind::location, "roleLocation", "place", &AppLocalizations::roleLocation,
        &AppLocalizations::roleLocationHint, &SetupOptions::locations },
    { DeviceKind::forklift, "roleForklift", "forklift", &AppLocalizations::roleForklift,
        &AppLocalizations::roleForkliftHint, &SetupOptions::forklifts },
    { DeviceKind::board, "roleBoard", "tv", &AppLocalizations::roleBoard,
        &AppLocalizations::roleBoardHint, nullptr },
};

// The text sizes as the settings offer them, in the order of the segments.
const std::pair<TextSize, QString (AppLocalizations::*)() const> textSizeChoices[] {
    { TextSize::standard, &AppLocalizations::textSizeStandard },
    { TextSize::large, &AppLocalizations::textSizeLarge },
    { TextSize::largest, &AppLocalizations::textSizeLargest },
};

// A kind missing from `setupKinds` falls back to the first entry, the location role.
const SetupKind& setupKind(DeviceKind kind)
{
    for (const SetupKind& entry : setupKinds)
        if (entry.kind == kind)
            return entry;
    return setupKinds[0];
}

// A station's card shows a box, any other place a pin, a forklift the truck.
QString choiceIcon(DeviceKind kind, const SetupChoice& choice)
{
    if (kind == DeviceKind::location && choice.isStation)
        return QStringLiteral("inventory_2");
    return QString::fromLatin1(setupKind(kind).icon);
}

// An existing assignment keeps its kind. Otherwise location is chosen when there are locations, or
// when there are no forklifts either; only a setup with forklifts and no locations starts on the
// forklift role.
DeviceKind initialKind(const SetupOptions& options)
{
    if (options.current)
        return options.current->kind;
    if (!options.locations.empty() || options.forklifts.empty())
        return DeviceKind::location;
    return DeviceKind::forklift;
}

} // namespace

// The selection starts at the current assignment's id, so an edited device shows its card checked.
SetupScreen::SetupScreen(SetupOptions options, QString name, SaveAction onSave,
    std::function<void()> onDisconnect, std::optional<TextSize> textSize, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_onSave(std::move(onSave))
    , m_onDisconnect(std::move(onDisconnect))
    , m_textSize(textSize)
    , m_kind(initialKind(m_options))
    , m_selected(m_options.current ? std::optional<QString>(m_options.current->id) : std::nullopt)
    , m_back(new QToolButton(this))
    , m_barTitle(new QLabel(this))
    , m_project(new QLabel(this))
    , m_title(new QLabel(this))
    , m_roles(new SegmentedButton(this))
    , m_roleHint(new QLabel(this))
    , m_search(new QLineEdit(this))
    , m_choiceArea(new QStackedWidget(this))
    , m_boardIcon(new QLabel(m_choiceArea))
    , m_noChoices(new QLabel(m_choiceArea))
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
    , m_nameLabel(new QLabel(this))
    , m_name(new QLineEdit(this))
    , m_textSizeBox(new QWidget(this))
    , m_textSizeLabel(new QLabel(m_textSizeBox))
    , m_textSizes(new SegmentedButton(m_textSizeBox))
    , m_disconnect(new QPushButton(this))
    , m_main(new BusyButton(this))
{
    setObjectName(QStringLiteral("setupScreen"));
    setAutoFillBackground(true);
    m_back->setObjectName(QStringLiteral("setupBack"));
    m_search->setObjectName(QStringLiteral("setupSearch"));
    m_list->setObjectName(QStringLiteral("setupChoices"));
    m_noChoices->setObjectName(QStringLiteral("setupNoChoices"));
    m_boardIcon->setObjectName(QStringLiteral("setupBoardIcon"));
    m_roleHint->setObjectName(QStringLiteral("setupRoleHint"));
    m_name->setObjectName(QStringLiteral("deviceNameField"));
    m_disconnect->setObjectName(QStringLiteral("setupDisconnect"));
    m_main->setObjectName(QStringLiteral("setupSave"));

    const QColor ink = palette().color(QPalette::WindowText);
    QHBoxLayout* bar = buildBar(ink);
    setUpHeading();
    setUpRoles();
    setUpTextSizes();
    const int gutter = setUpChoiceArea(ink);
    m_name->setText(name);
    m_name->setMaxLength(nameLimit);
    // Built in this order because `buildColumn` needs the gutter from the choice area and the
    // button row.
    QWidget* column = buildColumn(gutter, buildButtons());

    // A window too low for the page at a large text size scrolls it, rather than pushing its
    // buttons off the screen.
    auto* body = new QWidget;
    // Stretches of 1, 100 and 1 give the column almost all of the width up to its maximum, and
    // centre it beyond that.
    auto* centring = new QHBoxLayout(body);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch(1);
    centring->addWidget(column, 100);
    centring->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("setupScroll"));
    makeScrollColumn(*scroll, body);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);

    connectActions();
    retranslate();
    // `rebuild` runs last, when every widget exists, to show the first kind's choices and set the
    // button states.
    rebuild();
}

QHBoxLayout* SetupScreen::buildBar(const QColor& ink)
{
    auto* bar = new QHBoxLayout;
    m_back->setIcon(materialIcon(QStringLiteral("arrow_back"), ink));
    // When the icon cannot be drawn, the tool button falls back to a plain left arrow.
    m_back->setArrowType(m_back->icon().isNull() ? Qt::LeftArrow : Qt::NoArrow);
    m_back->setAutoRaise(true);
    m_back->setIconSize({ 24, 24 });
    m_back->setMinimumSize(48, 48);
    QFont barFont = m_barTitle->font();
    barFont = scaledFont(barFont, 1.3);
    m_barTitle->setFont(barFont);
    bar->addWidget(m_back);
    bar->addWidget(m_barTitle, 1);
    // Kept so that `placeTextSize` can move the text size box into the bar.
    m_bar = bar;
    return bar;
}

void SetupScreen::setUpHeading()
{
    followScheme(m_project, QPalette::WindowText, &ColorScheme::primary);
    // Plain text, so that markup in a project name is shown as typed.
    m_project->setTextFormat(Qt::PlainText);
    m_project->setText(m_options.projectName);
    QFont titleFont = m_title->font();
    titleFont = scaledFont(titleFont, 1.6);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);
    m_title->setVisible(_editing());
}

void SetupScreen::setUpRoles()
{
    m_roles->setObjectName(QStringLiteral("setupRoles"));
    for (const SetupKind& entry : setupKinds)
        m_roles->addSegment(int(entry.kind), QString::fromLatin1(entry.icon))
            ->setObjectName(QString::fromLatin1(entry.segmentName));
    m_roles->setChecked(int(m_kind));
    m_roleHint->setWordWrap(true);
}

void SetupScreen::setUpTextSizes()
{
    m_textSizes->setObjectName(QStringLiteral("setupTextSizes"));
    for (const auto& [size, label] : textSizeChoices)
        m_textSizes->addSegment(int(size), QString())
            ->setObjectName(QStringLiteral("textSize_") + textSizeName(size));
    // Without a text size the segments default to standard and the whole box stays hidden.
    m_textSizes->setChecked(int(m_textSize.value_or(TextSize::standard)));
    auto* row = new QHBoxLayout(m_textSizeBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_textSizeLabel);
    row->addWidget(m_textSizes, 1);
    m_textSizeBox->setVisible(m_textSize.has_value());
}

int SetupScreen::setUpChoiceArea(const QColor& ink)
{
    m_search->addAction(materialIcon(QStringLiteral("search"), ink), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);

    auto* scroll = new ChoiceScroll(ChoiceCard::cardHeight, cardSpacing, m_choiceArea);
    // Room beside the column for the list's scroll bar, so that the cards are as wide as the
    // fields: the choice area reaches into it, and its other pages stay centred under the fields.
    const int gutter
        = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll->verticalScrollBar())
        + scrollBarGap;
    // The right margin shifts the centred icon and message back under the fields, because the
    // choice area also covers the right gutter.
    m_boardIcon->setContentsMargins(0, 0, gutter, 0);
    m_boardIcon->setAlignment(Qt::AlignCenter);
    m_boardIcon->setPixmap(
        materialIcon(QStringLiteral("tv"), ink).pixmap(boardIconSize, boardIconSize));
    m_noChoices->setContentsMargins(0, 0, gutter, 0);
    m_noChoices->setAlignment(Qt::AlignCenter);
    m_noChoices->setWordWrap(true);
    m_listLayout->setContentsMargins(0, 0, scrollBarGap, 0);
    m_listLayout->setSpacing(cardSpacing);
    scroll->setObjectName(QStringLiteral("setupChoicesScroll"));
    scroll->setWidget(m_list);
    // The pages are board icon, no-choices message and list, in that order; `rebuildList` finds
    // the list as the last page.
    m_choiceArea->addWidget(m_boardIcon);
    m_choiceArea->addWidget(m_noChoices);
    m_choiceArea->addWidget(scroll);
    // The list takes the height the rest leaves, down to one card: its own wish of four cards
    // would push the page out of a low window at the largest text size.
    m_choiceArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_choiceArea->setMinimumHeight(ChoiceCard::cardHeight);
    return gutter;
}

QHBoxLayout* SetupScreen::buildButtons()
{
    m_disconnect->setProperty("variant", QStringLiteral("outlined"));
    m_disconnect->setProperty("tone", QStringLiteral("error"));
    m_disconnect->setIcon(materialIcon(QStringLiteral("link_off"), &ColorScheme::error));
    m_disconnect->setVisible(_editing());
    m_main->setDefault(true);
    m_main->setMinimumHeight(48);
    m_disconnect->setMinimumHeight(48);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_disconnect);
    buttons->addWidget(m_main, 1);
    return buttons;
}

QWidget* SetupScreen::buildColumn(int gutter, QHBoxLayout* buttons)
{
    auto* column = new QWidget(this);
    // Two gutters are added to the width so that the fields themselves stay at `columnWidth`.
    column->setMaximumWidth(columnWidth + 2 * gutter);
    auto* content = new QGridLayout(column);
    content->setHorizontalSpacing(0);
    content->setVerticalSpacing(12);
    content->setColumnMinimumWidth(0, gutter);
    content->setColumnMinimumWidth(2, gutter);
    content->setColumnStretch(1, 1);
    int row = 0;
    for (QWidget* line :
        std::initializer_list<QWidget*> { m_project, m_title, m_roles, m_roleHint, m_search })
        content->addWidget(line, row++, 1);
    // Only the choice area spans into the right gutter, where its scroll bar sits, and its row
    // takes all spare height.
    content->addWidget(m_choiceArea, row, 1, 1, 2);
    content->setRowStretch(row++, 1);
    content->addWidget(m_nameLabel, row++, 1);
    content->addWidget(m_name, row++, 1);
    m_content = content;
    // The row is remembered so that `placeTextSize` can put the box back in the same place.
    m_textSizeRow = row++;
    content->addWidget(m_textSizeBox, m_textSizeRow, 1);
    content->addLayout(buttons, row, 1);
    return column;
}

void SetupScreen::connectActions()
{
    connect(m_back, &QToolButton::clicked, this, &SetupScreen::backRequested);
    connect(
        m_roles, &SegmentedButton::idClicked, this, [this](int id) { chooseKind(DeviceKind(id)); });
    // A text size click only updates `m_textSize`; nothing else reacts to it here.
    connect(m_textSizes, &SegmentedButton::idClicked, this,
        [this](int id) { m_textSize = TextSize(id); });
    connect(m_search, &QLineEdit::textChanged, this, &SetupScreen::rebuildList);
    connect(m_name, &QLineEdit::textChanged, this, &SetupScreen::updateButtons);
    connect(m_main, &QPushButton::clicked, this, [this]() { _save(); });
    // Disconnect does nothing without a callback or while a save runs.
    connect(m_disconnect, &QPushButton::clicked, this, [this]() {
        if (m_onDisconnect && !m_busy)
            m_onDisconnect();
    });
}

// A board has no choice list, so a static empty vector stands in and the returned reference stays
// valid.
const std::vector<SetupChoice>& SetupScreen::_choices() const
{
    static const std::vector<SetupChoice> none;
    const auto choices = setupKind(m_kind).choices;
    return choices ? m_options.*choices : none;
}

// Switching kind keeps `m_selected`; it only counts while that id is among the current kind's
// choices, so switching back restores the selection.
bool SetupScreen::selectionValid() const
{
    const auto& choices = _choices();
    return m_selected
        && std::any_of(choices.begin(), choices.end(),
            [this](const SetupChoice& choice) { return choice.id == *m_selected; });
}

void SetupScreen::chooseKind(DeviceKind kind)
{
    m_kind = kind;
    m_search->clear();
    rebuild();
}

void SetupScreen::rebuild()
{
    m_roles->setChecked(int(m_kind));
    m_search->setVisible(_choices().size() >= searchFrom);
    retranslate();
    rebuildList();
}

void SetupScreen::rebuildList()
{
    // Old cards are hidden and renamed at once because `deleteLater` keeps them as children until
    // the event loop runs; otherwise the click handler's `findChildren` would still match their
    // names.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* card = item->widget()) {
            card->hide();
            card->setObjectName(QString());
            card->deleteLater();
        }
        delete item;
    }
    if (_board()) {
        m_choiceArea->setCurrentWidget(m_boardIcon);
    } else if (_choices().empty()) {
        m_choiceArea->setCurrentIndex(m_choiceArea->indexOf(m_noChoices));
    } else {
        // The list page is shown even when the search text matches no card.
        m_choiceArea->setCurrentIndex(m_choiceArea->count() - 1);
        const QString query = m_search->text().trimmed().toLower();
        const QColor ink = palette().color(QPalette::Text);
        for (const SetupChoice& choice : _choices()) {
            // Matching ignores case and surrounding spaces in the query and looks for it anywhere
            // in the name.
            if (!query.isEmpty() && !choice.name.toLower().contains(query))
                continue;
            const QString tag = m_kind == DeviceKind::location && choice.isStation
                ? texts().stationTag()
                : QString();
            auto* card = new ChoiceCard(
                materialIcon(choiceIcon(m_kind, choice), ink), choice.name, tag, m_list);
            card->setObjectName(QStringLiteral("choice_") + choice.id);
            card->setChecked(m_selected == choice.id);
            const QString id = choice.id;
            connect(card, &ChoiceCard::clicked, this, [this, id]() {
                m_selected = id;
                // Cards are matched by object name, so exactly the clicked one ends up checked.
                for (ChoiceCard* other : m_list->findChildren<ChoiceCard*>())
                    other->setChecked(other->objectName() == QStringLiteral("choice_") + id);
                updateButtons();
            });
            m_listLayout->addWidget(card);
        }
        // The stretch keeps the cards at the top when they do not fill the area.
        m_listLayout->addStretch();
    }
    updateButtons();
}

void SetupScreen::updateButtons()
{
    // Save is allowed for a board at once; other kinds need a selection that exists in the current
    // list.
    m_main->setEnabled(!m_busy && (_board() || selectionValid()));
    m_disconnect->setEnabled(!m_busy);
    // Leaving while Start or Save runs would lose the answer that is on its way.
    m_back->setEnabled(!m_busy);
}

void SetupScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_main->setBusy(busy);
    updateButtons();
}

// Checked again here because Return or a stale button state could reach it. A board is saved with
// an empty id.
QCoro::Task<> SetupScreen::_save()
{
    if (!_board() && !selectionValid())
        co_return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty() || m_busy)
        co_return;
    const Assignment assignment { m_kind, _board() ? QString() : *m_selected };
    setBusy(true);
    QPointer self(this);
    std::exception_ptr failure;
    try {
        co_await m_onSave(assignment, name);
    } catch (...) {
        failure = std::current_exception();
    }
    // If the screen was destroyed while the save ran, nothing of it may be touched.
    if (!self)
        co_return;
    if (failure)
        showError(this, failure);
    setBusy(false);
}

void SetupScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTextSize();
}

// The box only moves when landscape and portrait swap, compared with the last placement, so
// repeated resizes in one orientation leave the layouts alone.
void SetupScreen::placeTextSize()
{
    // The text size is the whole device's: in the bar where the page is short, so that the
    // choices keep their height even at the largest size; under the name where it is tall and
    // the bar too narrow for it.
    const bool inBar = width() > height();
    if (inBar == m_textSizeInBar)
        return;
    m_textSizeInBar = inBar;
    if (inBar) {
        m_content->removeWidget(m_textSizeBox);
        m_bar->addWidget(m_textSizeBox);
    } else {
        m_bar->removeWidget(m_textSizeBox);
        m_content->addWidget(m_textSizeBox, m_textSizeRow, 1);
    }
}

void SetupScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The cards are rebuilt too, because their station tags come from the translations.
        rebuildList();
    }
    QWidget::changeEvent(event);
}

void SetupScreen::retranslate()
{
    const AppLocalizations& t = texts();
    m_barTitle->setText(_editing() ? t.settings() : t.setupTitle());
    m_title->setText(t.setupTitle());
    for (const SetupKind& entry : setupKinds)
        m_roles->segment(int(entry.kind))->setText((t.*entry.label)());
    // Only the current kind's hint is shown, so `rebuild` calls this again after each change of
    // kind.
    m_roleHint->setText((t.*setupKind(m_kind).hint)());
    m_search->setPlaceholderText(t.search());
    m_noChoices->setText(t.noChoices());
    m_nameLabel->setText(t.deviceName());
    m_textSizeLabel->setText(t.textSize());
    for (const auto& [size, label] : textSizeChoices)
        m_textSizes->segment(int(size))->setText((t.*label)());
    m_disconnect->setText(t.disconnect());
    m_main->setText(_editing() ? t.save() : t.startUsing());
}

} // namespace kestrolan
