/*
 * Assembles the wall board from the top bar, an offline strip and a stack that shows either a
 * waiting page or the figures above the plan, legend and list. A snapshot change from the
 * controller and the periodic clock tick both end in redraw, which pushes the snapshot, the time
 * and the preferences into every part. A new call plays a sound and starts an 8 s banner, and late
 * calls play a reminder. Size changes go through applyScale. Button presses change the
 * preferences, redraw, then store them.
 */
#include "screens/board/board_screen.h"

#include "l10n/app_localizations.h"
#include "l10n/error_text.h"
#include "platform/sound_player.h"
#include "screens/board/board_body.h"
#include "screens/board/board_call_list.h"
#include "screens/board/board_figures.h"
#include "screens/board/board_icon.h"
#include "screens/board/board_lateness.h"
#include "screens/board/board_legend.h"
#include "screens/board/board_look.h"
#include "screens/board/board_scale.h"
#include "screens/board/board_texts.h"
#include "screens/board/board_top_bar.h"
#include "screens/board/plan_view.h"
#include "ui/busy_indicator.h"
#include "ui/text_size.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

using namespace std::chrono_literals;

// How often the board reads the clock, to refresh the shown time and the calls' ages and lateness.
constexpr auto clockPeriod = 15s;
// How long a newly raised call stays in the top bar's banner.
constexpr auto highlightTime = 8s;
const QString newCallSound = QStringLiteral("sounds/new_call.wav");
const QString lateSound = QStringLiteral("sounds/late.wav");

} // namespace

