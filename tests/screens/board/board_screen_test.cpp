/*
 * Tests the board screen of a hall display: its scale and layout, the call list and its pages, the
 * figures, the new-call banner, sounds, the offline state, the names on the plan and text
 * contrast. Each test calls make. make puts a snapshot into FakeApi, starts a BoardController
 * whose channel factory keeps the Realtime it creates in m_channel, and shows a BoardScreen over
 * both. Time moves only through ManualClock::advance, so the banner, late check, paging and clock
 * timers fire at exact steps. Server changes are made by editing m_api->boardData and then
 * emitting changes or connected on m_channel.
 */
#include "api/realtime.h"
#include "errors/errors.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/sound_player.h"
#include "screens/board/board_call_list.h"
#include "screens/board/board_screen.h"
#include "screens/board/new_call_banner.h"
#include "screens/board/plan_view.h"
#include "support/fake_api.h"
#include "support/records.h"
#include "test_runner.h"
#include "ui/contrast.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"
#include "ui/theme_fonts.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <memory>

// Registers std::optional<int> with the meta-type system so it can be a column in QTest data.
Q_DECLARE_METATYPE(std::optional<int>)

using namespace std::chrono_literals;

namespace kestrolan {

using test::FakeApi;

namespace {

// The files the screen asks the player to play; tests compare them with the played list.
const QString newCallSound = QStringLiteral("sounds/new_call.wav");
const QString lateSound = QStringLiteral("sounds/late.wav");

struct CountingPlayer : SoundPlayer {
    QStringList played;
    // Only records the file, so tests can count plays and check their order.
    void play(const QString& file) override { played << file; }
};

// Counts the paint events of the widgets it watches.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every paint go ahead; the filter only counts.
        return false;
    }
};

Call call(const QString& id, CallStatus status, Timestamp createdAt)
{
    // In these tests such a call reads "Press <id> · Type <id>", as the banner and title checks
    // show.
    return test::namedCall(id, status, createdAt);
}

BoardData snapshot(std::vector<Call> calls = {})
{
    // Defaults: a 100 × 50 plan, 17 completed, a 95 s average to accept and lateness after 10
    // minutes.
    return test::boardOf(QStringLiteral("Plant North"), std::move(calls))
        .with(&BoardData::widthM, 100)
        .with(&BoardData::heightM, 50)
        .with(&BoardData::completed, 17)
        .with(&BoardData::avgAcceptSeconds, 95)
        .with(&BoardData::lateAfterMinutes, 10);
}

// A plant as the simulator's board reply shows it, captured for the benchmarks.
BoardData plant(const QString& name)
{
    // The path needs KESTROLAN_SOURCE_DIR in the environment. A missing file ends the whole run
    // through qFatal.
    QFile file(qEnvironmentVariable("KESTROLAN_SOURCE_DIR") + QStringLiteral("/bench/data/board_")
        + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no plant at %s", qPrintable(file.fileName()));
    return BoardData::fromJson(nlohmann::json::parse(file.readAll().toStdString()));
}

} // namespace

class BoardScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // English, so the expected numbers, times and texts match in every run.
        QLocale::setDefault(QLocale(QLocale::English));
        // Kept so cleanup can restore the font after a test has called useRoboto.
        m_font = QApplication::font();
    }
    void init()
    {
        m_clock = std::make_unique<ManualClock>();
        m_preferences = std::make_unique<MemoryPreferences>();
        m_api = std::make_unique<FakeApi>();
        m_api->setBaseUrl(QStringLiteral("http://127.0.0.1:9"));
        m_api->setToken(QStringLiteral("tok"));
        // Counts clicks on the settings button through the callback that make passes to the
        // screen.
        m_settingsRequests = 0;
    }
    void cleanup()
    {
        // The screen goes before the controller and the controller before the api, since each was
        // given a reference to the next.
        QApplication::setFont(m_font);
        m_screen.reset();
        m_board.reset();
        m_api.reset();
    }

    void sizeFactorAndArrangementFollowTheWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("sideBySide");
        // The rows fit scale = min(width / 1280, height / 720), never below 0.75. For example,
        // 1920×792 gives min(1.5, 1.1) = 1.1, and 800 wide gives 0.625, raised to 0.75.
        QTest::newRow("1280 wide") << QSize(1280, 720) << 1.0 << true;
        QTest::newRow("portrait tablet") << QSize(800, 1280) << 0.75 << false;
        QTest::newRow("4K wall") << QSize(3840, 2160) << 3.0 << true;
        QTest::newRow("wide and low") << QSize(1920, 792) << 1.1 << true;
        QTest::newRow("full HD") << QSize(1920, 1080) << 1.5 << true;
        // Up to 900 px wide the plan and list are stacked; from 901 px they sit side by side.
        QTest::newRow("900 stacks") << QSize(900, 700) << 0.75 << false;
        QTest::newRow("901 side by side") << QSize(901, 700) << 0.75 << true;
    }
    void sizeFactorAndArrangementFollowTheWidth()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(bool, sideBySide);
        make(snapshot({ call("1", CallStatus::pending, ago(1min)) }));
        m_screen->resize(size);

        QCOMPARE(m_screen->uiScale(), scale);
        // The outer margin is 14 px times the scale, rounded: 21 px at 1.5.
        const int margin = qRound(14 * scale);
        QTRY_COMPARE(widget("boardTopBar")->geometry().topLeft(), QPoint(margin, margin));
        QTRY_COMPARE(widget("boardBody")->width(), size.width() - 2 * margin);
        // The plan's column: the plan with its legend underneath.
        const QRect legend = widget("boardLegend")->geometry();
        QVERIFY(legend.top() > widget("boardPlan")->geometry().bottom());
        // The plan's column includes the legend, so it is compared with the list as one block.
        const QRect plan = widget("boardPlan")->geometry().united(legend);
        const QRect list = widget("boardCallList")->geometry();
        const int gap = qRound(10 * scale);
        if (sideBySide) {
            QCOMPARE(list.top(), plan.top());
            QCOMPARE(list.height(), plan.height());
            // QRect::right is the last pixel, so subtracting one more gives the empty pixels
            // between the blocks.
            QCOMPARE(list.left() - plan.right() - 1, gap);
            // 14 : 10, give or take the rounding of one pixel.
            QVERIFY2(qAbs(plan.width() * 10 - list.width() * 14) <= 24,
                qPrintable(QStringLiteral("%1 : %2").arg(plan.width()).arg(list.width())));
        } else {
            QCOMPARE(list.left(), plan.left());
            QCOMPARE(list.width(), plan.width());
            QCOMPARE(list.top() - plan.bottom() - 1, gap);
            // Stacked, the two halves share the height to within one pixel.
            QVERIFY(qAbs(plan.height() - list.height()) <= 1);
        }
    }

    // The device's text size multiplies the board's size factor.
    void theTextSizeScalesTheBoard()
    {
        m_preferences->setText(QStringLiteral("text_size"), QStringLiteral("largest"));
        make(snapshot());
        // At 1280×720 the width alone gives 1.0, so "largest" makes it 1.5.
        QCOMPARE(m_screen->uiScale(), 1.5);
    }

    void theLayoutIsStoredAndSteppedThrough_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("saved");
        // Columns: the stored value, what the body shows, then the value saved after each of three
        // presses. The cycle is split → map → list → split.
        QTest::newRow("nothing stored")
            << QString() << "plan list" << QStringList { "map", "list", "split" };
        QTest::newRow("map") << "map"
                             << "plan" << QStringList { "list", "split", "map" };
        QTest::newRow("list") << "list"
                              << "list" << QStringList { "split", "map", "list" };
        QTest::newRow("no such layout") << "diagonal"
                                        << "plan list" << QStringList { "map", "list", "split" };
        // Unknown values and a different case both fall back to split.
        QTest::newRow("written otherwise") << "Map"
                                           << "plan list" << QStringList { "map", "list", "split" };
    }
    void theLayoutIsStoredAndSteppedThrough()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QStringList, saved);
        // An empty row leaves the preference unset rather than storing empty text.
        if (!stored.isEmpty())
            m_preferences->setText(QStringLiteral("board_layout"), stored);
        make(snapshot());
        QCOMPARE(shownParts(), shown);

        const QStringList parts = { "plan list", "plan", "list" };
        for (const QString& name : saved) {
            press("boardLayout");
            QCOMPARE(m_preferences->text(QStringLiteral("board_layout")), name);
            // Layout presses must not touch the mute flag stored beside the layout.
            QCOMPARE(m_preferences->flag(QStringLiteral("board_muted")), false);
            // Maps the saved name to what the body shows: split → "plan list", map → "plan", list
            // → "list".
            QCOMPARE(shownParts(), parts.at(QStringList({ "split", "map", "list" }).indexOf(name)));
        }
        // Three presses lead back to the layout the test started with.
        QCOMPARE(shownParts(), shown);
        QCOMPARE(button("boardLayout")->toolTip(), QStringLiteral("Layout"));
    }

    void aStoreThatCannotBeWrittenKeepsTheChoiceWithAWarning()
    {
        make(snapshot());
        // Writes now fail. The layout still changes from split to map, and the warning is
        // expected: ignoreMessage fails the test if it is never logged.
        m_preferences->failWrites = true;
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("layout and sound could not be saved")));
        press("boardLayout");
        QCOMPARE(shownParts(), QStringLiteral("plan"));
    }

    void unmutingPlaysTheTestSoundOnceAndMutingNothing()
    {
        make(snapshot());
        QCOMPARE(button("boardSound")->toolTip(), QStringLiteral("Mute"));

        press("boardSound");
        // Muting plays nothing.
        QVERIFY(m_player->played.isEmpty());
        QCOMPARE(m_preferences->flag(QStringLiteral("board_muted")), true);
        // Muting also writes the current layout, split, because both are saved together.
        QCOMPARE(m_preferences->text(QStringLiteral("board_layout")), QStringLiteral("split"));
        QCOMPARE(button("boardSound")->toolTip(), QStringLiteral("Sound on"));

        press("boardSound");
        // Unmuting plays the new-call sound once, as a test of the sound.
        QCOMPARE(m_player->played, QStringList { newCallSound });
        QCOMPARE(m_preferences->flag(QStringLiteral("board_muted")), false);
        QCOMPARE(button("boardSound")->toolTip(), QStringLiteral("Mute"));
    }

    void newAndLateCallsSoundUnlessMuted_data()
    {
        QTest::addColumn<bool>("muted");
        QTest::newRow("sound on") << false;
        QTest::newRow("muted") << true;
    }
    void newAndLateCallsSoundUnlessMuted()
    {
        QFETCH(bool, muted);
        m_preferences->setFlag(QStringLiteral("board_muted"), muted);
        // Call 1 has waited 9 min against the 10-minute limit.
        make(snapshot({ call("1", CallStatus::pending, ago(9min)) }));
        QCOMPARE(button("boardSound")->toolTip(),
            muted ? QStringLiteral("Sound on") : QStringLiteral("Mute"));

        announce(call("2", CallStatus::pending, ago(0s)));
        QVERIFY(banner()->isVisible());
        // Call 1 is late from the tenth minute on; the check runs every 60 s.
        m_clock->advance(60s);
        m_clock->advance(60s);
        // Call 2's announcement plays the new-call sound. Each of the two checks finds call 1 late
        // and plays the late sound, so it plays twice.
        const QStringList sounds = { newCallSound, lateSound, lateSound };
        QCOMPARE(m_player->played, muted ? QStringList() : sounds);
    }

    // A newer call replaces the banner's text and restarts its 8 s.
    void theBannerShowsTheNewestCallFor8Seconds()
    {
        make(snapshot());
        QVERIFY(!banner()->isVisible());
        announce(call("A", CallStatus::pending, ago(0s)));
        QCOMPARE(banner()->text(), QStringLiteral("New call: Press A \u00B7 Type A"));

        m_clock->advance(5s);
        announce(call("B", CallStatus::pending, ago(0s)));
        QVERIFY(banner()->isVisible());
        QCOMPARE(banner()->text(), QStringLiteral("New call: Press B \u00B7 Type B"));
        // Had the timer not restarted, A's 8 s would have ended 3 s after B arrived; B's own 8 s
        // ends exactly at 8000 ms.
        m_clock->advance(7999ms);
        QVERIFY(banner()->isVisible());
        m_clock->advance(1ms);
        QVERIFY(!banner()->isVisible());
    }

    // Across a hall: no name covers another or a marker, none leaves the plan, and on the demo
    // plant every location with an open call is named.
    void namesCanBeRead_data()
    {
        // Two plants, two sizes and two layouts: eight rows.
        QTest::addColumn<QString>("plantName");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("layout");
        for (const char* name : { "demo", "large" }) {
            for (const QSize size : { QSize(1280, 720), QSize(1920, 1080) }) {
                for (const char* layout : { "split", "map" })
                    QTest::addRow("%s %dx%d %s", name, size.width(), size.height(), layout)
                        << QString::fromLatin1(name) << size << QString::fromLatin1(layout);
            }
        }
    }
    void namesCanBeRead()
    {
        QFETCH(QString, plantName);
        QFETCH(QSize, size);
        QFETCH(QString, layout);
        m_preferences->setText(QStringLiteral("board_layout"), layout);
        const BoardData data = plant(plantName);
        make(data);
        m_screen->resize(size);
        const PlanView* view = m_screen->findChild<PlanView*>(QStringLiteral("boardPlan"));
        // Waits until the scene has the view's size, so it is laid out for the final size.
        QTRY_VERIFY(view->scene() && view->scene()->size() == view->size());
        const PlanScene& scene = *view->scene();
        const std::vector<QRectF> names = scene.nameBoxes();
        std::vector<QRectF> all = scene.zoneNameBoxes();
        all.insert(all.end(), names.begin(), names.end());
        // Each pair is checked once (j > i), and every box must lie inside the plan.
        for (std::size_t i = 0; i < all.size(); ++i) {
            QVERIFY(scene.planRect().contains(all[i]));
            for (std::size_t j = i + 1; j < all.size(); ++j)
                QVERIFY(!all[i].intersects(all[j]));
        }
        // Only location names are kept off markers; zone names are checked against other names and
        // the plan's edge.
        for (const QRectF& name : names) {
            for (const QRectF& marker : scene.markerBoxes())
                QVERIFY(!name.intersects(marker));
        }
        QSet<QString> busy;
        // Every location that has a call in the plant data.
        for (const Call& open : data.calls)
            busy.insert(open.locationId);
        // The large plant has more waiting stations than room for names at these sizes.
        if (plantName == QLatin1String("demo")) {
            for (const QString& id : busy)
                QVERIFY2(scene.namesLocation(id), qPrintable(id));
        }
    }

    // Lateness is said in words with a warning beside it, counted in a figure of its own and
    // shown by a marker of its own shape; the legend under the plan says what each shape means.
    void lateCallsAreNotColourAlone()
    {
        // Call 1 has waited 12 min against a limit of 10, so it is late; call 2 has waited 2 min.
        BoardData data = snapshot({ call("1", CallStatus::pending, ago(12min)),
            call("2", CallStatus::pending, ago(2min)) });
        // Each call gets a placed location, so both have markers on the plan.
        data.locations = { { "a", "Press 1", 20, 20 }, { "b", "Press 2", 60, 20 } };
        data.calls[0].locationId = QStringLiteral("a");
        data.calls[1].locationId = QStringLiteral("b");
        make(data);
        QWidget* late = widget("boardCall_1");
        QCOMPARE(labelIn(late, "boardCallStatus")->text(), QStringLiteral("Late \u00B7 12 min"));
        QVERIFY(late->findChild<QWidget*>(QStringLiteral("boardCallLateMark"))->isVisible());
        QWidget* waiting = widget("boardCall_2");
        QCOMPARE(labelIn(waiting, "boardCallStatus")->text(), QStringLiteral("Waiting"));
        QVERIFY(!waiting->findChild<QWidget*>(QStringLiteral("boardCallLateMark"))->isVisible());
        QCOMPARE(figure("figureLate"), QStringLiteral("1"));
        QCOMPARE(figureLabel("figureLate"), QStringLiteral("Late"));
        QVERIFY(widget("boardLegend")->isVisible());
        // From split, one press gives map, where the legend stays with the plan; the next gives
        // list, where it is hidden.
        press("boardLayout");
        QVERIFY(widget("boardLegend")->isVisible());
        press("boardLayout");
        QVERIFY(!widget("boardLegend")->isVisible());
    }

    // Offline, a strip across the screen says since when and the figures turn grey, until a
    // snapshot comes in with the channel up.
    void offlineShowsSinceWhenUntilTheNextGoodSnapshot()
    {
        make(snapshot({ call("1", CallStatus::pending, ago(1min)) }));
        // The channel comes up first, so the strip is hidden and the waiting figure is amber.
        Q_EMIT m_channel->connected(true);
        QVERIFY(!widget("boardOfflineStrip")->isVisible());
        QCOMPARE(figureColor("figureWaiting"), QColor(0xFFF59E0B));

        m_clock->advance(30s);
        // The expected time is the clock's now at the moment the channel drops, shown in the
        // locale's short format.
        const QString since = QLocale().toString(
            QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               m_clock->now().time_since_epoch())
                                               .count())
                .time(),
            QLocale::ShortFormat);
        Q_EMIT m_channel->connected(false);
        QVERIFY(widget("boardOfflineStrip")->isVisible());
        QCOMPARE(label("boardOfflineStripText")->text(), QStringLiteral("Offline since ") + since);
        // The strip spans the full width of the figures row.
        QCOMPARE(widget("boardOfflineStrip")->width(), widget("boardFigures")->width());
        // While offline the figures turn grey.
        QCOMPARE(figureColor("figureWaiting"), QColor(0xFF94A3B8));
        // Time goes on; the strip keeps the moment the board went offline.
        m_clock->advance(15min);
        QCOMPARE(label("boardOfflineStripText")->text(), QStringLiteral("Offline since ") + since);

        Q_EMIT m_channel->connected(true);
        QVERIFY(!widget("boardOfflineStrip")->isVisible());
        QCOMPARE(figureColor("figureWaiting"), QColor(0xFFF59E0B));
    }

    // More calls than fit: "+N more" under a page, the next page every 10 s, round to the
    // first, which holds the late calls.
    void pagesShowEveryCallInTurn()
    {
        std::vector<Call> calls;
        // Calls 100 to 129. The first three are pending and oldest (60, 59 and 58 min), so they
        // are late; the rest are accepted.
        for (int i = 0; i < 30; ++i)
            calls.push_back(
                call(QString::number(100 + i), i < 3 ? CallStatus::pending : CallStatus::accepted,
                    ago(std::chrono::minutes(60 - i))));
        // The list layout gives the list the whole body.
        m_preferences->setText(QStringLiteral("board_layout"), QStringLiteral("list"));
        make(snapshot(calls));
        auto* list = m_screen->findChild<BoardCallList*>();
        // The page count is known only once the list has been laid out.
        QTRY_VERIFY(list->pageCount() > 1);
        const auto shown = [this] {
            QStringList ids;
            for (const QString& id : rowOrder())
                if (widget(qPrintable(QStringLiteral("boardCall_") + id))->isVisible())
                    ids << id;
            return ids;
        };
        QStringList seen = shown();
        // The first page holds the late calls, 100 to 102.
        QVERIFY(seen.contains(QStringLiteral("100")) && seen.contains(QStringLiteral("102")));
        QVERIFY(lateRows().size() == 3);
        // The count covers calls not on the first page: if 12 are shown, it reads "+18 more".
        QCOMPARE(label("boardMoreCalls")->text(), QStringLiteral("+%1 more").arg(30 - seen.size()));
        for (int page = 1; page < list->pageCount(); ++page) {
            // 9 s and then 1 s pin the page change to exactly 10 s.
            m_clock->advance(9s);
            QCOMPARE(list->page(), page - 1);
            m_clock->advance(1s);
            QCOMPARE(list->page(), page);
            for (const QString& id : shown()) {
                // Each page shows only new rows, so after the loop every call has been shown
                // exactly once.
                QVERIFY(!seen.contains(id));
                seen << id;
            }
        }
        QCOMPARE(seen.size(), 30);
        // Another 10 s after the last page goes back to the first.
        m_clock->advance(10s);
        QCOMPARE(list->page(), 0);
        QVERIFY(shown().contains(QStringLiteral("100")));
    }

    void wifiOffShowsUntilTheChannelConnects()
    {
        make(snapshot());
        QVERIFY(widget("boardFigures")->isVisible());
        // make never reports a connection, so the notice is shown from the start.
        QVERIFY(widget("boardOffline")->isVisible());
        Q_EMIT m_channel->connected(true);
        QVERIFY(!widget("boardOffline")->isVisible());
        Q_EMIT m_channel->connected(false);
        QVERIFY(widget("boardOffline")->isVisible());
    }

    void theAverageTimeToAccept_data()
    {
        QTest::addColumn<std::optional<int>>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << std::optional(59) << "59 s";
        // From a minute on, minutes and seconds are shown, and minutes never roll over into hours:
        // 3725 s gives 62 min 5 s.
        QTest::newRow("60 s") << std::optional(60) << "1 min 0 s";
        QTest::newRow("307 s") << std::optional(307) << "5 min 7 s";
        QTest::newRow("no hours") << std::optional(3725) << "62 min 5 s";
        // With no average today an en dash is shown.
        QTest::newRow("none today") << std::optional<int>() << "\u2013";
    }
    void theAverageTimeToAccept()
    {
        QFETCH(std::optional<int>, seconds);
        QFETCH(QString, text);
        BoardData data = snapshot();
        data.avgAcceptSeconds = seconds;
        make(data);
        QCOMPARE(figure("figureAvgAccept"), text);
        QCOMPARE(figureLabel("figureAvgAccept"), QStringLiteral("Avg. time to accept"));
    }

    void waitingTimesAndLateness_data()
    {
        QTest::addColumn<int>("waitedSeconds");
        QTest::addColumn<int>("lateAfter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("late");
        QTest::newRow("59 min") << 59 * 60 << 90 << "59 min" << false;
        // A wait of 60 min or more is shown in hours and minutes.
        QTest::newRow("60 min") << 60 * 60 << 90 << "1 h 0 min" << false;
        QTest::newRow("65 min") << 65 * 60 << 90 << "1 h 5 min" << false;
        // A call created 5 min in the future shows 0 min and is not late.
        QTest::newRow("raised in the future") << -300 << 90 << "0 min" << false;
        // Minutes are truncated: 9 min 59 s shows as 9 min and stays under the 10-minute limit.
        QTest::newRow("just short of late") << 9 * 60 + 59 << 10 << "9 min" << false;
        QTest::newRow("late on the minute") << 10 * 60 << 10 << "10 min" << true;
        // With a limit of 0, even a wait of 0 min is late.
        QTest::newRow("late from the start") << 0 << 0 << "0 min" << true;
    }
    void waitingTimesAndLateness()
    {
        QFETCH(int, waitedSeconds);
        QFETCH(int, lateAfter);
        QFETCH(QString, text);
        QFETCH(bool, late);
        BoardData data = snapshot({ call("1", CallStatus::pending, ago(1s * waitedSeconds)) });
        data.lateAfterMinutes = lateAfter;
        make(data);
        QWidget* row = widget("boardCall_1");
        QCOMPARE(labelIn(row, "boardCallWaited")->text(), text);
        QCOMPARE(isLate(row), late);
    }

    void withoutAThresholdEveryWaitingCallIsLate()
    {
        BoardData data = snapshot({ call("1", CallStatus::pending, ago(0s)),
            call("2", CallStatus::accepted, ago(30min)), call("3", CallStatus::arrived, ago(1h)),
            call("4", CallStatus::pending, ago(-2min)) });
        data.lateAfterMinutes = 0;
        make(data);
        // Only pending calls are late, including one created 2 min in the future; accepted and
        // arrived calls never are.
        QCOMPARE(lateRows(), (QStringList { "1", "4" }));
    }

    void theListShowsWaitingCallsFirstOldestFirst()
    {
        Call transport = call("4", CallStatus::inProgress, ago(20min));
        transport.targetLocationName = QStringLiteral("Dock 2");
        transport.forkliftName = QStringLiteral("FL-03");
        Call arrived = call("5", CallStatus::arrived, ago(25min));
        arrived.forkliftName = QStringLiteral("FL-01");
        make(snapshot({ transport, call("1", CallStatus::pending, ago(2min)), arrived,
            call("2", CallStatus::pending, ago(12min)),
            call("3", CallStatus::accepted, ago(1min)) }));

        // Pending calls come first, oldest first (2 at 12 min, then 1 at 2 min), followed by the
        // rest, oldest first: 5, 4, 3.
        QCOMPARE(rowOrder(), (QStringList { "2", "1", "5", "4", "3" }));
        QWidget* row = widget("boardCall_4");
        // A call with a destination adds an arrow and the target to its title.
        QCOMPARE(labelIn(row, "boardCallTitle")->text(),
            QStringLiteral("Press 4 \u00B7 Type 4  \u2192  Dock 2"));
        QCOMPARE(
            labelIn(row, "boardCallStatus")->text(), QStringLiteral("On the way \u00B7 FL-03"));
        QCOMPARE(labelIn(widget("boardCall_5"), "boardCallStatus")->text(),
            QStringLiteral("Load picked up \u00B7 FL-01"));
        QCOMPARE(
            labelIn(widget("boardCall_1"), "boardCallStatus")->text(), QStringLiteral("Waiting"));
        QCOMPARE(lateRows(), QStringList { "2" });

        QCOMPARE(figure("figureWaiting"), QStringLiteral("2"));
        QCOMPARE(figureColor("figureWaiting"), QColor(0xFFF59E0B));
        // Accepted, in progress and arrived all count as on the way.
        QCOMPARE(figure("figureUnderWay"), QStringLiteral("3"));
        // Completed comes straight from the snapshot's 17.
        QCOMPARE(figure("figureCompleted"), QStringLiteral("17"));
        QCOMPARE(figureLabel("figureUnderWay"), QStringLiteral("On the way"));
    }

    // Rows are kept by call id: a refresh that moves them keeps them, and one that changes
    // nothing draws nothing.
    void rowsAreKeptAndAnUnchangedRefreshDrawsNothing()
    {
        make(snapshot({ call("1", CallStatus::pending, ago(2min)),
            call("2", CallStatus::accepted, ago(5min)) }));
        QPointer<QWidget> first = widget("boardCall_1");
        QPointer<QWidget> second = widget("boardCall_2");
        // Lets the first paints finish before counting starts.
        QTest::qWait(50);
        PaintCounter counter;
        for (QWidget* watched : m_screen->findChildren<QWidget*>())
            if (watched->objectName().startsWith(QStringLiteral("boardCall"))
                || watched->objectName().startsWith(QStringLiteral("figure")))
                watched->installEventFilter(&counter);
        Q_EMIT m_channel->changes(QStringLiteral("call.updated"));
        QTest::qWait(50);
        // The refresh fetched the board (make plus this one), yet nothing was repainted because
        // nothing changed.
        QCOMPARE(m_api->count("board"), 2);
        QCOMPARE(counter.paints, 0);

        // Call 2 becomes pending, call 1 is removed and call 3 is added. Call 2, pending 5 min,
        // now ranks above call 3 at 1 min.
        m_api->boardData.calls[1].status = CallStatus::pending;
        m_api->boardData.calls.erase(m_api->boardData.calls.begin());
        m_api->boardData.calls.push_back(call("3", CallStatus::pending, ago(1min)));
        Q_EMIT m_channel->changes(QStringLiteral("call.updated"));
        QCOMPARE(rowOrder(), (QStringList { "2", "3" }));
        // The removed call's row is deleted, and call 2 keeps the same widget.
        QVERIFY(!first);
        QCOMPARE(widget("boardCall_2"), second.data());
    }

    // The server may list a call twice: its row stands once, where it was first listed, and the
    // list looks as if it were listed once.
    void aCallListedTwiceIsShownOnce_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("twice in a row") << QStringList { "1", "1", "2" };
        QTest::newRow("apart") << QStringList { "1", "2", "1" };
    }

    void aCallListedTwiceIsShownOnce()
    {
        QFETCH(QStringList, listed);
        const auto calls = [this](const QStringList& ids) {
            std::vector<Call> list;
            for (const QString& id : ids) {
                // A repeat listing carries a different location name, so the test can tell which
                // copy is shown.
                Call next
                    = call(id, CallStatus::pending, ago(id == QLatin1String("1") ? 5min : 2min));
                if (std::any_of(
                        list.begin(), list.end(), [&](const Call& c) { return c.id == id; }))
                    next.locationName = QStringLiteral("Listed again");
                list.push_back(next);
            }
            return list;
        };
        make(snapshot(calls({ "1", "2" })));
        // Waits until layout has placed the rows.
        QTRY_VERIFY(widget("boardCall_2")->y() > widget("boardCall_1")->y());
        const QRect first = widget("boardCall_1")->geometry();
        const QRect second = widget("boardCall_2")->geometry();

        m_api->boardData.calls = calls(listed);
        Q_EMIT m_channel->changes(QStringLiteral("call.updated"));
        QTRY_COMPARE(m_api->count("board"), 2);
        QCOMPARE(m_screen->findChildren<QWidget*>(QStringLiteral("boardCall_1")).size(), 1);
        // The title still reads "Press 1", so the first listing wins.
        QTRY_VERIFY(labelIn(widget("boardCall_1"), "boardCallTitle")
                        ->text()
                        .startsWith(QStringLiteral("Press 1")));
        // The rows keep their earlier places; no gap is left for the repeat.
        QTRY_COMPARE(widget("boardCall_1")->geometry(), first);
        QTRY_COMPARE(widget("boardCall_2")->geometry(), second);
    }

    void anEmptySnapshotSaysAllIsDone()
    {
        make(snapshot());
        QVERIFY(widget("boardNoCalls")->isVisible());
        QCOMPARE(label("noOpenCalls")->text(), QStringLiteral("No open calls"));
        QCOMPARE(figure("figureWaiting"), QStringLiteral("0"));
        QCOMPARE(figureColor("figureWaiting"), QColor(Qt::white));
    }

    void beforeTheFirstSnapshotABusyMarkOrTheError()
    {
        // The board request goes unanswered until release, so make cannot wait for the figures.
        m_api->held = { QStringLiteral("board") };
        make(snapshot(), false);
        QVERIFY(widget("boardBusy")->isVisible());
        QVERIFY(!widget("boardFigures")->isVisible());
        // Until a snapshot arrives, the title comes from the device record.
        QCOMPARE(label("boardTitle")->text(), QStringLiteral("Facility from the record"));

        m_api->held.clear();
        // A 429 is shown as the app's own message, not the server's words.
        m_api->failNext(QStringLiteral("board"),
            std::make_exception_ptr(ApiException(
                429, QStringLiteral("TOO_MANY_REQUESTS"), QStringLiteral("server words"))));
        m_api->release();
        QTRY_VERIFY(widget("boardError")->isVisible());
        QCOMPARE(
            label("boardError")->text(), QStringLiteral("Too many attempts. Wait a few minutes."));
        QVERIFY(!widget("boardBusy")->isVisible());

        // A "connect" change fetches again; this time the fetch succeeds.
        Q_EMIT m_channel->changes(QStringLiteral("connect"));
        QTRY_VERIFY(widget("boardFigures")->isVisible());
        QCOMPARE(label("boardTitle")->text(), QStringLiteral("Plant North"));

        // Later failures leave the last snapshot in view.
        m_api->failNext(QStringLiteral("board"),
            std::make_exception_ptr(ConnectionError(QStringLiteral("reset"))));
        Q_EMIT m_channel->changes(QStringLiteral("call.updated"));
        // A third board request was made and failed; the earlier snapshot stays in view with no
        // error.
        QCOMPARE(m_api->count("board"), 3);
        QVERIFY(widget("boardFigures")->isVisible());
        QVERIFY(!widget("boardError")->isVisible());
    }

    void serverTextsArePlainText()
    {
        BoardData data = snapshot();
        data.projectName = QStringLiteral("<b>Plant</b>");
        Call marked = call("1", CallStatus::accepted, ago(1min));
        marked.locationName = QStringLiteral("<i>Press</i>");
        marked.forkliftName = QStringLiteral("<img src=\"file:///etc/hostname\">");
        data.calls.push_back(marked);
        make(data);
        // The banner's location is markup too, and must come out literally.
        announce(call("2", CallStatus::pending, ago(0s)), QStringLiteral("<u>Dock</u>"));

        QCOMPARE(label("boardTitle")->text(), QStringLiteral("<b>Plant</b>"));
        QCOMPARE(labelIn(widget("boardCall_1"), "boardCallStatus")->text(),
            QStringLiteral("On the way \u00B7 <img src=\"file:///etc/hostname\">"));
        QCOMPARE(banner()->text(), QStringLiteral("New call: <u>Dock</u> \u00B7 Type 2"));
        // Every label uses plain text, so markup from the server can never be rendered.
        for (const QLabel* shown : m_screen->findChildren<QLabel*>())
            QVERIFY2(shown->textFormat() == Qt::PlainText, qPrintable(shown->objectName()));
    }

    void theClockAndTheWaitingTimesMoveEvery15Seconds()
    {
        // 50 s past a minute: the minute turns 10 s later, the clock 15 s later.
        m_clock = std::make_unique<ManualClock>(ManualClock::TimePoint { 24h * 19723 + 9h + 50s });
        make(snapshot({ call("1", CallStatus::pending, ago(4min + 50s)) }));
        const QString before = label("boardClock")->text();
        // Accepts both 12- and 24-hour short formats.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d( [AP]M)?$"))
                     .match(before)
                     .hasMatch(),
            qPrintable(before));
        QCOMPARE(waited("1"), QStringLiteral("4 min"));

        // The wait passes 5 min at 10 s, but the texts change only at the 15 s tick.
        m_clock->advance(14999ms);
        QCOMPARE(label("boardClock")->text(), before);
        QCOMPARE(waited("1"), QStringLiteral("4 min"));
        m_clock->advance(1ms);
        QVERIFY(label("boardClock")->text() != before);
        QCOMPARE(waited("1"), QStringLiteral("5 min"));
    }

    void theClockHasDigitsOfEqualWidth()
    {
        make(snapshot());
        const QFontMetrics metrics(label("boardClock")->font());
        const int width = metrics.horizontalAdvance(QLatin1Char('0'));
        // Iterating the literal gives the nine digits 1 to 9, each compared with the width of '0'.
        for (const char digit : QByteArrayLiteral("123456789"))
            QCOMPARE(metrics.horizontalAdvance(QLatin1Char(digit)), width);
    }

    void theTopBarNamesTheBoardAndOffersSettings()
    {
        make(snapshot());
        // The device name follows the title after a separator with two spaces on each side.
        QCOMPARE(label("boardDeviceName")->text(), QStringLiteral("  \u00B7  Hall display"));
        QCOMPARE(button("boardSettings")->toolTip(), QStringLiteral("Settings"));
        press("boardSettings");
        QCOMPARE(m_settingsRequests, 1);
    }

    // A long facility name takes at most its share; the banner and the buttons keep their room.
    void aLongTitleIsCutBeforeTheBannerAndTheButtons()
    {
        BoardData data = snapshot();
        // 12 repeats of the 14-character phrase: 168 characters.
        data.projectName = QStringLiteral("Kestrel Works ").repeated(12);
        make(data);
        announce(call("1", CallStatus::pending, ago(0s)));
        const QRect title = widget("boardTitle")->geometry();
        const QRect shownBanner = banner()->geometry();
        const QRect settings = widget("boardSettings")->geometry();
        QVERIFY(title.right() < widget("boardDeviceName")->geometry().left());
        QVERIFY(widget("boardDeviceName")->geometry().right() < shownBanner.left());
        // The banner keeps its natural width; the title is the part that gets cut.
        QCOMPARE(shownBanner.width(), banner()->naturalWidth());
        // Settings stays flush with the right edge of the top bar.
        QCOMPARE(settings.right(), widget("boardTopBar")->width() - 1);
    }

    void goingAwayEndsTheChannelAndIgnoresALateReply()
    {
        make(snapshot());
        // The QPointer shows whether the channel was deleted along with the controller.
        QPointer<Realtime> channel = m_channel;
        m_api->held = { QStringLiteral("board") };
        // The board starts a fetch that is held, and the data changes while the fetch is open.
        Q_EMIT m_channel->changes(QStringLiteral("call.offered"));
        m_api->boardData.calls.push_back(call("1", CallStatus::pending, ago(0s)));
        // The session disposes the board's controller as the screen goes.
        m_screen.reset();
        m_board.reset();
        QVERIFY(!channel);
        // The reply arrives after the board is gone and must change nothing.
        m_api->release();
        QTest::qWait(10);
        // Every timer of the board, its controller and its channel has stopped.
        QVERIFY(!m_clock->nextDue());
    }

    // The tests below read the board as it is drawn, in its own face.

    // On a 55-inch 1080p wall (1218 mm over 1920 px) the counts stand at least 30 mm tall at
    // the standard text size; the average time, longer, keeps its whole text on any screen.
    void figuresReadAcrossAHall_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("textSize");
        QTest::addColumn<double>("capMm");
        QTest::newRow("55 inch, 1080p") << QSize(1920, 1080) << "standard" << 30.0;
        // Rows with 0 mm only check that the texts fit.
        QTest::newRow("1280 wide") << QSize(1280, 720) << "standard" << 0.0;
        QTest::newRow("portrait tablet") << QSize(800, 1280) << "standard" << 0.0;
        QTest::newRow("1280 wide, largest") << QSize(1280, 720) << "largest" << 0.0;
        QTest::newRow("portrait tablet, largest") << QSize(800, 1280) << "largest" << 0.0;
    }
    void figuresReadAcrossAHall()
    {
        QFETCH(QSize, size);
        QFETCH(QString, textSize);
        QFETCH(double, capMm);
        useRoboto();
        m_preferences->setText(QStringLiteral("text_size"), textSize);
        BoardData data = snapshot({ call("1", CallStatus::pending, ago(12min)) });
        data.completed = 1234;
        data.avgAcceptSeconds = 3725;
        make(data);
        m_screen->resize(size);
        // Waits for the figures to take the width of the final size.
        QTRY_COMPARE(
            widget("boardFigures")->width(), size.width() - 2 * qRound(14 * m_screen->uiScale()));
        // Delivers posted layout and font updates before any measuring.
        QCoreApplication::sendPostedEvents();
        for (const char* tile : { "figureWaiting", "figureLate", "figureUnderWay",
                 "figureCompleted", "figureAvgAccept" }) {
            const QLabel* value = labelIn(widget(tile), "figureValue");
            const QFontMetricsF metrics(value->font());
            QVERIFY2(metrics.horizontalAdvance(value->text()) <= value->width(),
                qPrintable(QStringLiteral("%1 cut").arg(QLatin1String(tile))));
            const QLabel* label = labelIn(widget(tile), "figureLabel");
            QVERIFY2(
                QFontMetricsF(label->font()).horizontalAdvance(label->text()) <= label->width(),
                qPrintable(QStringLiteral("%1's label cut").arg(QLatin1String(tile))));
            // The average is exempt from the height rule; its longer text only has to fit.
            if (qstrcmp(tile, "figureAvgAccept") != 0) {
                // Converts cap height in pixels to millimetres at 1218 mm over 1920 px: 48 px
                // gives 30.45 mm.
                const double mm = metrics.capHeight() * 1218.0 / 1920.0;
                QVERIFY2(mm >= capMm,
                    qPrintable(QStringLiteral("%1: %2 mm").arg(QLatin1String(tile)).arg(mm)));
            }
        }
    }

    // The list alone has the width of plan and list together: its rows are half as large
    // again.
    void theListLayoutHasLargerRows()
    {
        useRoboto();
        make(snapshot({ call("1", CallStatus::pending, ago(2min)) }));
        const auto titleSize = [this] {
            return labelIn(widget("boardCall_1"), "boardCallTitle")->font().pixelSize();
        };
        // 18 px in split. Two presses, to map and then list, give 27 px (1.5 × 18), and a third
        // press returns to split.
        QCOMPARE(titleSize(), 18);
        press("boardLayout");
        press("boardLayout");
        QCOMPARE(titleSize(), 27);
        press("boardLayout");
        QCOMPARE(titleSize(), 18);
    }

    // Every text of the board reaches 4.5:1 on what is drawn behind it, 3:1 when large and
    // bold, measured on the rendered screen whichever scheme the system is in: rows waiting,
    // late, on the way and arrived, the figures bright and dimmed, the legend, the offline strip,
    // the new-call banner, the top bar and the names on the plan.
    void textsReachTheirContrast_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("offline");
        QTest::newRow("light system") << false << false;
        QTest::newRow("dark system") << true << false;
        QTest::newRow("light system, offline") << false << true;
        QTest::newRow("dark system, offline") << true << true;
    }
    void textsReachTheirContrast()
    {
        QFETCH(bool, dark);
        QFETCH(bool, offline);
        // Sets the system scheme, light or dark, for the test; the Theme is built from it.
        ManualAppearance appearance(dark);
        const Theme theme(appearance);
        useRoboto();
        Call onItsWay = call("3", CallStatus::accepted, ago(5min));
        onItsWay.forkliftName = QStringLiteral("FL-02");
        onItsWay.targetLocationName = QStringLiteral("Store");
        BoardData data = snapshot(
            { call("1", CallStatus::pending, ago(12min)), call("2", CallStatus::pending, ago(2min)),
                onItsWay, call("4", CallStatus::arrived, ago(7min)) });
        data.locations = { { "a", "Press 1", 20, 20 }, { "b", "Press 2", 60, 20 } };
        data.shapes
            = { PlanShape::fromJson(nlohmann::json { { "type", "zone" }, { "x", 5 }, { "y", 30 },
                { "w", 40 }, { "h", 15 }, { "color", "#22c55e" }, { "name", "Hall B" } }) };
        data.calls[0].locationId = QStringLiteral("a");
        data.calls[1].locationId = QStringLiteral("b");
        make(data);
        // The channel connects before the announcement; offline rows drop it after the banner is
        // shown.
        Q_EMIT m_channel->connected(true);
        announce(call("5", CallStatus::pending, ago(0s)));
        if (offline)
            Q_EMIT m_channel->connected(false);
        QCOMPARE(widget("boardOfflineStrip")->isVisible(), offline);
        const PlanView* plan = m_screen->findChild<PlanView*>(QStringLiteral("boardPlan"));
        QTRY_VERIFY(plan->scene() && plan->scene()->size() == plan->size());
        // The whole screen is rendered to an image and sampled from there.
        const QImage screen = m_screen->grab().toImage();

        const auto check = [&screen](const QString& what, QRect area, bool large) {
            // What is behind the text is the colour most of its box has; the text's ink is the
            // pixel that stands out most from it.
            QHash<QRgb, int> counts;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    ++counts[screen.pixel(x, y)];
            // Starting from the key 0 works because counts.value returns 0 for a colour that is
            // absent.
            QRgb behind = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.value() > counts.value(behind))
                    behind = it.key();
            // 1 is the ratio of a colour with itself, the lowest possible.
            double best = 1;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                best = std::max(best, contrastRatio(QColor(it.key()), QColor(behind)));
            const double needed = large ? 3 : 4.5;
            QVERIFY2(best >= needed,
                qPrintable(QStringLiteral("%1: %2 : 1").arg(what).arg(best, 0, 'f', 2)));
        };
        int checked = 0;
        for (QLabel* text : m_screen->findChildren<QLabel*>()) {
            if (!text->isVisibleTo(m_screen.get()) || text->text().isEmpty())
                continue;
            const QFont font = text->font();
            // Large means at least 24 px, or at least 19 px when bold.
            const bool large = font.pixelSize() >= 24
                || (font.pixelSize() >= 19 && font.weight() >= QFont::Bold);
            check(text->objectName() + QLatin1Char(' ') + text->text(),
                QRect(text->mapTo(m_screen.get(), QPoint()), text->size()), large);
            ++checked;
        }
        // More than 20 labels must be checked, so lookups that found too few labels fail.
        QVERIFY(checked > 20);
        // The banner and legend are painted rather than built from labels, so their whole areas
        // are checked at 4.5:1.
        for (const char* painted : { "boardBanner", "boardLegend" }) {
            QWidget* part = widget(painted);
            check(QLatin1String(painted),
                QRect(part->mapTo(m_screen.get(), QPoint()), part->size()), false);
        }
        const QPoint origin = plan->mapTo(m_screen.get(), QPoint());
        std::vector<QRectF> names = plan->scene()->nameBoxes();
        const std::vector<QRectF> zones = plan->scene()->zoneNameBoxes();
        names.insert(names.end(), zones.begin(), zones.end());
        // Two location names and one zone name.
        QCOMPARE(names.size(), std::size_t(3));
        for (const QRectF& name : names)
            check(QStringLiteral("a name on the plan"),
                name.toAlignedRect().translated(origin).adjusted(1, 1, -1, -1), false);
    }

