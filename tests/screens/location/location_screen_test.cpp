/*
 * Exercises the location screen against a fake API and a manual clock: call buttons, the confirm,
 * destination, withdraw and dismiss dialogs, in-flight marks, repeats of lost calls, the rows for
 * open calls and waiting loads, the tab layout, digit shortcuts, and the layout at each text and
 * window size. Every test calls make(), which builds a FakeApi, a CallsController over it, awaits
 * one refresh and shows a LocationScreen for the device record m_me; cleanup destroys the screen
 * before the controller. The FakeApi's held set keeps the replies of the named requests back until
 * release(), and failNext gives the named request an exception. Helpers find widgets by object
 * name, wait for a dialog to be visible and press its buttons.
 */
#include "api/api_client.h"
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "errors/errors.h"
#include "l10n/app_localizations.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "screens/location/call_button.h"
#include "screens/location/location_dialogs.h"
#include "screens/location/location_screen.h"
#include "screens/location/location_tab_bar.h"
#include "screens/pairing/device_settings.h"
#include "server/server_config.h"
#include "support/fake_api.h"
#include "support/records.h"
#include "test_runner.h"
#include "ui/overlay_dialog.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>

using namespace std::chrono_literals;

namespace kestrolan {

using test::FakeApi;

// The requests whose replies the tests hold: the ones a tap sends.
const QSet<QString> taps { QStringLiteral("createCall"), QStringLiteral("act"),
    QStringLiteral("stationAction") };

namespace {

// Location id of the device under test: a call whose locationId is here is the station's own, and
// a call with stationStatus "waiting" whose target is here is a load waiting at this station.
const QString here = QStringLiteral("loc-here");

// Builds a call type with the given flow and priority; targets adds that many destinations, so
// type("t", CallFlow::transport, 2) goes to dest0 "Dock 0" and dest1 "Dock 1".
CallType type(
    const QString& id, CallFlow flow = CallFlow::simple, int targets = 0, int priority = 0)
{
    std::vector<Target> places;
    for (int i = 0; i < targets; ++i)
        places.push_back({ QStringLiteral("dest%1").arg(i), QStringLiteral("Dock %1").arg(i) });
    return test::make<CallType>()
        .with(&CallType::id, id)
        .with(&CallType::name, QStringLiteral("Type ") + id)
        .with(&CallType::color, QStringLiteral("#1565C0"))
        .with(&CallType::priority, priority)
        .with(&CallType::flow, flow)
        .with(&CallType::targets, std::move(places));
}

// Builds a call coming from the location from; the target name is "Press 2" only when a target is
// given, and stays empty otherwise.
Call call(const QString& id, const QString& typeId, const QString& from,
    std::optional<QString> stationStatus = {}, std::optional<QString> target = {})
{
    return test::callOf(id)
        .with(&Call::callTypeId, typeId)
        .with(&Call::callTypeName, QStringLiteral("Type ") + typeId)
        .with(&Call::callTypeColor, QStringLiteral("#2E7D32"))
        .with(&Call::locationId, from)
        .with(&Call::locationName, QStringLiteral("Store"))
        .with(&Call::stationStatus, std::move(stationStatus))
        .with(&Call::targetLocationId, target)
        .with(&Call::targetLocationName,
            target ? std::optional<QString>(QStringLiteral("Press 2")) : std::nullopt);
}

} // namespace

// The object names of the widgets painted while it lives.
class PaintLog : public QObject {
public:
    // Filtering on the application sees the paint events of every widget while this object lives;
    // the destructor removes the filter again.
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    // Set order is unspecified, so this joined list serves only as a readable failure message.
    QString names() const { return QStringList(widgets.begin(), widgets.end()).join(u' '); }
    QSet<QString> widgets;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            widgets.insert(watched->objectName());
        // Returning false lets each paint go on to its widget; the log only watches.
        return false;
    }
};

class LocationScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }
    // The screen was built with a pointer to the controller, so it is destroyed first.
    void cleanup()
    {
        m_screen.reset();
        m_controller.reset();
    }

    void simpleCallConfirmsAndSendsFreshIds()
    {
        make({ type("a") });
        // Holding the tap requests keeps the createCall reply back, so the disabled button and the
        // in-flight mark can be seen before the server answers.
        m_api->held = taps;
        CallButton* button = buttonOf("a");
        button->click();
        QDialog* dialog = openDialog("confirmCallDialog");
        QVERIFY(!dialogText(dialog).contains(QStringLiteral("→")));
        press(dialog, "confirmCallNow");

        QTRY_COMPARE(m_api->created.size(), std::size_t(1));
        // A simple type sends no target.
        QVERIFY(!m_api->created[0].target);
        QVERIFY(!button->isEnabled());
        QVERIFY(m_screen->inFlight().contains(QStringLiteral("a")));
        // Once the held reply arrives, the mark clears, the button works again, the notice
        // confirms and an active-call list has been fetched.
        m_api->release();
        QTRY_VERIFY(m_screen->inFlight().isEmpty());
        QVERIFY(button->isEnabled());
        QCOMPARE(noticeText(), QStringLiteral("Call sent"));
        QVERIFY(m_api->count(QStringLiteral("activeCalls")) > 0);

        // The second tap goes through unheld; each request then carries a 36-character random
        // (version 4) UUID, and the two taps carry different ones.
        m_api->held.clear();
        buttonOf("a")->click();
        press(openDialog("confirmCallDialog"), "confirmCallNow");
        QTRY_COMPARE(m_api->created.size(), std::size_t(2));
        for (const auto& created : m_api->created) {
            QCOMPARE(created.requestId.size(), 36);
            QCOMPARE(QUuid::fromString(created.requestId).version(), QUuid::Random);
        }
        QVERIFY(m_api->created[0].requestId != m_api->created[1].requestId);
    }

    void oneTargetIsNamedButNotSent()
    {
        // With its single destination the type names it in the confirm dialog, yet the request
        // goes without a target.
        make({ type("t", CallFlow::transport, 1) });
        buttonOf("t")->click();
        QDialog* dialog = openDialog("confirmCallDialog");
        QVERIFY(dialogText(dialog).contains(QStringLiteral("→ Dock 0")));
        press(dialog, "confirmCallNow");
        QTRY_COMPARE(m_api->created.size(), std::size_t(1));
        QVERIFY(!m_api->created[0].target);
    }

    void twoTargetsAskWhereWithoutConfirming()
    {
        // With two destinations the tile choice replaces the confirmation: the chosen id goes
        // straight into the request and no confirm dialog appears.
        make({ type("t", CallFlow::transport, 2) });
        buttonOf("t")->click();
        QDialog* dialog = openDialog("chooseTargetDialog");
        press(dialog, "targetTile_dest1");
        QTRY_COMPARE(m_api->created.size(), std::size_t(1));
        QCOMPARE(m_api->created[0].target, std::optional<QString>(QStringLiteral("dest1")));
        QVERIFY(!m_screen->findChild<QDialog*>(QStringLiteral("confirmCallDialog")));
    }

    // A dialog's card is as high as what it shows: no empty band around its title, its last
    // row the card's margin above its edge, on an upright tablet too.
    void dialogsFitTheirContent_data()
    {
        QTest::addColumn<int>("targets");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QSize>("window");
        // Each dialog kind is measured in a landscape window and in an upright 800x1280 one; the
        // destination rows use four targets.
        for (const QSize window : { QSize(1280, 720), QSize(800, 1280) }) {
            QTest::addRow("confirm %dx%d", window.width(), window.height())
                << 0 << QStringLiteral("confirmCallDialog") << window;
            QTest::addRow("destination %dx%d", window.width(), window.height())
                << 4 << QStringLiteral("chooseTargetDialog") << window;
        }
    }

    void dialogsFitTheirContent()
    {
        QFETCH(int, targets);
        QFETCH(QString, dialog);
        QFETCH(QSize, window);
        // Zero targets means a simple type with the confirm dialog; four means a transport type
        // that asks for a destination.
        make({ type("t", targets ? CallFlow::transport : CallFlow::simple, targets) }, {}, window);
        buttonOf("t")->click();
        QDialog* open = openDialog(dialog.toUtf8().constData());
        auto* card = open->findChild<QWidget*>(QStringLiteral("dialogCard"));
        QTRY_VERIFY(card->isVisible());
        const QMargins margins = card->layout()->contentsMargins();
        QLabel* title = nullptr;
        // Keeps the first direct label child of the card as the title.
        for (QLabel* label : card->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            title = title ? title : label;
        QCOMPARE(title->y(), margins.top());
        // The title is exactly as high as its text needs at its width, so no empty band surrounds
        // it.
        QCOMPARE(title->height(), title->heightForWidth(title->width()));
        // bottom becomes the lowest visible edge inside the card, exclusive, because
        // QRect::bottom() is inclusive: a child at y 20 that is 40 high ends at 60.
        int bottom = 0;
        for (const QWidget* child : card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                bottom = std::max(bottom, child->geometry().bottom() + 1);
        // The card's own children, and the dialog's widgets laid out inside the card.
        for (const QWidget* child : open->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != card && child->isVisible() && card->geometry().contains(child->geometry()))
                bottom = std::max(bottom, child->geometry().bottom() + 1 - card->y());
        // What remains under the lowest content must be exactly the layout's bottom margin.
        QCOMPARE(card->height() - bottom, margins.bottom());
    }

    void dismissedDialogsSendNothing_data()
    {
        QTest::addColumn<int>("targets");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("closeWith");

        QTest::newRow("confirm, Escape") << 0 << "confirmCallDialog"
                                         << "escape";
        QTest::newRow("confirm, Cancel") << 0 << "confirmCallDialog"
                                         << "confirmCallCancel";
        QTest::newRow("destination, Escape") << 2 << "chooseTargetDialog"
                                             << "escape";
        QTest::newRow("destination, Cancel") << 2 << "chooseTargetDialog"
                                             << "chooseTargetCancel";
        QTest::newRow("confirm, a tap outside") << 0 << "confirmCallDialog"
                                                << "outside";
        QTest::newRow("destination, a tap outside") << 2 << "chooseTargetDialog"
                                                    << "outside";
    }

    void dismissedDialogsSendNothing()
    {
        QFETCH(int, targets);
        QFETCH(QString, dialog);
        QFETCH(QString, closeWith);
        make({ type("t", targets ? CallFlow::transport : CallFlow::simple, targets) });
        buttonOf("t")->click();
        QDialog* open = openDialog(dialog.toUtf8().constData());
        // Each row closes one way: Escape, a click at (2, 2) on the dialog, which its row calls a
        // tap outside, or the named Cancel button.
        if (closeWith == QLatin1String("escape"))
            QTest::keyClick(open, Qt::Key_Escape);
        else if (closeWith == QLatin1String("outside"))
            QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(2, 2));
        else
            press(open, closeWith.toUtf8().constData());
        // The dialog may be gone or merely hidden; either counts as closed.
        QTRY_VERIFY(!m_screen->findChild<QDialog*>(dialog) || !open->isVisible());
        // Lets any queued work run so a send that slipped through would be recorded before the
        // checks.
        QCoreApplication::processEvents();
        QVERIFY(m_api->created.empty());
        QVERIFY(m_screen->inFlight().isEmpty());
        QVERIFY(buttonOf("t")->isEnabled());
    }

    void failureClearsTheMark_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("operatorRequests");

        QTest::newRow("duplicate") << "DUPLICATE_OPEN_CALL"
                                   << "There is already an open call of this type." << 0;
        QTest::newRow("operator required") << "OPERATOR_REQUIRED"
                                           << "Please sign in first." << 1;
    }

    // A 409 refusal shows the app's own message for its code rather than the server's words,
    // clears the mark and frees the button; only OPERATOR_REQUIRED calls the operator callback,
    // once.
    void failureClearsTheMark()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(int, operatorRequests);
        make({ type("a") });
        m_api->failNext(QStringLiteral("createCall"),
            std::make_exception_ptr(ApiException(409, code, QStringLiteral("server words"))));
        buttonOf("a")->click();
        press(openDialog("confirmCallDialog"), "confirmCallNow");
        // The attempt is recorded even though it fails, so waiting for it makes sure the reply has
        // been handled.
        QTRY_VERIFY(!m_api->created.empty());
        QTRY_COMPARE(noticeText(), message);
        QVERIFY(m_screen->inFlight().isEmpty());
        QVERIFY(buttonOf("a")->isEnabled());
        QCOMPARE(m_operatorRequests, operatorRequests);
    }

    // A timeout shows no notice and keeps the button disabled; one second later on the manual
    // clock the call goes again with the same requestId and then succeeds.
    void aLostCallGoesAgainWhileTheButtonWaits()
    {
        make({ type("a") });
        m_api->failNext(QStringLiteral("createCall"),
            std::make_exception_ptr(TimeoutError(QStringLiteral("no head"))));
        buttonOf("a")->click();
        press(openDialog("confirmCallDialog"), "confirmCallNow");
        QTRY_COMPARE(m_api->created.size(), std::size_t(1));
        QCOMPARE(noticeText(), QString());
        QVERIFY(!buttonOf("a")->isEnabled());

        m_clock.advance(1s);
        QTRY_COMPARE(noticeText(), QStringLiteral("Call sent"));
        QCOMPARE(m_api->created.size(), std::size_t(2));
        QCOMPARE(m_api->created[1].requestId, m_api->created[0].requestId);
    }

    // A press that the network lost on every repeat waits on its button, which says so in
    // words and with a pictogram and stays usable: to withdraw the call. Then the server
    // answers, the call is withdrawn, or it waits too long.
    void aCallTheNetworkLostWaitsOnItsButton_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("created");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("waits");
        QTest::newRow("the server answers") << "answer" << 5 << "Call sent" << false;
        QTest::newRow("withdrawn") << "withdraw" << 4 << "" << false;
        QTest::newRow("kept after asking") << "keep" << 4 << "" << true;
        QTest::newRow("ten minutes without the server")
            << "expire" << 4
            << "The call could not be sent for 10 minutes and was dropped. Please call again."
            << false;
    }
    // With the server unreachable, after seven seconds the press waits on its own button: enabled,
    // without an in-flight mark or notice, and showing the waiting detail, while button b stays
    // unaffected.
    void aCallTheNetworkLostWaitsOnItsButton()
    {
        QFETCH(QString, then);
        QFETCH(int, created);
        QFETCH(QString, notice);
        QFETCH(bool, waits);
        make({ type("a"), type("b") });
        m_api->unreachable = true;
        buttonOf("a")->click();
        press(openDialog("confirmCallDialog"), "confirmCallNow");
        QTRY_COMPARE(m_api->created.size(), std::size_t(1));
        m_clock.advance(7s);
        QTRY_VERIFY(buttonOf("a")->waiting());
        QVERIFY(buttonOf("a")->isEnabled());
        QVERIFY(m_screen->inFlight().isEmpty());
        QCOMPARE(noticeText(), QString());
        // With its third argument true, callButtonDetail gives the waiting text for this type.
        QCOMPARE(callButtonDetail(buttonOf("a")->callType(), false, true),
            std::optional(QStringLiteral("Waiting for the network")));
        QVERIFY(!buttonOf("b")->waiting());

        // Each row ends the wait one way: the server answers with a list holding the call, ten
        // more minutes pass, or the button is clicked and the withdraw dialog is kept or
        // confirmed.
        if (then == QLatin1String("answer")) {
            m_api->unreachable = false;
            m_api->active = { call("new", "a", here) };
            m_controller->refresh();
        } else if (then == QLatin1String("expire")) {
            m_clock.advance(10min);
        } else {
            buttonOf("a")->click();
            press(openDialog("withdrawCallDialog"),
                then == QLatin1String("keep") ? "withdrawCancel" : "withdrawConfirm");
            QTRY_VERIFY(!m_screen->findChild<QDialog*>(QStringLiteral("withdrawCallDialog")));
            if (then == QLatin1String("withdraw")) {
                m_api->unreachable = false;
                m_controller->refresh();
                // Two lists have been fetched by then: the one in make and this refresh.
                QTRY_COMPARE(m_api->count(QStringLiteral("activeCalls")), 2);
            }
        }
        QTRY_COMPARE(noticeText(), notice);
        QTRY_COMPARE(int(m_api->created.size()), created);
        // Every attempt, repeats included, shares the first requestId.
        for (const FakeApi::Created& each : m_api->created)
            QCOMPARE(each.requestId, m_api->created[0].requestId);
        QCOMPARE(buttonOf("a")->waiting(), waits);
        // Only an answer leaves an open call, which disables the button; every other ending leaves
        // it usable.
        QCOMPARE(buttonOf("a")->hasOpenCall(), then == QLatin1String("answer"));
        QCOMPARE(buttonOf("a")->isEnabled(), then != QLatin1String("answer"));
    }

    // A list fetched before the call was made must not clear the mark: a quick second tap
    // would otherwise ask again and end in a refusal for a duplicate.
    void theMarkWaitsForAListWithTheNewCall()
    {
        make({ type("a") });
        // Holding activeCalls means the list asked for here is answered only after the call was
        // created, though it cannot contain it.
        m_api->held = { QStringLiteral("activeCalls") };
        m_controller->refresh();
        buttonOf("a")->click();
        press(openDialog("confirmCallDialog"), "confirmCallNow");
        QTRY_COMPARE(m_api->created.size(), std::size_t(1));

        // Releasing delivers lists without the new call; the mark and the disabled button must
        // survive them.
        m_api->release();
        QTRY_COMPARE(m_api->count(QStringLiteral("activeCalls")), 3);
        QVERIFY(m_screen->inFlight().contains(QStringLiteral("a")));
        QVERIFY(!buttonOf("a")->isEnabled());

        // Only a list that holds the new call clears the mark; the button stays disabled, now for
        // the open call.
        m_api->active = { call("new", "a", here) };
        m_api->release();
        QTRY_VERIFY(m_screen->inFlight().isEmpty());
        QVERIFY(!buttonOf("a")->isEnabled());
        QCOMPARE(noticeText(), QStringLiteral("Call sent"));
    }

    void openCallOfTypeDisablesItsButton()
    {
        // Types a and b each have an open call from here; c has one from elsewhere and one from
        // here waiting for loc-x, and its button stays enabled.
        make({ type("a"), type("b", CallFlow::transport, 1), type("c") },
            { call("1", "a", here), call("2", "b", here), call("3", "c", "elsewhere"),
                call("4", "c", here, QStringLiteral("waiting"), QStringLiteral("loc-x")) });
        QVERIFY(!buttonOf("a")->isEnabled());
        QVERIFY(!buttonOf("b")->isEnabled());
        QCOMPARE(callButtonDetail(buttonOf("b")->callType(), buttonOf("b")->hasOpenCall(), false),
            std::optional<QString>(QStringLiteral("Call open")));
        QVERIFY(buttonOf("c")->isEnabled());

        // Once the list is empty the refresh frees button a.
        m_api->active = {};
        QCoro::waitFor(m_controller->refresh());
        QVERIFY(buttonOf("a")->isEnabled());
    }

    // An upright tablet keeps room under its buttons for a waiting load and two open calls.
    void anUprightTabletShowsTwoOpenCalls()
    {
        // Six types, the first with priority 10, on an upright tablet with one waiting load and
        // two open calls.
        make({ type("a", CallFlow::simple, 0, 10), type("b"), type("c"), type("d"), type("e"),
                 type("f") },
            { call("w", "a", "elsewhere", QStringLiteral("waiting"), here), call("1", "b", here),
                call("2", "c", here) },
            { 800, 1280 });
        for (const char* name : { "openCall_1", "openCall_2" }) {
            auto* row = m_screen->findChild<QWidget*>(QLatin1String(name));
            QVERIFY(row);
            // A bounding rect of the visible region equal to the row's rect means nothing of the
            // row is clipped or covered.
            QTRY_COMPARE(row->visibleRegion().boundingRect(), row->rect());
        }
    }

    // A refresh that falls between a finger's press and lift must not take the row away.
    void rowsKeepTheirIdentityAcrossARefresh()
    {
        make({ type("a"), type("b") },
            { call("1", "a", here), call("2", "b", here),
                call("w", "a", "elsewhere", QStringLiteral("waiting"), here) });
        auto* row = m_screen->findChild<QWidget*>(QStringLiteral("openCall_1"));
        auto* card = m_screen->findChild<QWidget*>(QStringLiteral("waitingLoad_w"));
        auto* cancel = m_screen->findChild<QToolButton*>(QStringLiteral("cancelCall_1"));
        auto* done = m_screen->findChild<QPushButton*>(QStringLiteral("stationDone_w"));
        QVERIFY(row && card && cancel && done);

        // The presses stay down while the refresh marks call 1 accepted by FL-3 and swaps it
        // behind call 2; the same row and card widgets must remain and show the new status.
        QTest::mousePress(cancel, Qt::LeftButton);
        QTest::mousePress(done, Qt::LeftButton);
        m_api->active[0].status = CallStatus::accepted;
        m_api->active[0].forkliftName = QStringLiteral("FL-3");
        std::swap(m_api->active[0], m_api->active[1]);
        QCoro::waitFor(m_controller->refresh());
        QCOMPARE(m_screen->findChild<QWidget*>(QStringLiteral("openCall_1")), row);
        QCOMPARE(m_screen->findChild<QWidget*>(QStringLiteral("waitingLoad_w")), card);
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("openCallStatus"))->text(),
            QStringLiteral("FL-3 is on the way"));
        QTest::mouseRelease(cancel, Qt::LeftButton);
        QTest::mouseRelease(done, Qt::LeftButton);
        // The held releases then complete as clicks; actions are recorded as "id:action".
        QTRY_COMPARE(m_api->actions, (QStringList { "1:cancel", "w:finish" }));

        // The rows follow the list's order, and a call that left takes its row with it.
        m_api->active.erase(m_api->active.begin());
        QCoro::waitFor(m_controller->refresh());
        QTRY_VERIFY(!m_screen->findChild<QWidget*>(QStringLiteral("openCall_2")));
        QCOMPARE(m_screen->findChild<QWidget*>(QStringLiteral("openCall_1")), row);
    }

    // Events come often and most change nothing a station shows.
    void aRefreshDrawsOnlyWhatChanged()
    {
        make({ type("a"), type("b"), type("c") },
            { call("1", "a", here), call("2", "b", "elsewhere") });
        // Lets the first paints settle before logging starts, so an unchanged refresh is seen to
        // paint nothing.
        QTest::qWait(50);
        PaintLog painted;

        QCoro::waitFor(m_controller->refresh());
        QTest::qWait(50);
        QVERIFY2(painted.widgets.isEmpty(), qPrintable(painted.names()));

        // Changing one call's status must repaint some status label and none of the buttons, row
        // titles or the tab bar.
        m_api->active[1].status = CallStatus::accepted;
        m_api->active[1].forkliftName = QStringLiteral("FL-3");
        QCoro::waitFor(m_controller->refresh());
        QTest::qWait(50);
        QVERIFY(painted.widgets.contains(QStringLiteral("openCallStatus")));
        for (const char* name :
            { "callButton_a", "callButton_b", "callButton_c", "openCallTitle", "locationTabBar" })
            QVERIFY2(!painted.widgets.contains(QLatin1String(name)), qPrintable(painted.names()));
    }

    // The server may list a call twice: it stands once, where it was first listed, and the list
    // looks as if it were listed once.
    void aCallListedTwiceIsShownOnce_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("once");
        QTest::newRow("an open call") << QStringList { "1", "2", "1" } << QStringList { "1", "2" };
        QTest::newRow("a waiting load")
            << QStringList { "w", "1", "w" } << QStringList { "w", "1" };
        QTest::newRow("a load listed waiting, then open")
            << QStringList { "w", "1", "w open" } << QStringList { "w", "1" };
    }

    void aCallListedTwiceIsShownOnce()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, once);
        // Maps ids to calls: "w" is a load waiting here, "w open" the same call without a station
        // status, "1" an own call of type a, any other id an own call of type b.
        const auto calls = [](const QStringList& ids) {
            std::vector<Call> list;
            for (const QString& id : ids) {
                if (id == QLatin1String("w"))
                    list.push_back(call("w", "a", "elsewhere", QStringLiteral("waiting"), here));
                else if (id == QLatin1String("w open"))
                    list.push_back(call("w", "a", "elsewhere"));
                else
                    list.push_back(call(id, id == QLatin1String("1") ? "a" : "b", here));
            }
            return list;
        };
        // The screen first shows the list without repeats, which gives the reference positions.
        make({ type("a"), type("b") }, calls(once));
        QTRY_VERIFY(!rowPlaces().isEmpty());
        const QMap<QString, QRect> places = rowPlaces();

        m_api->active = calls(listed);
        QCoro::waitFor(m_controller->refresh());
        // For {"w", "1", "w open"} the rows must land where {"w", "1"} placed them.
        QTRY_COMPARE(rowPlaces(), places);
    }

    void stationActions()
    {
        make({ type("a") },
            { call("w", "a", "elsewhere", QStringLiteral("waiting"), here), call("1", "a", here) });
        // A waiting load offers no cancel cross.
        QVERIFY(!m_screen->findChild<QToolButton*>(QStringLiteral("cancelCall_w")));

        // Finishing a load sends at once without asking.
        clickButton("stationDone_w");
        QTRY_COMPARE(m_api->actions, QStringList({ "w:finish" }));
        QVERIFY(!m_screen->findChild<QDialog*>(QStringLiteral("dismissConfirmDialog")));

        clickButton("stationDismiss_w");
        QDialog* asked = openDialog("dismissConfirmDialog");
        // Removing is drawn as destructive and is never what the focus or Enter presses.
        auto* remove = asked->findChild<QPushButton*>(QStringLiteral("dismissConfirm"));
        // The remove button carries the "error" tone and is never a default button, so Enter
        // cannot confirm it, and the focus starts on Cancel.
        QCOMPARE(remove->property("tone").toString(), QStringLiteral("error"));
        QVERIFY(!remove->isDefault() && !remove->autoDefault());
        QTRY_COMPARE(QApplication::focusWidget(),
            asked->findChild<QWidget*>(QStringLiteral("dismissCancel")));
        press(asked, "dismissCancel");
        QCoreApplication::processEvents();
        // Cancelling the question sends nothing; only the earlier finish is recorded.
        QCOMPARE(m_api->actions.size(), 1);

        clickButton("stationDismiss_w");
        press(openDialog("dismissConfirmDialog"), "dismissConfirm");
        QTRY_COMPARE(m_api->actions, QStringList({ "w:finish", "w:dismiss" }));

        // The cross on the own open call sends a cancel for call 1.
        clickButton("cancelCall_1");
        QTRY_COMPARE(m_api->actions.last(), QStringLiteral("1:cancel"));
    }

    // The heading over the loads waiting here and where each comes from; the cross on the
    // station's own call also once a forklift has taken it.
    void stationRowsSayWhatTheyAre()
    {
        Call taken = call("1", "a", here);
        taken.status = CallStatus::accepted;
        // The own call is already accepted, yet its cancel cross must still show.
        make(
            { type("a") }, { call("w", "a", "elsewhere", QStringLiteral("waiting"), here), taken });
        QStringList shown;
        for (QLabel* label : m_screen->findChildren<QLabel*>())
            if (label->isVisible())
                shown << label->text();
        // texts() supplies the app's localized strings, so the expectations follow the English
        // locale set in initTestCase.
        QVERIFY2(shown.contains(texts().waitingLoads()), qPrintable(shown.join(u'|')));
        QVERIFY2(shown.contains(texts().fromLocation(QStringLiteral("Store"))),
            qPrintable(shown.join(u'|')));
        QVERIFY(m_screen->findChild<QToolButton*>(QStringLiteral("cancelCall_1"))->isVisible());
    }

    // A transport type with nowhere to go cannot be called; its one destination is named.
    void transportButtonFollowsItsDestinations_data()
    {
        QTest::addColumn<int>("targets");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("detail");
        QTest::newRow("none") << 0 << false << QString();
        // One destination is named on the button; none disables the button; two leave it without a
        // detail.
        QTest::newRow("one") << 1 << true << QStringLiteral("→ Dock 0");
        QTest::newRow("two") << 2 << true << QString();
    }
    void transportButtonFollowsItsDestinations()
    {
        QFETCH(int, targets);
        QFETCH(bool, enabled);
        QFETCH(QString, detail);
        make({ type("t", CallFlow::transport, targets) });
        QCOMPARE(buttonOf("t")->isEnabled(), enabled);
        QCOMPARE(
            callButtonDetail(buttonOf("t")->callType(), false, false).value_or(QString()), detail);
    }

    void stationRefusalIsShown()
    {
        make({ type("a") }, { call("w", "a", "elsewhere", QStringLiteral("waiting"), here) });
        // A NOT_AT_STATION refusal shows its own notice and leaves the done button usable.
        m_api->failNext(QStringLiteral("stationAction"),
            std::make_exception_ptr(
                ApiException(409, QStringLiteral("NOT_AT_STATION"), QStringLiteral("gone"))));
        clickButton("stationDone_w");
        QTRY_COMPARE(noticeText(), QStringLiteral("This load is no longer waiting here."));
        QVERIFY(m_screen->findChild<QPushButton*>(QStringLiteral("stationDone_w"))->isEnabled());
    }

    void tabsBadgeCountsEverythingAndTurnsGreen()
    {
        std::vector<CallType> many;
        // Fourteen types on a 1024x500 window force the tabs layout.
        for (int i = 0; i < 14; ++i)
            many.push_back(type(QString::number(i)));
        make(many,
            { call("1", "0", here), call("w", "1", "elsewhere", QStringLiteral("waiting"), here) },
            { 1024, 500 });
        QVERIFY(m_screen->plan().mode == CallLayoutMode::tabs);
        auto* bar = m_screen->findChild<LocationTabBar*>();
        auto* badge = m_screen->findChild<QLabel*>(QStringLiteral("openCallsBadge"));
        QVERIFY(bar->isVisible());
        // The badge counts both the own open call and the waiting load: 2.
        QCOMPARE(badge->text(), QStringLiteral("2"));
        QCOMPARE(bar->badgeColor(), QColor(0xFF388E3C));

        m_screen->findChild<QToolButton*>(QStringLiteral("openCallsTab"))->click();
        QCOMPARE(m_screen->selectedTab(), 1);
        QVERIFY(m_screen->findChild<QWidget*>(QStringLiteral("openCallPanel"))->isVisible());
        // Once the open-calls tab is selected, the badge loses that colour.
        QVERIFY(bar->badgeColor() != QColor(0xFF388E3C));

        // A newer device record keeps the tab.
        DeviceMe renamed = m_me;
        renamed.name = QStringLiteral("Renamed");
        // A device record that only changes the name keeps the selected tab.
        m_screen->setDevice(renamed, m_controller.get());
        QCOMPARE(m_screen->selectedTab(), 1);
    }

    void stateSurvivesANewRecord()
    {
        make({ type("a"), type("b") });
        m_api->held = taps;
        buttonOf("a")->click();
        press(openDialog("confirmCallDialog"), "confirmCallNow");
        // The held reply keeps the mark alive across a new device record, until release() lets it
        // clear.
        QTRY_VERIFY(m_screen->inFlight().contains(QStringLiteral("a")));
        DeviceMe newer = m_me;
        newer.locationName = QStringLiteral("Press 2 (new)");
        m_screen->setDevice(newer, m_controller.get());
        QVERIFY(!buttonOf("a")->isEnabled());
        m_api->release();
        QTRY_VERIFY(buttonOf("a")->isEnabled());
    }

    void digitsPressButtonsInScreenOrder()
    {
        // Priority 10 puts p first on screen, so digit 1 is p and digit 3 is r2, whose open call
        // makes its key do nothing.
        make({ type("r1"), type("p", CallFlow::simple, 0, 10), type("r2") },
            { call("1", "r2", here) });
        m_screen->activateWindow();
        // The window must be active for the digit keys to reach it.
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));

        QTest::keyClick(m_screen.get(), Qt::Key_3); // r2 has an open call
        QCoreApplication::processEvents();
        QVERIFY(!m_screen->findChild<QDialog*>(QStringLiteral("confirmCallDialog")));

        QTest::keyClick(m_screen.get(), Qt::Key_1); // the priority type comes first
        QDialog* dialog = openDialog("confirmCallDialog");
        // Return on the dialog's focus widget confirms, so the created call is of type p.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(m_api->created.size(), std::size_t(1));
        QCOMPARE(m_api->created[0].typeId, QStringLiteral("p"));
    }

    void anOpenDialogOwnsTheWindow()
    {
        make({ type("a") });
        // The settings request is refused with an invalid password, so the password dialog stays
        // open after a wrong entry.
        m_api->failNext(QStringLiteral("settings"),
            std::make_exception_ptr(
                ApiException(403, QStringLiteral("DEVICE_PASSWORD_INVALID"), QString())));
        // flow is the pending settings task; it finishes with no result once the dialog is
        // cancelled.
        auto flow
            = openDeviceSettings(m_screen.get(), *m_api, QStringLiteral("Tablet"), m_preferences);
        auto* dialog = m_screen->findChild<QDialog*>(QStringLiteral("passwordDialog"));
        QVERIFY(dialog && dialog->isVisible());
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("settingsPasswordField"));
        QCOMPARE(QApplication::focusWidget(), field);

        // Digits, Space and clicks meant for the call buttons behind do nothing.
        QTest::keyClick(m_screen.get(), Qt::Key_1);
        QTest::keyClick(buttonOf("a"), Qt::Key_Space);
        QTest::mouseClick(buttonOf("a"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!m_screen->findChild<QDialog*>(QStringLiteral("confirmCallDialog")));
        QVERIFY(m_api->created.empty());

        // Tab goes round inside the dialog.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
        }

        // After a refused password the field has the focus again.
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("wrong"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(
            dialog->findChild<QLabel*>(QStringLiteral("settingsPasswordError"))->isVisible());
        QCOMPARE(QApplication::focusWidget(), field);

        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("settingsCancel")), Qt::LeftButton);
        QCOMPARE(QCoro::waitFor(std::move(flow)), std::nullopt);
        // After the dialog has closed, digit 1 opens the confirm dialog again.
        QTest::keyClick(m_screen.get(), Qt::Key_1);
        QVERIFY(openDialog("confirmCallDialog"));
    }

    void minutesAdvanceWithTheClock()
    {
        Call pending = call("1", "a", here);
        // The call is created at the clock's current time, cast to microseconds to match the
        // field; five minutes on the clock plus a refresh gives "5 min ago".
        pending.createdAt = std::chrono::time_point_cast<std::chrono::microseconds>(m_clock.now());
        make({ type("a") }, { pending });
        QCOMPARE(statusLine(), QStringLiteral("Waiting for a forklift · 0 min ago"));
        m_clock.advance(std::chrono::minutes(5));
        QCoro::waitFor(m_controller->refresh());
        QCOMPARE(statusLine(), QStringLiteral("Waiting for a forklift · 5 min ago"));
    }

    // At every text size and window size the buttons stay apart and inside the screen, the
    // list beside or below them, and the open calls whole. Last: it leaves the Material style
    // in place.
    void everyTextSizeKeepsTheLayout_data()
    {
        // Nine rows: three text sizes in three window sizes.
        textSizeRows({ TextSize::standard, TextSize::large, TextSize::largest },
            { QSize(1280, 720), QSize(800, 1280), QSize(1920, 1080) });
    }

    void everyTextSizeKeepsTheLayout()
    {
        QFETCH(TextSize, textSize);
        QFETCH(QSize, window);
        // A light manual appearance with its own Theme sets the text size, and the last line puts
        // standard back.
        ManualAppearance appearance(false);
        Theme theme(appearance);
        theme.setTextSize(textSize);
        make({ type("a", CallFlow::simple, 0, 10), type("b"), type("c"), type("d"), type("e"),
                 type("f") },
            { call("1", "b", here), call("2", "c", here) }, window);
        // Maps a widget's rect into screen coordinates so widgets with different parents can be
        // compared.
        const auto placed = [this](const QWidget* widget) {
            return QRect(widget->mapTo(m_screen.get(), QPoint(0, 0)), widget->size());
        };
        const QList<CallButton*> buttons = m_screen->findChildren<CallButton*>();
        auto* panel = m_screen->findChild<QWidget*>(QStringLiteral("openCallPanel"));
        // A hidden panel means the tabs layout; an empty QRect intersects nothing, so the button
        // checks still hold.
        const QRect list = panel->isVisible() ? placed(panel) : QRect();
        for (const CallButton* button : buttons) {
            const QRect rect = placed(button);
            QVERIFY(m_screen->rect().contains(rect));
            // Each button is at least 84 px high scaled by the text size factor.
            QVERIFY(rect.height() >= qRound(84 * textSizeFactor(textSize)));
            QVERIFY(!rect.intersects(list));
            for (const CallButton* other : buttons)
                QVERIFY(other == button || !rect.intersects(placed(other)));
        }
        // Where the list has a tab of its own, it is whole there, and so is the tab.
        if (!panel->isVisible()) {
            auto* tab = m_screen->findChild<QWidget*>(QStringLiteral("openCallsTab"));
            QCOMPARE(tab->visibleRegion().boundingRect(), tab->rect());
            // In the tabs layout the open-calls tab must be wholly visible, and selecting it must
            // show both rows whole.
            clickButton("openCallsTab");
        }
        for (const char* name : { "openCall_1", "openCall_2" }) {
            auto* row = m_screen->findChild<QWidget*>(QLatin1String(name));
            QTRY_COMPARE(row->visibleRegion().boundingRect(), row->rect());
        }
        theme.setTextSize(TextSize::standard);
    }

    // The call buttons are what a line worker reads from afar: a larger text size never draws
    // their names smaller than the standard size does on the same window, although its list
    // and top bar take more of the height. Last: it leaves the Material style in place.
    void largerTextNeverShrinksTheCallNames_data()
    {
        textSizeRows({ TextSize::large, TextSize::largest },
            { QSize(1280, 720), QSize(800, 1280), QSize(1920, 1080), QSize(1024, 600) });
    }

    void largerTextNeverShrinksTheCallNames()
    {
        QFETCH(TextSize, textSize);
        QFETCH(QSize, window);
        ManualAppearance appearance(false);
        Theme theme(appearance);
        // Each call rebuilds the whole station through makeStation, so both measurements start
        // from a fresh screen.
        const auto nameSizes = [&] {
            makeStation(window);
            QMap<QString, double> sizes;
            for (const CallButton* button : m_screen->findChildren<CallButton*>())
                if (button->isVisible())
                    sizes.insert(button->objectName(), button->nameSize());
            return sizes;
        };
        const QMap<QString, double> standard = nameSizes();
        theme.setTextSize(textSize);
        const QMap<QString, double> larger = nameSizes();
        theme.setTextSize(TextSize::standard);
        // The same buttons must be visible at both sizes before their name sizes are compared one
        // by one.
        QCOMPARE(larger.keys(), standard.keys());
        for (auto it = standard.cbegin(); it != standard.cend(); ++it)
            QVERIFY2(larger.value(it.key()) >= it.value(),
                qPrintable(QStringLiteral("%1: %2 px, standard %3 px")
                               .arg(it.key())
                               .arg(larger.value(it.key()))
                               .arg(it.value())));
    }

    // The station's dialogs lie on the same raised surface as every other dialog, in both
    // schemes. Last: it leaves the Material style in place.
    void dialogsShareOneSurface_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("dialog");
        // Eight rows: four dialogs in light and dark.
        for (const bool dark : { false, true })
            for (const char* dialog : { "confirm", "destination", "remove", "plain" })
                QTest::addRow("%s %s", dark ? "dark" : "light", dialog)
                    << dark << QString::fromLatin1(dialog);
    }

    void dialogsShareOneSurface()
    {
        QFETCH(bool, dark);
        QFETCH(QString, dialog);
        ManualAppearance appearance(dark);
        Theme theme(appearance);
        // Each dialog is built directly on the screen rather than through a tap; "plain" is a bare
        // OverlayDialog with the value 400.
        const CallType transport = type("t", CallFlow::transport, 2);
        make({ transport });
        OverlayDialog* open = nullptr;
        if (dialog == QLatin1String("confirm"))
            open = new CallConfirmDialog(
                transport, QColor(0xFF1565C0), std::nullopt, std::nullopt, m_screen.get());
        else if (dialog == QLatin1String("destination"))
            open = new TargetDialog(transport, QColor(0xFF1565C0), m_screen.get());
        else if (dialog == QLatin1String("remove"))
            open = new DismissDialog(m_screen.get());
        else
            open = new OverlayDialog(m_screen.get(), 400);
        open->open();
        auto* card = open->findChild<QWidget*>(QStringLiteral("dialogCard"));
        QTRY_VERIFY(card->isVisible());
        const QImage image = open->grab().toImage();
        // Inside the rounded corner, above the title.
        const QPoint inside = card->geometry().topLeft() + QPoint(30, 6);
        QCOMPARE(image.pixelColor(inside).rgb(), theme.shown().surfaceContainerHigh.rgb());
        // The destinations' list: its empty third slot is the card's surface too.
        if (auto* list = open->findChild<QWidget*>(QStringLiteral("targetScroll"))) {
            const QRect area(list->mapTo(open, QPoint(0, 0)), list->size());
            // With two destinations, a point 20 px inside the list's right edge at mid-height
            // falls on the empty third slot.
            const QPoint slot(area.right() - 20, area.center().y());
            QCOMPARE(image.pixelColor(slot).rgb(), theme.shown().surfaceContainerHigh.rgb());
        }
        delete open;
    }

