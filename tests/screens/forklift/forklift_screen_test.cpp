/*
 * Drives the forklift screen through a CallsController fed by a FakeApi and a manual clock, then
 * checks what the screen shows and which actions reach the API. make() builds a fresh fake API,
 * controller and screen around a given list of active calls and waits for the first list before
 * showing the screen; cleanup() destroys the screen before the controller. Helpers find widgets by
 * object name: the three pages (no calls, offered calls, current job), cards named
 * incomingCall_<id>, buttons, labels, and the notice label in the window. The tests cover offered
 * cards, the next step of a held job, one action at a time, refused actions, lost replies, card
 * identity across a refresh, duplicate listings and job-view growth at larger text sizes.
 */
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "errors/errors.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "screens/forklift/forklift_screen.h"
#include "screens/forklift/job_view.h"
#include "server/server_config.h"
#include "support/fake_api.h"
#include "support/records.h"
#include "test_runner.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace kestrolan {

using test::FakeApi;

namespace {

// Type and location ids derive from the id, e.g. "t-1" and "loc-1"; the tests expect "Press 1" and
// "Type 1" for id "1". With no target, the call has no destination.
Call call(const QString& id, CallStatus status = CallStatus::pending,
    CallFlow flow = CallFlow::simple, std::optional<QString> target = {})
{
    return test::namedCall(id, status)
        .with(&Call::callTypeId, QStringLiteral("t-") + id)
        .with(&Call::callTypeColor, QStringLiteral("#1565C0"))
        .with(&Call::callTypeIcon, QStringLiteral("pallet"))
        .with(&Call::locationId, QStringLiteral("loc-") + id)
        .with(&Call::flow, flow)
        .with(&Call::targetLocationName, std::move(target));
}

} // namespace

class ForkliftScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // English is set once for the whole case, since every expected text is English.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup()
    {
        // The screen holds the controller's raw pointer, so it is destroyed first.
        m_screen.reset();
        m_controller.reset();
    }

    void anEmptyListSaysSo()
    {
        make({});
        QCOMPARE(shownPage(), QStringLiteral("noIncomingCalls"));
        QCOMPARE(textOf("noIncomingCalls"), QStringLiteral("No calls right now"));
    }

    void offeredCallsAreListedWithTheirDetails()
    {
        // A transport call with a destination and a note, created 7 minutes before the manual
        // clock's now, so its detail line reads "Type 1 · 7 min ago".
        Call transport
            = call("1", CallStatus::pending, CallFlow::transport, QStringLiteral("Dock 4"));
        transport.note = QStringLiteral("Fragile");
        // Cast to microseconds to match the type of createdAt.
        transport.createdAt = std::chrono::time_point_cast<std::chrono::microseconds>(m_clock.now())
            - std::chrono::minutes(7);
        Call plain = call("2");
        // A pictogram name the screen does not know.
        plain.callTypeIcon = QStringLiteral("no-such-pictogram");
        make({ transport, plain });
        QCOMPARE(shownPage(), QStringLiteral("incomingCalls"));
        QWidget* first = card("1");
        QCOMPARE(textIn(first, "incomingLocation"), QStringLiteral("Press 1"));
        QCOMPARE(textIn(first, "incomingTarget"), QStringLiteral("→ Dock 4"));
        QCOMPARE(textIn(first, "incomingDetail"), QStringLiteral("Type 1 · 7 min ago"));
        QCOMPARE(textIn(first, "incomingNote"), QStringLiteral("Fragile"));
        QWidget* second = card("2");
        // The plain call has neither a target nor a note, so both labels stay hidden.
        QVERIFY(!second->findChild<QWidget*>(QStringLiteral("incomingTarget"))->isVisible());
        QVERIFY(!second->findChild<QWidget*>(QStringLiteral("incomingNote"))->isVisible());
        // An unknown pictogram name shows no disc.
        QVERIFY(first->findChild<QWidget*>(QStringLiteral("incomingDisc"))->isVisible());
        QVERIFY(!second->findChild<QWidget*>(QStringLiteral("incomingDisc"))->isVisible());
    }

    void theCurrentJobShowsItsOneNextStep_data()
    {
        // Flow and status travel as ints and are cast back to their enums in the test.
        QTest::addColumn<int>("flow");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("release");

        const int simple = int(CallFlow::simple);
        const int transport = int(CallFlow::transport);
        QTest::newRow("simple, accepted") << simple << int(CallStatus::accepted) << QString()
                                          << QStringList { "Press 1" } << "I'm here"
                                          << "arrive" << true;
        QTest::newRow("simple, arrived") << simple << int(CallStatus::arrived) << QString()
                                         << QStringList { "Press 1" } << "I'm here"
                                         << "arrive" << false;
        QTest::newRow("transport, on the way")
            << transport << int(CallStatus::inProgress) << "Dock 4"
            << QStringList { "Pick up: Press 1", "Deliver to: Dock 4" } << "Picked up"
            << "arrive" << true;
        QTest::newRow("transport without a destination")
            << transport << int(CallStatus::accepted) << QString()
            << QStringList { "Pick up: Press 1", "Deliver to: —" } << "Picked up"
            << "arrive" << true;
        QTest::newRow("transport, load on the forks")
            << transport << int(CallStatus::arrived) << "Dock 4"
            << QStringList { "Pick up: Press 1", "Deliver to: Dock 4" } << "Dropped off"
            << "complete" << false;
    }

    void theCurrentJobShowsItsOneNextStep()
    {
        QFETCH(int, flow);
        QFETCH(int, status);
        QFETCH(QString, target);
        QFETCH(QStringList, lines);
        QFETCH(QString, step);
        QFETCH(QString, action);
        QFETCH(bool, release);
        // Call 0 is offered, call 1 is the job under test and call 2 is also held; the job page
        // must pick call 1 because it comes first.
        make({ call("0"),
            call("1", CallStatus(status), CallFlow(flow),
                target.isEmpty() ? std::nullopt : std::optional(target)),
            call("2", CallStatus::accepted) });

        // The first held call of the list is the job; the offered one is not shown.
        QCOMPARE(shownPage(), QStringLiteral("currentJob"));
        QCOMPARE(textOf("jobType"), QStringLiteral("Type 1"));
        QStringList shown;
        // Collects only the visible lines: a simple call shows its place, a transport call shows
        // pickup and delivery.
        for (const char* name : { "jobPlace", "jobPickup", "jobDelivery" })
            if (widget(name)->isVisible())
                shown << textOf(name);
        QCOMPARE(shown, lines);
        if (flow == int(CallFlow::transport)) {
            // On an arrived transport the load is on the forks: pickup is struck out and delivery
            // gets the larger font; before arriving, pickup is the larger line.
            const bool loaded = status == int(CallStatus::arrived);
            QCOMPARE(widget("jobPickup")->font().strikeOut(), loaded);
            QVERIFY(widget(loaded ? "jobDelivery" : "jobPickup")->font().pixelSize()
                > widget(loaded ? "jobPickup" : "jobDelivery")->font().pixelSize());
        }
        QCOMPARE(textOf("callsWaiting"), QStringLiteral("1 call waiting"));
        QCOMPARE(button("jobStep")->text(), step);
        QCOMPARE(button("jobRelease")->isVisible(), release);

        QTest::mouseClick(button("jobStep"), Qt::LeftButton);
        // The fake records actions as "<id>:<action>"; QTRY waits for the asynchronous request to
        // arrive.
        QTRY_COMPARE(m_api->actions, QStringList { QStringLiteral("1:") + action });
    }

    void oneActionAtATime()
    {
        make({ call("1"), call("2"), call("3") });
        // Holding "act" keeps the accept request pending until release(), so the screen stays busy
        // with call 2 meanwhile.
        m_api->held = { QStringLiteral("act") };
        QTest::mouseClick(button("accept_2"), Qt::LeftButton);
        QTRY_COMPARE(m_api->actions, QStringList { "2:accept" });
        // While one action is in flight, every Accept button is disabled.
        for (const char* name : { "accept_1", "accept_2", "accept_3" })
            QVERIFY2(!button(name)->isEnabled(), name);
        QCOMPARE(m_screen->busyCall(), std::optional<QString>(QStringLiteral("2")));

        // Before the held request completes, the fake's list shows call 2 accepted, so the list
        // fetched afterwards brings the job page.
        m_api->active[1].status = CallStatus::accepted;
        m_api->release();
        QTRY_COMPARE(shownPage(), QStringLiteral("currentJob"));
        QTRY_VERIFY(!m_screen->busyCall());
        QVERIFY(button("jobStep")->isEnabled());
        QVERIFY(button("jobRelease")->isEnabled());
    }

    void aRefusedActionIsShownAndTheListRefreshed_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("operatorRequests");
        // Each server code maps to the screen's own message, not the server's words;
        // OPERATOR_REQUIRED also triggers the controller's operator callback once.
        QTest::newRow("taken by another forklift") << "CALL_ALREADY_TAKEN"
                                                   << "Another forklift took this call." << 0;
        QTest::newRow("holding a job") << "FORKLIFT_BUSY"
                                       << "Finish your current job first." << 0;
        QTest::newRow("sign-in lapsed") << "OPERATOR_REQUIRED"
                                        << "Please sign in first." << 1;
    }

    void aRefusedActionIsShownAndTheListRefreshed()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(int, operatorRequests);
        make({ call("1"), call("2") });
        // The next act request throws a 409 whose message differs from the expected text, showing
        // that the screen maps the code itself.
        m_api->failNext(QStringLiteral("act"),
            std::make_exception_ptr(ApiException(409, code, QStringLiteral("server words"))));
        // Drops call 1 from the fake's list, so the refresh after the refusal removes its card.
        m_api->active.erase(m_api->active.begin());
        QTest::mouseClick(button("accept_1"), Qt::LeftButton);
        QTRY_COMPARE(noticeText(), message);
        QTRY_VERIFY(!m_screen->findChild<QWidget*>(QStringLiteral("incomingCall_1")));
        // After a refusal the screen is idle again, and the other card can still be accepted.
        QVERIFY(!m_screen->busyCall());
        QVERIFY(button("accept_2")->isEnabled());
        QCOMPARE(m_operatorRequests, operatorRequests);
    }

    // A step whose request or reply was lost: the list fetched afterwards decides. Where it
    // shows the step done, the driver sees the next step and no error; where it does not, or
    // no list comes, or the server refused, the error shows.
    void aStepWhoseReplyWasLost_data()
    {
        QTest::addColumn<int>("flow");
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("failure");
        // The call's status in the list fetched after the step; -1: no longer listed.
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("page");

        const int simple = int(CallFlow::simple);
        const int transport = int(CallFlow::transport);
        const int pending = int(CallStatus::pending);
        const int accepted = int(CallStatus::accepted);
        const int arrived = int(CallStatus::arrived);
        // -1 marks a call that is no longer listed in the follow-up list.
        const int gone = -1;
        const QString job = QStringLiteral("currentJob");
        const QString offered = QStringLiteral("incomingCalls");
        const QString none = QStringLiteral("noIncomingCalls");
        struct Step {
            const char* name;
            int flow;
            int before;
            const char* press;
            int done;
            QString pageDone;
            QString pageNot;
        };
        // Each step gives its flow, the status before it, the button pressed, the status once it
        // took effect, and the page shown when it did or did not take effect.
        const Step steps[] = {
            { "accept", simple, pending, "accept_1", accepted, job, offered },
            { "I'm here", simple, accepted, "jobStep", arrived, job, job },
            { "I'm here again", simple, arrived, "jobStep", gone, none, job },
            { "picked up", transport, accepted, "jobStep", arrived, job, job },
            { "dropped off", transport, arrived, "jobStep", gone, none, job },
            { "release", simple, accepted, "jobRelease", pending, offered, job },
        };
        // A connection error or a timeout followed by a list showing the step done ends without an
        // error; a list showing the status unchanged ends with one.
        for (const Step& step : steps) {
            for (const char* failure : { "connection", "timeout" }) {
                QTest::addRow("%s, %s, took effect", step.name, failure)
                    << step.flow << step.before << step.press << failure << step.done << false
                    << step.pageDone;
            }
            QTest::addRow("%s, did not happen", step.name)
                << step.flow << step.before << step.press << "connection" << step.before << true
                << step.pageNot;
        }
        // The follow-up list fetch fails too, so nothing shows that the step happened and the
        // error stays.
        QTest::newRow("accept, no list comes either")
            << simple << pending << "accept_1"
            << "connection, no list" << pending << true << offered;
        // A 409 refusal is shown even though the list reports the transport as arrived.
        QTest::newRow("arrive refused, whatever the list shows")
            << transport << accepted << "jobStep"
            << "refusal" << arrived << true << job;
    }

    void aStepWhoseReplyWasLost()
    {
        QFETCH(int, flow);
        QFETCH(int, before);
        QFETCH(QString, press);
        QFETCH(QString, failure);
        QFETCH(int, after);
        QFETCH(bool, error);
        QFETCH(QString, page);
        make({ call("1", CallStatus(before), CallFlow(flow)) });
        // Picks the exception the next act request throws, by failure kind.
        if (failure == QLatin1String("refusal"))
            m_api->failNext(QStringLiteral("act"),
                std::make_exception_ptr(
                    ApiException(409, QStringLiteral("INVALID_TRANSITION"), QStringLiteral("no"))));
        else if (failure == QLatin1String("timeout"))
            m_api->failNext(QStringLiteral("act"),
                std::make_exception_ptr(TimeoutError(QStringLiteral("no head"))));
        else
            m_api->failNext(QStringLiteral("act"),
                std::make_exception_ptr(ConnectionError(QStringLiteral("reset"))));
        // "connection, no list" also fails the next activeCalls fetch.
        if (failure.endsWith(QLatin1String("no list")))
            m_api->failNext(QStringLiteral("activeCalls"),
                std::make_exception_ptr(ConnectionError(QStringLiteral("reset"))));
        // Sets the list that the fetch after the failed step will return.
        if (after < 0)
            m_api->active.clear();
        else
            m_api->active[0].status = CallStatus(after);

        QTest::mouseClick(button(press.toUtf8().constData()), Qt::LeftButton);
        QTRY_VERIFY(!m_screen->busyCall());
        // At least two list fetches: the one in make() and one after the failed step.
        QVERIFY(m_api->count(QStringLiteral("activeCalls")) >= 2);
        QCOMPARE(shownPage(), page);
        // A notice is shown exactly when an error is expected.
        QCOMPARE(noticeText().isEmpty(), !error);
    }

    // A finger on Accept while a refresh redraws the list still counts.
    void cardsKeepTheirIdentityAcrossARefresh()
    {
        make({ call("1"), call("2") });
        QWidget* before = card("1");
        QPushButton* accept = button("accept_1");
        // A press without a release keeps the button down across the refresh.
        QTest::mousePress(accept, Qt::LeftButton);
        std::swap(m_api->active[0], m_api->active[1]);
        // The refresh reorders the two calls; call 1's card must stay the same widget, or the
        // pending release would not land on the button that was pressed.
        QCoro::waitFor(m_controller->refresh());
        QCOMPARE(card("1"), before);
        QTest::mouseRelease(accept, Qt::LeftButton);
        // The release completes the click on the original button, which sends the accept.
        QTRY_COMPARE(m_api->actions, QStringList { "1:accept" });
    }

    // The server may list a call twice: its card stands once, where the call was first listed,
    // and the list looks as if the call were listed once.
    void aCallListedTwiceIsShownOnce_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("twice in a row") << QStringList { "1", "1", "2" };
        QTest::newRow("apart") << QStringList { "1", "2", "1" };
    }

    void aCallListedTwiceIsShownOnce()
    {
        QFETCH(QStringList, listed);
        make({ call("1"), call("2") });
        // Waits until the layout has placed card 2 below card 1 before recording both geometries.
        QTRY_VERIFY(card("2")->y() > card("1")->y());
        const QRect first = card("1")->geometry();
        const QRect second = card("2")->geometry();

        std::vector<Call> calls;
        // Any repeated id gets the location "Listed again", so showing the later copy would change
        // the visible location.
        for (const QString& id : listed) {
            Call next = call(id);
            if (std::any_of(calls.begin(), calls.end(), [&](const Call& c) { return c.id == id; }))
                next.locationName = QStringLiteral("Listed again");
            calls.push_back(next);
        }
        m_api->active = calls;
        QCoro::waitFor(m_controller->refresh());
        // Only one card exists for call 1, and it keeps the first listing's location.
        QCOMPARE(m_screen->findChildren<QWidget*>(QStringLiteral("incomingCall_1")).size(), 1);
        QCOMPARE(textIn(card("1"), "incomingLocation"), QStringLiteral("Press 1"));
        // Unchanged geometries show that the duplicate takes no room; in the "apart" row, card 2
        // stays where it was.
        QTRY_COMPARE(card("1")->geometry(), first);
        QTRY_COMPARE(card("2")->geometry(), second);
    }

    // Above the standard size the job's lines and its step grow into the free height, and
    // every part of the job stays whole inside the view; the standard size keeps its type.
    // Last: it leaves the Material style in place.
    void aLargerTextFillsTheJobView_data()
    {
        // Three window shapes times three text sizes; any size above standard is expected to grow
        // the job view.
        QTest::addColumn<TextSize>("textSize");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("grows");
        for (const QSize window : { QSize(1280, 800), QSize(800, 1280), QSize(1280, 720) })
            for (const TextSize size : { TextSize::standard, TextSize::large, TextSize::largest })
                QTest::addRow(
                    "%s %dx%d", qPrintable(textSizeName(size)), window.width(), window.height())
                    << size << window << (size != TextSize::standard);
    }

    void aLargerTextFillsTheJobView()
    {
        QFETCH(TextSize, textSize);
        QFETCH(QSize, window);
        QFETCH(bool, grows);
        ManualAppearance appearance(false);
        Theme theme(appearance);
        theme.setTextSize(textSize);
        // A long destination and note stress wrapping inside the job view.
        Call job = call("1", CallStatus::accepted, CallFlow::transport,
            QStringLiteral("Warehouse inbound south gate, ramp 4"));
        job.note = QStringLiteral("Two stacks by the gate, the left one first");
        make({ job });
        m_screen->resize(window);
        auto* view = qobject_cast<JobView*>(widget("currentJob"));
        // Waits until the job view has height and is visible, then lets pending layout run.
        QTRY_COMPARE(view->height() > 0 && view->isVisible(), true);
        QCoreApplication::processEvents();
        // growth() goes above 1.0 only for the larger text sizes.
        QCOMPARE(view->growth() > 1.0, grows);
        // Only direct children are checked, and hidden parts are skipped.
        for (const QWidget* part : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!part->isVisible())
                continue;
            // Each visible part must lie wholly inside the view's rectangle.
            QVERIFY2(view->rect().contains(part->geometry()), qPrintable(part->objectName()));
            // Whole: as high as its text needs at its width.
            const int needed = part->hasHeightForWidth() ? part->heightForWidth(part->width())
                                                         : part->minimumSizeHint().height();
            // The failure message names the part with its actual and needed heights.
            QVERIFY2(part->height() >= needed,
                qPrintable(part->objectName()
                    + QStringLiteral(" %1 < %2").arg(part->height()).arg(needed)));
        }
        // Returns the theme to the standard text size before it goes out of scope.
        theme.setTextSize(TextSize::standard);
    }