private:
    void make(BoardData data, bool wait = true)
    {
        // The snapshot must be in place before start, which fetches it.
        m_api->boardData = std::move(data);
        // The screen takes ownership of the player; m_player keeps a pointer for reading what was
        // played.
        auto player = std::make_unique<CountingPlayer>();
        m_player = player.get();
        const DeviceMe me
            = test::deviceOf(DeviceKind::board, QStringLiteral("Hall display"))
                  .with(&DeviceMe::deviceId, QStringLiteral("b1"))
                  .with(&DeviceMe::projectName, QStringLiteral("Facility from the record"));
        m_board = std::make_unique<BoardController>(
            *m_api,
            [this](const QString& baseUrl, const QString& token) {
                // The controller owns the channel it receives; m_channel is kept only so tests can
                // emit its signals.
                auto channel = std::make_unique<Realtime>(baseUrl, token, *m_clock, m_random);
                m_channel = channel.get();
                return channel;
            },
            *m_clock);
        m_board->start();
        m_screen = std::make_unique<BoardScreen>(
            me, *m_board, *m_api, [this] { ++m_settingsRequests; }, *m_preferences,
            std::move(player), *m_clock);
        m_screen->resize(1280, 720);
        m_screen->show();
        // The window must be exposed before geometry and visibility can be checked.
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
        // Waiting for the figures means the first snapshot has been applied.
        if (wait)
            QTRY_VERIFY(widget("boardFigures")->isVisible());
    }

    // Raises `next` at the server and lets the board hear of it.
    void announce(Call next, const QString& location = {})
    {
        if (!location.isEmpty())
            next.locationName = location;
        m_api->boardData.calls.push_back(next);
        Q_EMIT m_channel->changes(QStringLiteral("call.offered"));
        // The banner naming the new location proves the board fetched the new data and announced
        // the call.
        QTRY_COMPARE(banner()->text().contains(next.locationName), true);
    }

    Timestamp ago(std::chrono::seconds duration) const
    {
        // Now is cut to microseconds, the Timestamp's unit, before the duration is subtracted; a
        // negative duration gives a future time.
        return std::chrono::time_point_cast<std::chrono::microseconds>(m_clock->now()) - duration;
    }

    QWidget* widget(const char* name) const
    {
        auto* found = m_screen->findChild<QWidget*>(QLatin1String(name));
        // A missing object name ends the whole run and prints the name.
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QLabel* label(const char* name) const { return qobject_cast<QLabel*>(widget(name)); }
    QToolButton* button(const char* name) const { return qobject_cast<QToolButton*>(widget(name)); }
    void press(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    NewCallBanner* banner() const { return qobject_cast<NewCallBanner*>(widget("boardBanner")); }
    static QLabel* labelIn(QWidget* parent, const char* name)
    {
        return parent->findChild<QLabel*>(QLatin1String(name));
    }
    QString figure(const char* tile) const { return labelIn(widget(tile), "figureValue")->text(); }
    QString figureLabel(const char* tile) const
    {
        return labelIn(widget(tile), "figureLabel")->text();
    }
    QColor figureColor(const char* tile) const
    {
        return labelIn(widget(tile), "figureValue")->palette().color(QPalette::WindowText);
    }
    QString waited(const QString& id) const
    {
        return labelIn(widget(qPrintable(QStringLiteral("boardCall_") + id)), "boardCallWaited")
            ->text();
    }
    static bool isLate(QWidget* row)
    {
        // A row counts as late when its waited label is in the colour 0xFFFCA5A5.
        return labelIn(row, "boardCallWaited")->palette().color(QPalette::WindowText)
            == QColor(0xFFFCA5A5);
    }
    // The ids of the listed calls, top to bottom.
    QStringList rowOrder() const
    {
        QList<QWidget*> rows;
        for (QWidget* row : m_screen->findChildren<QWidget*>())
            if (row->objectName().startsWith(QStringLiteral("boardCall_")))
                rows << row;
        std::sort(rows.begin(), rows.end(),
            [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
        QStringList ids;
        for (const QWidget* row : rows)
            ids << row->objectName().mid(10);
        return ids;
    }
    QStringList lateRows() const
    {
        QStringList ids;
        for (const QString& id : rowOrder())
            if (isLate(widget(qPrintable(QStringLiteral("boardCall_") + id))))
                ids << id;
        // Sorted by id, so the comparisons do not depend on row order.
        ids.sort();
        return ids;
    }
    // Which of plan and list the body shows.
    QString shownParts() const
    {
        QStringList parts;
        if (widget("boardPlan")->isVisible())
            parts << QStringLiteral("plan");
        if (widget("boardCallList")->isVisible())
            parts << QStringLiteral("list");
        return parts.join(QLatin1Char(' '));
    }

    QFont m_font;
    std::unique_ptr<ManualClock> m_clock;
    FixedRandom m_random { { 0.5 } };
    std::unique_ptr<MemoryPreferences> m_preferences;
    std::unique_ptr<FakeApi> m_api;
    std::unique_ptr<BoardController> m_board;
    std::unique_ptr<BoardScreen> m_screen;
    CountingPlayer* m_player = nullptr;
    Realtime* m_channel = nullptr;
    int m_settingsRequests = 0;
};

} // namespace kestrolan

// With the widgets library this runs under QApplication and registers the class as
// board_screen_test.
KESTROLAN_TEST_MAIN(kestrolan::BoardScreenTest)
#include "board_screen_test.moc"
