/*
 * Builds the station screen from a grid of call-type buttons, a list panel and a bottom tab bar,
 * all children of one body widget that this class places itself with setGeometry. redraw splits
 * the current calls into waiting loads and open calls, passes them to the panel and tab bar,
 * refreshes each button's open, sending and waiting state, and then calls arrange. arrange asks
 * planCallLayout for a mode, a column count and an extent, and sets the geometry of the three
 * widgets from that plan. Button taps, digit keys and panel signals start detached coroutines: a
 * call is confirmed through a dialog and handed to the controller's queue, while a cancel or
 * station action marks its call id busy until the request settles. The grid is rebuilt rather than
 * updated, so buildGrid runs again whenever the record's types, the planned columns or the fill
 * flag change.
 */
#include "screens/location/location_screen.h"

#include "api/api_client.h"
#include "calls/call_queue.h"
#include "calls/call_rules.h"
#include "calls/calls_controller.h"
#include "l10n/app_localizations.h"
#include "platform/detach.h"
#include "platform/log.h"
#include "screens/location/call_button.h"
#include "screens/location/call_button_grid.h"
#include "screens/location/location_calls.h"
#include "screens/location/location_dialogs.h"
#include "screens/location/location_panel.h"
#include "screens/location/location_tab_bar.h"
#include "screens/shared/call_request.h"
#include "screens/shared/call_type_look.h"
#include "ui/notice.h"
#include "ui/overlay_dialog.h"
#include "ui/style.h"

#include <QEvent>
#include <QShortcut>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrolan {

namespace {

// Height, before scaling, of the strip the panel keeps under the grid in the side-by-side mode
// while the list has no entries.
constexpr double emptyListStrip = 56;
// Types at or above this priority go into the grid's wide group and are counted separately for the
// layout plan.
constexpr int priorityFrom = 10;

bool isPriority(const CallType& type)
{
    return type.priority >= priorityFrom;
}

} // namespace

LocationScreen::LocationScreen(DeviceMe record, CallsController* controller,
    std::function<void()> onSettings, SignOutAction onSignOut, const ServerConfig& serverConfig,
    Clock& clock, QWidget* parent)
    : WorkScreen(
        std::move(record), std::move(onSettings), std::move(onSignOut), serverConfig, parent)
    , m_clock(clock)
    , m_body(new QWidget)
    , m_panel(new LocationPanel(m_body))
    , m_tabBar(new LocationTabBar(m_body))
{
    setObjectName(QStringLiteral("locationScreen"));
    m_body->setObjectName(QStringLiteral("locationBody"));
    // The body has no layout, so the filter is what makes arrange run on every resize of the body.
    m_body->installEventFilter(this);
    column()->addWidget(m_body, 1);
    placeTopBar();

    // detach starts the coroutine without awaiting it and is given the log category and a
    // description of the work.
    connect(m_panel, &LocationPanel::cancelRequested, this,
        [this](const QString& callId) { detach(_cancel(callId), lcUi(), "cancelling a call"); });
    connect(m_panel, &LocationPanel::stationRequested, this,
        [this](const QString& callId, bool finish) {
            detach(_station(callId, finish), lcUi(), "a station action");
        });
    connect(m_tabBar, &LocationTabBar::tabChosen, this, &LocationScreen::selectTab);

    // Button boxes and foot switches type digits: 1 to 9 press the buttons in screen order.
    for (int number = 1; number <= 9; ++number) {
        // Qt::Key_0 plus the number gives the digit's key: number 3 becomes Key_3, which presses
        // the third button in screen order.
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_0 + number), this);
        connect(shortcut, &QShortcut::activated, this, [this, number]() { pressNumber(number); });
    }

    setDevice(me(), controller);
    // At this point arrange finds no grid, so it builds one before placing the widgets.
    redraw();
}

void LocationScreen::recordChanged()
{
    // The record's call types may have changed, so all buttons are built anew.
    buildGrid();
}

void LocationScreen::controllerChanged()
{
    // Removes the old queue's connections to this screen, so notices from a replaced controller no
    // longer appear here. Because m_queue is a QPointer, a deleted queue reads as null.
    if (m_queue)
        disconnect(m_queue, nullptr, this, nullptr);
    CallsController* controller = WorkScreen::controller();
    m_queue = controller ? &controller->queue() : nullptr;
    if (!m_queue)
        return;
    connect(m_queue, &CallQueue::sent, this, [this] { Notice::show(this, texts().callSent()); });
    // Failed and dropped sends are shown the same way, and the string argument is ignored.
    const auto showFailure
        = [this](const QString&, const std::exception_ptr& failure) { showError(this, failure); };
    connect(m_queue, &CallQueue::failed, this, showFailure);
    connect(m_queue, &CallQueue::dropped, this, showFailure);
}

QSet<QString> LocationScreen::inFlight() const
{
    QSet<QString> types;
    // Only the types of the current record are checked, so a type that is no longer in the record
    // is never reported.
    for (const CallType& type : me().callTypes) {
        if (sending(type.id))
            types.insert(type.id);
    }
    return types;
}