private:
    // Each call parents a new FakeApi to the test object, which owns it, and awaits the first
    // refresh so the screen starts with the calls already listed.
    void make(std::vector<CallType> types, std::vector<Call> calls = {}, QSize size = { 1280, 720 })
    {
        m_api = new FakeApi;
        m_api->setParent(this);
        m_api->active = std::move(calls);
        m_controller = std::make_unique<CallsController>(
            *m_api,
            std::make_unique<Realtime>(
                QStringLiteral("http://127.0.0.1:9"), QStringLiteral("t"), m_clock, m_random),
            nullptr, [this]() { ++m_operatorRequests; }, m_clock);
        // The counter is zeroed after the controller exists, so each test starts counting operator
        // requests from zero.
        m_operatorRequests = 0;
        QCoro::waitFor(m_controller->refresh());
        // m_me is rebuilt from scratch, so every test's device has the same id, name and location
        // plus only the given types.
        m_me = DeviceMe {};
        m_me.deviceId = QStringLiteral("d1");
        m_me.name = QStringLiteral("Tablet");
        m_me.locationId = here;
        m_me.locationName = QStringLiteral("Press 2");
        m_me.callTypes = std::move(types);
        m_screen = std::make_unique<LocationScreen>(
            m_me, m_controller.get(), [] {}, []() -> QCoro::Task<> { co_return; }, m_serverConfig,
            m_clock);
        m_screen->resize(size);
        m_screen->show();
        // Waits until the window is exposed so geometry and visibility checks see a laid-out
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    static void textSizeRows(
        std::initializer_list<TextSize> sizes, std::initializer_list<QSize> windows)
    {
        // Rows are named like "large 800x1280" from textSizeName.
        QTest::addColumn<TextSize>("textSize");
        QTest::addColumn<QSize>("window");
        for (const TextSize size : sizes)
            for (const QSize window : windows)
                QTest::addRow(
                    "%s %dx%d", qPrintable(textSizeName(size)), window.width(), window.height())
                    << size << window;
    }

    // A press line's station: a priority type, a transport type, two open calls and a load
    // waiting here, with the names and pictograms of a real plant.
    void makeStation(QSize window)
    {
        std::vector<CallType> types;
        const std::pair<const char*, const char*> looks[]
            = { { "Line stop – urgent", "pallet" }, { "Take full pallet away", "inventory_2" },
                  { "Material supply", "conveyor_belt" }, { "Scrap container", "recycling" },
                  { "Waste bin", "delete" }, { "Coil change", "precision_manufacturing" } };
        for (const auto& [name, icon] : looks) {
            // Index 0 gets priority 10; index 1 is a transport type with four destinations; the
            // rest are simple.
            const int index = static_cast<int>(types.size());
            CallType station
                = type(QString::number(index), index == 1 ? CallFlow::transport : CallFlow::simple,
                    index == 1 ? 4 : 0, index == 0 ? 10 : 0);
            station.name = QString::fromUtf8(name);
            station.icon = QString::fromLatin1(icon);
            types.push_back(std::move(station));
        }
        // Types "2" and "3" have own open calls, and the waiting load is of type "9", which has no
        // button.
        make(std::move(types),
            { call("1", "2", here), call("2", "3", here),
                call("w", "9", "elsewhere", QStringLiteral("waiting"), here) },
            window);
    }

    CallButton* buttonOf(const char* id) const
    {
        // Call buttons are named "callButton_" followed by their type id.
        return m_screen->findChild<CallButton*>(QStringLiteral("callButton_") + QLatin1String(id));
    }

    QDialog* openDialog(const char* name) const
    {
        QDialog* dialog = nullptr;
        // Keeps the last visible dialog with that name; hidden ones left behind from earlier taps
        // are skipped.
        const auto find = [&]() {
            for (QDialog* candidate : m_screen->findChildren<QDialog*>(QLatin1String(name)))
                if (candidate->isVisible())
                    dialog = candidate;
            return dialog != nullptr;
        };
        // qFatal stops the whole run if no such dialog is visible before qWaitFor's timeout.
        if (!QTest::qWaitFor(find))
            qFatal("dialog %s did not open", name);
        return dialog;
    }

    static void press(QDialog* dialog, const char* button)
    {
        auto* found = dialog->findChild<QPushButton*>(QLatin1String(button));
        // A missing button fails the test and returns from press only.
        QVERIFY2(found, button);
        QTest::mouseClick(found, Qt::LeftButton);
    }

    // Waits for the button: the list is rebuilt, and its actions stay disabled while they run.
    void clickButton(const char* name) const
    {
        QAbstractButton* found = nullptr;
        // The assignment sits inside the retried condition, so each retry looks the button up
        // again after the list has been rebuilt.
        QTRY_VERIFY2((found = m_screen->findChild<QAbstractButton*>(QLatin1String(name)))
                && found->isEnabled(),
            name);
        QTest::mouseClick(found, Qt::LeftButton);
    }

    static QString dialogText(QDialog* dialog)
    {
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(QLatin1Char('\n'));
    }

    // Where each row of the list stands, by its name.
    QMap<QString, QRect> rowPlaces() const
    {
        QMap<QString, QRect> places;
        // Only visible rows for open calls and waiting loads count, keyed by object name, with
        // geometry in their parent's coordinates.
        for (QWidget* row : m_screen->findChildren<QWidget*>()) {
            const QString name = row->objectName();
            if ((name.startsWith(QStringLiteral("openCall_"))
                    || name.startsWith(QStringLiteral("waitingLoad_")))
                && row->isVisible())
                places.insert(name, row->geometry());
        }
        return places;
    }

    QString noticeText() const
    {
        // The notice is looked up under the top-level window; a hidden or missing one reads as an
        // empty string.
        auto* notice = m_screen->window()->findChild<QLabel*>(QStringLiteral("notice"));
        return notice && notice->isVisible() ? notice->text() : QString();
    }

    QString statusLine() const
    {
        auto* line = m_screen->findChild<QLabel*>(QStringLiteral("openCallStatus"));
        return line ? line->text() : QString();
    }

    QTemporaryDir m_installDir;
    MemoryPreferences m_preferences;
    // Declared after m_installDir and m_preferences, which it is built from; member order is
    // construction order.
    ServerConfig m_serverConfig { m_preferences, m_installDir.path() };
    ManualClock m_clock;
    // The fixed random source is given the single value 0.5.
    FixedRandom m_random { { 0.5 } };
    // Owned by the test object through setParent; each make() replaces the pointer.
    FakeApi* m_api = nullptr;
    std::unique_ptr<CallsController> m_controller;
    std::unique_ptr<LocationScreen> m_screen;
    DeviceMe m_me;
    int m_operatorRequests = 0;
};

} // namespace kestrolan

KESTROLAN_TEST_MAIN(kestrolan::LocationScreenTest)
#include "location_screen_test.moc"