// The initialisers depend on the members' declaration order. m_offlineText, m_offlineRow, m_busy,
// m_error and m_contentColumn take containers declared before them, and m_body takes the plan,
// legend and list. Reordering the members would hand them pointers that have not been made yet.
BoardScreen::BoardScreen(DeviceMe me, BoardController& board, ApiClient& api,
    std::function<void()> onSettings, Preferences& preferences, std::unique_ptr<SoundPlayer> player,
    Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_me(std::move(me))
    , m_onSettings(std::move(onSettings))
    , m_preferences(preferences)
    , m_player(std::move(player))
    , m_clock(clock)
    , m_clockTimer(clock.createTimer())
    , m_highlightTimer(clock.createTimer())
    , m_board(board)
    , m_now(clock.now())
    , m_textFactor(textSizeFactor(loadTextSize(preferences)))
    , m_column(new QVBoxLayout(this))
    , m_topBar(new BoardTopBar)
    , m_offline(new QWidget)
    , m_offlineText(new QLabel(m_offline))
    , m_offlineRow(new QHBoxLayout(m_offline))
    , m_offlineIcon(new BoardIcon(QStringLiteral("wifi_off"), QColor(boardColors::lateText)))
    , m_pages(new QStackedLayout)
    , m_waiting(new QWidget)
    , m_busy(new BusyIndicator(22, m_waiting))
    , m_error(new QLabel(m_waiting))
    , m_content(new QWidget)
    , m_contentColumn(new QVBoxLayout(m_content))
    , m_figures(new BoardFigures)
    , m_plan(new PlanView(api, clock))
    , m_legend(new BoardLegend)
    , m_list(new BoardCallList(clock))
    , m_body(new BoardBody(m_plan, m_legend, m_list))
{
    setObjectName(QStringLiteral("boardScreen"));
    setPalette(boardPalette());
    setAutoFillBackground(true);

    m_busy->setObjectName(QStringLiteral("boardBusy"));
    m_error->setObjectName(QStringLiteral("boardError"));
    // Plain text, so an error message is never read as markup.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    setInk(m_error, QColor(boardColors::muted));
    // The stretches above and below centre the spinner and the error vertically on the waiting
    // page.
    auto* waiting = new QVBoxLayout(m_waiting);
    waiting->addStretch(1);
    waiting->addWidget(m_busy, 0, Qt::AlignHCenter);
    waiting->addWidget(m_error);
    waiting->addStretch(1);

    // Offline, the strip says since when across the whole width: what the board shows may be
    // out of date.
    m_offline->setObjectName(QStringLiteral("boardOfflineStrip"));
    // Filled with the late-row colour set on the strip's own palette, so it stands apart from the
    // page colour.
    m_offline->setAutoFillBackground(true);
    QPalette strip = m_offline->palette();
    strip.setColor(QPalette::Window, QColor(boardColors::lateRow));
    m_offline->setPalette(strip);
    m_offlineText->setObjectName(QStringLiteral("boardOfflineStripText"));
    m_offlineText->setTextFormat(Qt::PlainText);
    setInk(m_offlineText, QColor(boardColors::lateText));
    m_offlineRow->addStretch(1);
    m_offlineRow->addWidget(m_offlineIcon);
    m_offlineRow->addWidget(m_offlineText);
    m_offlineRow->addStretch(1);
    m_offline->hide();

    m_plan->setObjectName(QStringLiteral("boardPlan"));
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    m_contentColumn->addWidget(m_figures);
    m_contentColumn->addWidget(m_body, 1);

    m_pages->addWidget(m_waiting);
    m_pages->addWidget(m_content);
    m_column->addWidget(m_topBar);
    m_column->addWidget(m_offline);
    m_column->addLayout(m_pages, 1);

    connect(m_topBar, &BoardTopBar::soundPressed, this, &BoardScreen::toggleSound);
    connect(m_topBar, &BoardTopBar::layoutPressed, this, &BoardScreen::stepLayout);
    connect(m_topBar, &BoardTopBar::settingsPressed, this, [this] {
        if (m_onSettings)
            m_onSettings();
    });
    // When the banner time runs out, the highlight is cleared and the bar redrawn without it.
    connect(m_highlightTimer.get(), &Timer::timeout, this, [this] {
        m_highlight.reset();
        redraw();
    });
    connect(m_clockTimer.get(), &Timer::timeout, this, &BoardScreen::onClockTick);
    connect(&m_board, &BoardController::changed, this, &BoardScreen::onBoardChanged);
    connect(&m_board, &BoardController::newCall, this, &BoardScreen::_newCall);
    connect(&m_board, &BoardController::lateCalls, this, [this] { _play(lateSound); });

    // The scale and the preferences are set before the first redraw, which reads m_scale and
    // m_prefs.
    applyScale(boardScale(size(), m_textFactor));
    _loadPrefs();
    // Periodic, so the shown time and the calls' ages advance every 15 s.
    m_clockTimer->start(clockPeriod, Timer::Mode::periodic);
    // A snapshot that came before the screen is shown at once.
    onBoardChanged();
}

BoardScreen::~BoardScreen() = default;

void BoardScreen::_newCall(const Call& call)
{
    _play(newCallSound);
    m_highlight = call;
    // A newer call takes the banner over and has its full 8 s.
    m_highlightTimer->start(highlightTime);
    redraw();
}

void BoardScreen::_play(const QString& file)
{
    if (!m_prefs.muted)
        m_player->play(file);
}

void BoardScreen::_loadPrefs()
{
    m_prefs = BoardPrefs::load(m_preferences);
}

void BoardScreen::_savePrefs()
{
    m_prefs.save(m_preferences);
}

void BoardScreen::toggleSound()
{
    // The new state is shown first, then stored. A failed store only warns, so the choice holds
    // until a restart.
    m_prefs.muted = !m_prefs.muted;
    redraw();
    _savePrefs();
    // A test that the sound is on, and loud enough.
    if (!m_prefs.muted)
        _play(newCallSound);
}

void BoardScreen::stepLayout()
{
    m_prefs.layout = nextLayout(m_prefs.layout);
    redraw();
    _savePrefs();
}

void BoardScreen::onBoardChanged()
{
    // Only a present snapshot reaches the plan. Without one, the plan keeps what it had and redraw
    // shows the waiting page.
    if (const std::optional<BoardData>& data = m_board.data())
        m_plan->setData(*data);
    redraw();
}

void BoardScreen::onClockTick()
{
    // m_now changes only here, so lateness and the shown time move with these ticks rather than
    // with each snapshot.
    m_now = m_clock.now();
    redraw();
}

void BoardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const double s = boardScale(size(), m_textFactor);
    // Skips rebuilding fonts and margins when the factor is unchanged, for example when the window
    // grows wider but its height still sets the factor.
    if (s != m_scale)
        applyScale(s);
    // Re-arranged on every resize, because whether split goes side by side depends on the width
    // alone, crossing 900 pixels.
    m_body->setArrangement(m_prefs.layout, splitsSideBySide(width()), m_scale);
}