private:
    void make(std::vector<Call> calls)
    {
        // Each fake is parented to the test object, so it lives until that object is destroyed;
        // cleanup does not delete it.
        m_api = new FakeApi;
        m_api->setParent(this);
        m_api->active = std::move(calls);
        // The Realtime channel gets token "t", the manual clock and the fixed random source; the
        // operator callback only counts requests.
        m_controller = std::make_unique<CallsController>(
            *m_api,
            std::make_unique<Realtime>(
                QStringLiteral("http://127.0.0.1:9"), QStringLiteral("t"), m_clock, m_random),
            nullptr, [this]() { ++m_operatorRequests; }, m_clock);
        // The counter is zeroed before the first refresh, so only requests made from here on are
        // counted.
        m_operatorRequests = 0;
        // The first list is in place before the screen is built, so the screen starts on the right
        // page.
        QCoro::waitFor(m_controller->refresh());
        const DeviceMe me = test::deviceOf(DeviceKind::forklift, QStringLiteral("Truck tablet"))
                                .with(&DeviceMe::deviceId, QStringLiteral("d1"))
                                .with(&DeviceMe::forkliftName, QStringLiteral("FL-07"));
        // The screen gets a raw controller pointer and do-nothing callbacks.
        m_screen = std::make_unique<ForkliftScreen>(
            me, m_controller.get(), [] {}, []() -> QCoro::Task<> { co_return; }, m_serverConfig,
            m_clock);
        m_screen->resize(1280, 720);
        m_screen->show();
        // Waiting for exposure makes geometry and visibility real before any check.
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    QString shownPage() const
    {
        // Returns the first visible page of the three, or an empty string if none is visible.
        for (const char* name : { "noIncomingCalls", "incomingCalls", "currentJob" })
            if (widget(name) && widget(name)->isVisible())
                return QLatin1String(name);
        return {};
    }
    QWidget* widget(const char* name) const
    {
        return m_screen->findChild<QWidget*>(QLatin1String(name));
    }
    QPushButton* button(const char* name) const
    {
        auto* found = m_screen->findChild<QPushButton*>(QLatin1String(name));
        // A missing button aborts the run with its name rather than returning null.
        if (!found)
            qFatal("no button %s", name);
        return found;
    }
    QWidget* card(const char* id) const
    {
        // Returns null when no card exists for the id.
        return m_screen->findChild<QWidget*>(QStringLiteral("incomingCall_") + QLatin1String(id));
    }
    QString textOf(const char* name) const
    {
        // Dereferences the label without a check; the name must exist.
        return m_screen->findChild<QLabel*>(QLatin1String(name))->text();
    }
    static QString textIn(QWidget* parent, const char* name)
    {
        return parent->findChild<QLabel*>(QLatin1String(name))->text();
    }
    QString noticeText() const
    {
        // The notice belongs to the top-level window; it reads as empty when hidden or absent.
        auto* notice = m_screen->window()->findChild<QLabel*>(QStringLiteral("notice"));
        return notice && notice->isVisible() ? notice->text() : QString();
    }

    QTemporaryDir m_installDir;
    MemoryPreferences m_preferences;
    // Declared after the preferences and the install directory because it is built from both.
    ServerConfig m_serverConfig { m_preferences, m_installDir.path() };
    ManualClock m_clock;
    // The random source always returns 0.5.
    FixedRandom m_random { { 0.5 } };
    FakeApi* m_api = nullptr;
    std::unique_ptr<CallsController> m_controller;
    std::unique_ptr<ForkliftScreen> m_screen;
    int m_operatorRequests = 0;
};

} // namespace kestrolan

// The test class is declared in this source file, so its moc output is included after it.
KESTROLAN_TEST_MAIN(kestrolan::ForkliftScreenTest)
#include "forklift_screen_test.moc"