bool LocationScreen::sending(const QString& typeId) const
{
    // Without a queue, no type counts as sending or waiting.
    return m_queue && m_queue->stateOf(typeId) == CallQueue::State::sending;
}

bool LocationScreen::waiting(const QString& typeId) const
{
    return m_queue && m_queue->stateOf(typeId) == CallQueue::State::waiting;
}

void LocationScreen::press(const CallType& type)
{
    // A tap on a type that already has a queued call withdraws that call instead of raising
    // another.
    if (waiting(type.id))
        detach(_withdraw(type), lcUi(), "withdrawing a waiting call");
    else
        detach(_call(type), lcUi(), "raising a call");
}

void LocationScreen::buildGrid()
{
    if (m_grid) {
        // hide takes the old grid off the screen at once; deleteLater defers its destruction to
        // the event loop, so a grid whose event is still being handled is not destroyed under it.
        m_grid->hide();
        m_grid->deleteLater();
    }
    m_buttons.clear();
    std::vector<QWidget*> wide;
    std::vector<QWidget*> regular;
    for (const CallType& type : me().callTypes) {
        auto* button = new CallButton(type, parseHex(type.color), callTypeIcon(type.icon));
        // New buttons get the current state here, because redraw only updates buttons that are
        // already in m_buttons.
        button->setState(m_openTypes.contains(type.id), sending(type.id), waiting(type.id));
        // The type is captured by value, so each button presses the type as it was when the grid
        // was built.
        connect(button, &CallButton::clicked, this, [this, type]() { press(type); });
        m_buttons[type.id] = button;
        (isPriority(type) ? wide : regular).push_back(button);
    }
    // The fill flag is true in every mode except tabs.
    m_grid = new CallButtonGrid(m_plan.columns, std::move(wide), std::move(regular),
        m_plan.mode != CallLayoutMode::tabs, m_body);
    m_grid->show();
}

void LocationScreen::redraw()
{
    const std::vector<Call>& calls = WorkScreen::calls();
    const LocationCalls split = splitLocationCalls(calls, me().locationId);
    m_openTypes = split.openTypes;
    // Counts both kinds, so 2 waiting loads and 3 open calls give 5. This number feeds both the
    // badge and the layout plan.
    m_entries = static_cast<int>(split.waitingLoads.size() + split.openCalls.size());
    showConnection();
    // m_busyCalls lets the panel show rows whose request is still in flight as busy.
    m_panel->setCalls(split, me().locationId, m_busyCalls, m_clock.now());
    m_tabBar->setCounts(m_entries, !split.waitingLoads.empty());
    for (const auto& [id, button] : m_buttons)
        button->setState(m_openTypes.contains(id), sending(id), waiting(id));
    arrange();
}

void LocationScreen::arrange()
{
    const std::vector<CallType>& types = me().callTypes;
    const int priorities = static_cast<int>(std::count_if(types.begin(), types.end(), isPriority));
    // The list's real rows decide how much of the height the buttons may take.
    const int width = m_body->width();
    // The plan receives the type count, the list entries, the body size, the priority count, the
    // panel heights for 2 and 4 rows at the current width, and the size factor. Its extent is the
    // grid's height in the stacked mode and its width in the side-by-side mode.
    m_plan = planCallLayout(static_cast<int>(types.size()), m_entries, QSizeF(m_body->size()),
        priorities,
        ListHeights { m_panel->heightShowing(2, width), m_panel->heightShowing(4, width) },
        sizeFactor());
    const bool fill = m_plan.mode != CallLayoutMode::tabs;
    // The grid is rebuilt only when the column count or the fill flag differs from the plan, so an
    // ordinary redraw keeps the existing buttons.
    if (!m_grid || m_grid->columns() != m_plan.columns || m_grid->fill() != fill)
        buildGrid();

    const int w = m_body->width();
    const int h = m_body->height();
    // The extent is rounded to whole pixels, so 312.6 becomes 313.
    const int extent = static_cast<int>(std::lround(m_plan.extent));
    const bool tabs = m_plan.mode == CallLayoutMode::tabs;
    m_tabBar->setVisible(tabs);
    // In the tabs mode only the selected tab's widget is shown: tab 0 shows the grid and tab 1 the
    // panel. Every other mode shows both.
    m_grid->setVisible(!tabs || m_tab == 0);
    m_panel->setVisible(!tabs || m_tab == 1);
    switch (m_plan.mode) {
    case CallLayoutMode::stacked:
        m_grid->setGeometry(0, 0, w, extent);
        m_panel->setGeometry(0, extent, w, h - extent);
        break;
    case CallLayoutMode::sideBySide:
        if (m_entries > 0) {
            m_grid->setGeometry(0, 0, extent, h);
            m_panel->setGeometry(extent, 0, w - extent, h);
        } else {
            // The grid takes the whole width, and the panel keeps a strip at the bottom. With a
            // body 800 high and a strip scaled to 56, the grid gets 744.
            const int strip = scaledSize(emptyListStrip);
            m_grid->setGeometry(0, 0, w, h - strip);
            m_panel->setGeometry(0, h - strip, w, strip);
        }
        break;
    case CallLayoutMode::tabs: {
        // The bar's own height, which grows with the text size.
        const int bar = m_tabBar->height();
        m_tabBar->setGeometry(0, h - bar, w, bar);
        // The grid and the panel share the same area above the bar; the visibility set earlier
        // decides which one is seen.
        m_grid->setGeometry(0, 0, w, h - bar);
        m_panel->setGeometry(0, 0, w, h - bar);
        break;
    }
    }
    m_tabBar->setSelected(m_tab);
}