void BoardScreen::changeEvent(QEvent* event)
{
    // The texts, the offline time among them, come from the localisation, so a new language needs
    // a redraw.
    if (event->type() == QEvent::LanguageChange)
        redraw();
    QWidget::changeEvent(event);
}

void BoardScreen::applyScale(double s)
{
    m_scale = s;
    const int margin = scaledPx(14, s);
    m_column->setContentsMargins(margin, margin, margin, margin);
    m_column->setSpacing(scaledPx(10, s));
    m_contentColumn->setSpacing(scaledPx(10, s));
    m_topBar->setScale(s);
    // The figures also get the factor at the standard text size, computed from the same screen
    // size with a text factor of 1, as their floor for shrinking.
    m_figures->setScale(s, boardScale(size(), 1));
    m_legend->setScale(s);
    m_offlineRow->setContentsMargins(
        scaledPx(14, s), scaledPx(6, s), scaledPx(14, s), scaledPx(6, s));
    m_offlineRow->setSpacing(scaledPx(8, s));
    m_offlineIcon->setSide(scaledPx(22, s));
    m_offlineText->setFont(boardFont(m_offlineText->font(), 18, s, QFont::Bold));
    m_list->setScale(listRowScale(s, m_prefs.layout));
    m_plan->setUiScale(s);
    m_busy->setDiameter(scaledPx(28, s));
    m_error->setFont(boardFont(m_error->font(), 18, s));
}

void BoardScreen::redraw()
{
    const std::optional<BoardData>& data = m_board.data();
    // The snapshot's project name wins; before the first snapshot, the device's own project name
    // is shown.
    m_topBar->setTitle(data ? data->projectName : m_me.projectName);
    m_topBar->setDeviceName(m_me.name);
    m_topBar->setHighlight(m_highlight);
    m_topBar->setConnected(m_board.connected());
    m_topBar->setTime(m_now);
    m_topBar->setMuted(m_prefs.muted);
    m_topBar->setBoardLayout(m_prefs.layout);
    m_body->setArrangement(m_prefs.layout, splitsSideBySide(width()), m_scale);
    m_list->setScale(listRowScale(m_scale, m_prefs.layout));
    // No server or no live channel: what shows may be old until a snapshot comes in with the
    // channel up.
    m_channelWasUp = m_channelWasUp || m_board.connected();
    // The strip shows only while a snapshot is on screen and either the controller reports an
    // error or a channel that was up has dropped. At startup, with no connection yet and no error,
    // there is no strip.
    showOffline(data && (m_board.error() || (m_channelWasUp && !m_board.connected())));
    if (data) {
        // Lateness is judged at m_now, the last clock tick, not at the moment the snapshot
        // arrived.
        m_figures->setData(*data, lateCount(*data, m_now));
        m_plan->setLateLocations(lateLocations(*data, m_now));
        m_list->setCalls(*data, m_now);
        m_pages->setCurrentWidget(m_content);
        return;
    }
    // Later failures keep the last snapshot on screen; only before the first one is there
    // anything to say.
    const std::exception_ptr error = m_board.error();
    // With no error yet, the spinner shows; once there is one, its text replaces the spinner.
    m_error->setText(error ? errorText(error) : QString());
    m_error->setVisible(bool(error));
    m_busy->setVisible(!error);
    m_pages->setCurrentWidget(m_waiting);
}

void BoardScreen::showOffline(bool offline)
{
    // The first offline redraw stamps the time and later ones keep it, so the strip shows when the
    // outage began rather than the latest tick.
    if (!offline) {
        m_offlineSince.reset();
    } else if (!m_offlineSince) {
        m_offlineSince = m_clock.now();
    }
    m_figures->setDimmed(offline);
    m_offline->setVisible(offline);
    if (m_offlineSince)
        m_offlineText->setText(texts().boardOfflineSince(timeOfDay(*m_offlineSince)));
}

} // namespace kestrolan