void LocationScreen::selectTab(int tab)
{
    // Any number is stored. The bar only ever emits 0 or 1.
    m_tab = tab;
    arrange();
}

void LocationScreen::pressNumber(int number)
{
    if (!m_grid)
        return;
    const std::vector<QWidget*> order = m_grid->buttonsInOrder();
    // Digits beyond the number of buttons do nothing: with 4 buttons, key 7 is ignored.
    if (number > static_cast<int>(order.size()))
        return;
    auto* button = static_cast<CallButton*>(order[number - 1]);
    // A disabled button is not clicked, so a key cannot raise a call that a tap could not.
    if (button->isEnabled())
        button->click();
}

bool LocationScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::Resize)
        arrange();
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> LocationScreen::_call(CallType type)
{
    // The QPointer lets the coroutine see whether the screen was destroyed while a dialog was
    // being awaited.
    QPointer self(this);
    std::optional<QString> destination;
    // Only a transport call with two or more targets asks for a target; every other call just asks
    // for confirmation.
    if (type.flow != CallFlow::transport || type.targets.size() < 2) {
        // The one destination is only named: the server knows where such a call goes.
        std::optional<QString> named;
        if (type.flow == CallFlow::transport && type.targets.size() == 1)
            named = type.targets.front().name;
        const bool confirmed = co_await _confirm(type, named);
        // The answer first: a dialog that went with the screen answers no, and the screen may
        // then be half destroyed.
        if (!confirmed || !self)
            co_return;
    } else {
        destination = co_await _chooseTarget(type);
        if (!destination || !self)
            co_return;
    }
    QPointer<CallsController> controller = WorkScreen::controller();
    if (!controller)
        co_return;

    // The queue keeps the button busy until the list shows the new call, so that a second tap
    // on the same type cannot ask again for a call that is already open; it reports the end.
    controller->queue().send(
        type.id, QUuid::createUuid().toString(QUuid::WithoutBraces), destination);
}

QCoro::Task<> LocationScreen::_withdraw(CallType type)
{
    QPointer self(this);
    auto* dialog = new WithdrawCallDialog(this);
    const bool confirmed = co_await dialog->run() == QDialog::Accepted;
    // m_queue is checked again after the await, because the controller may have changed while the
    // dialog was open.
    if (!confirmed || !self || !m_queue)
        co_return;
    m_queue->withdraw(type.id);
}

QCoro::Task<bool> LocationScreen::_confirm(CallType type, std::optional<QString> destination)
{
    auto* dialog = new CallConfirmDialog(
        type, parseHex(type.color), callTypeIcon(type.icon), destination, this);
    const int result = co_await dialog->run();
    co_return result == QDialog::Accepted;
}

QCoro::Task<std::optional<QString>> LocationScreen::_chooseTarget(CallType type)
{
    auto* dialog = new TargetDialog(type, parseHex(type.color), this);
    dialog->open();
    // The dialog is opened without blocking, and the coroutine waits for it to close.
    const std::optional<int> result = co_await closedWith(dialog);
    if (!result)
        co_return std::nullopt;
    dialog->deleteLater();
    // chosen() is read before the deferred deletion takes effect.
    co_return *result == QDialog::Accepted ? dialog->chosen() : std::nullopt;
}

QCoro::Task<> LocationScreen::_cancel(QString callId)
{
    CallsController* controller = WorkScreen::controller();
    if (!controller)
        co_return;
    // The cancel goes through request, so the row stays busy until the server answers.
    co_await request(
        callId, controller->api().act(callId, actionName(CallAction::cancel)), controller);
}

QCoro::Task<> LocationScreen::_station(QString callId, bool finish)
{
    QPointer self(this);
    // Sending a load back happens at once; removing it asks first in a DismissDialog.
    if (!finish) {
        auto* dialog = new DismissDialog(this);
        const bool confirmed = co_await dialog->run() == QDialog::Accepted;
        if (!confirmed || !self)
            co_return;
    }
    CallsController* controller = WorkScreen::controller();
    if (!controller)
        co_return;
    co_await request(callId, controller->api().stationAction(callId, finish), controller);
}

QCoro::Task<> LocationScreen::request(
    QString callId, QCoro::Task<Call> action, CallsController* controllerInUse)
{
    QPointer self(this);
    // Marking the id busy and redrawing before the await shows the row as busy during the request.
    // After the request, the mark is removed only if the screen still exists.
    m_busyCalls.insert(callId);
    redraw();
    co_await settleCallRequest(
        self.data(), controllerInUse, std::move(action), AfterFailure::keepList);
    if (self) {
        m_busyCalls.remove(callId);
        redraw();
    }
}

} // namespace kestrolan
