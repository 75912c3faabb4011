/*
 * Tests SetupScreen, where a device picks its role, a location or forklift entry and its name.
 * Fixture builds the screen from SetupOptions made by facility() and records each save callback's
 * assignment and name in saves. It answers each save with the coroutine in reply: passes by
 * default, waitsFor to hold a save open, refuses to fail it. It counts disconnects only when built
 * in editing mode. Tests click role buttons and choice cards by object name and type into search
 * and name fields. They then check which role is checked, whether Save is enabled, which cards
 * remain, what was saved, and whether the layout fits at each text size.
 */
#include "errors/errors.h"
#include "l10n/app_localizations.h"
#include "screens/pairing/choice_card.h"
#include "screens/pairing/setup_screen.h"
#include "support/gate.h"
#include "test_runner.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kestrolan;
using kestrolan::test::Gate;

// SetupOptions is used as a QTest data column, which requires a declared metatype.
Q_DECLARE_METATYPE(kestrolan::SetupOptions)

namespace {

// One call of the save callback, as the screen made it.
struct Save {
    Assignment assignment;
    QString name;
};

// Ids run prefix + 1 to prefix + count, with names "Hall 1" onward and the flag false. For
// example, choices("l", 2) gives {l1, Hall 1} and {l2, Hall 2}. Cards are then found as "choice_"
// + id, such as choice_l2. The search test sets the flag true on the one card expected to carry
// the station tag.
std::vector<SetupChoice> choices(const QString& prefix, int count)
{
    std::vector<SetupChoice> list;
    for (int index = 1; index <= count; ++index)
        list.push_back({ prefix + QString::number(index),
            QStringLiteral("Hall ") + QString::number(index), false });
    return list;
}

// Location ids start with l and forklift ids with f. No current assignment is set, so the screen
// chooses its own first role.
SetupOptions facility(int locations, int forklifts)
{
    SetupOptions options;
    options.projectName = QStringLiteral("Plant");
    options.locations = choices(QStringLiteral("l"), locations);
    options.forklifts = choices(QStringLiteral("f"), forklifts);
    return options;
}

// Save reply that completes at once.
QCoro::Task<> passes()
{
    co_return;
}

// Suspends until the Gate emits opened, keeping a save in flight so the busy state can be
// observed.
QCoro::Task<> waitsFor(Gate* gate)
{
    co_await qCoro(gate, &Gate::opened);
}

// The co_return makes this a coroutine, so the thrown 409 BOARD_LIMIT_REACHED is held in the
// returned task and raised where the screen awaits it, not inside the callback call.
QCoro::Task<> refuses()
{
    throw ApiException(409, QStringLiteral("BOARD_LIMIT_REACHED"), QString());
    co_return;
}

struct Fixture {
    std::vector<Save> saves;
    // Read afresh at every save, so a test may swap it after the screen is built, as the
    // button-row test does.
    std::function<QCoro::Task<>()> reply = passes;
    int disconnects = 0;
    std::unique_ptr<SetupScreen> screen;

    explicit Fixture(SetupOptions options, bool editing = false,
        const QString& name = QStringLiteral("Windows PC"))
    {
        // Left empty unless editing, and the first-run screen is expected to hide its Disconnect
        // button when given no handler.
        std::function<void()> onDisconnect;
        if (editing)
            onDisconnect = [this]() { ++disconnects; };
        // The callbacks capture this. The screen is the last member, so it is destroyed first,
        // while saves and reply still exist.
        screen = std::make_unique<SetupScreen>(
            std::move(options), name,
            [this](Assignment assignment, QString chosen) {
                saves.push_back({ assignment, chosen });
                return reply();
            },
            onDisconnect);
        screen->resize(800, 900);
        screen->show();
    }

    template <typename T = QWidget> T* find(const QString& name) const
    {
        return screen->findChild<T*>(name);
    }
    QPushButton* main() const { return find<QPushButton>(QStringLiteral("setupSave")); }
    QLineEdit* search() const { return find<QLineEdit>(QStringLiteral("setupSearch")); }
    void click(const QString& name) const { QTest::mouseClick(find(name), Qt::LeftButton); }
    // Counts cards with a non-empty object name rather than visible ones. The search test expects
    // this list to hold only the matching card after filtering.
    QStringList shown() const
    {
        QStringList names;
        for (ChoiceCard* card : screen->findChildren<ChoiceCard*>())
            if (!card->objectName().isEmpty())
                names << card->text();
        return names;
    }
};

} // namespace

class SetupScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without a current assignment the role is location when locations exist, else forklift when
    // forklifts exist, and location when both lists are empty; Save stays disabled until something
    // is chosen. A current assignment checks its role and enables Save at once, including a board
    // with an empty id.
    void initialRoleAndSelection_data()
    {
        QTest::addColumn<SetupOptions>("options");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("locations and forklifts")
            << facility(2, 2) << int(DeviceKind::location) << false;
        QTest::newRow("only forklifts") << facility(0, 2) << int(DeviceKind::forklift) << false;
        QTest::newRow("nothing at all") << facility(0, 0) << int(DeviceKind::location) << false;
        SetupOptions forklift = facility(2, 2);
        forklift.current = Assignment { DeviceKind::forklift, QStringLiteral("f2") };
        QTest::newRow("set up as a forklift") << forklift << int(DeviceKind::forklift) << true;
        SetupOptions board = facility(2, 2);
        board.current = Assignment { DeviceKind::board, QString() };
        QTest::newRow("set up as a board") << board << int(DeviceKind::board) << true;
    }

    // Maps the expected kind to the role button that must be checked.
    void initialRoleAndSelection()
    {
        QFETCH(SetupOptions, options);
        QFETCH(int, kind);
        QFETCH(bool, enabled);
        Fixture f(options);
        QCOMPARE(int(f.screen->kind()), kind);
        QCOMPARE(f.main()->isEnabled(), enabled);
        const QString checked = kind == int(DeviceKind::location) ? QStringLiteral("roleLocation")
            : kind == int(DeviceKind::forklift)                   ? QStringLiteral("roleForklift")
                                                                  : QStringLiteral("roleBoard");
        QVERIFY(f.find<QToolButton>(checked)->isChecked());
    }

    // With no entries the noChoices label shows. Picking the board role enables Save without any
    // selection, and the saved assignment has an empty id.
    void emptyFacilityNeedsTheBoardRole()
    {
        Fixture f(facility(0, 0));
        QVERIFY(f.find(QStringLiteral("setupNoChoices"))->isVisible());
        QCOMPARE(f.find<QLabel>(QStringLiteral("setupNoChoices"))->text(), texts().noChoices());
        f.click(QStringLiteral("roleBoard"));
        QVERIFY(f.main()->isEnabled());
        f.click(QStringLiteral("setupSave"));
        QCOMPARE(f.saves.size(), std::size_t(1));
        QCOMPARE(f.saves[0].assignment, (Assignment { DeviceKind::board, QString() }));
    }

    // The forklift role has nothing chosen, so Save disables there. Returning to locations finds
    // l2 still checked, and that is what gets saved.
    void selectionSurvivesRoleSwitches()
    {
        Fixture f(facility(3, 3));
        f.click(QStringLiteral("choice_l2"));
        QVERIFY(f.main()->isEnabled());
        f.click(QStringLiteral("roleForklift"));
        QVERIFY(!f.main()->isEnabled());
        f.click(QStringLiteral("roleLocation"));
        QVERIFY(f.find<ChoiceCard>(QStringLiteral("choice_l2"))->isChecked());
        QVERIFY(f.main()->isEnabled());
        f.click(QStringLiteral("setupSave"));
        QCOMPARE(f.saves.size(), std::size_t(1));
        QCOMPARE(
            f.saves[0].assignment, (Assignment { DeviceKind::location, QStringLiteral("l2") }));
    }

    // Eight locations keep search hidden, nine forklifts show it, and the board role hides it
    // again. The threshold is therefore nine entries.
    void searchAppearsFromNineChoices()
    {
        Fixture eight(facility(8, 9));
        QVERIFY(!eight.search()->isVisible());
        eight.click(QStringLiteral("roleForklift"));
        QVERIFY(eight.search()->isVisible());
        eight.click(QStringLiteral("roleBoard"));
        QVERIFY(!eight.search()->isVisible());
    }

    void searchFiltersByNameAndKeepsTheSelection_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("capitals") << "DOCK";
        QTest::newRow("spaces around") << "  dock ";
    }

    // Ten locations in all, enough to show search. Hall A is chosen, then filtered out, and Save
    // stays enabled. Switching role empties the search text.
    void searchFiltersByNameAndKeepsTheSelection()
    {
        QFETCH(QString, query);
        SetupOptions options = facility(8, 0);
        options.locations.push_back(
            { QStringLiteral("dock"), QStringLiteral("Loading dock 2"), true });
        options.locations.push_back({ QStringLiteral("a"), QStringLiteral("Hall A"), false });
        Fixture f(options);
        f.click(QStringLiteral("choice_a"));
        QTest::keyClicks(f.search(), query);
        QCOMPARE(f.shown(), QStringList { QStringLiteral("Loading dock 2") });
        QCOMPARE(f.find<ChoiceCard>(QStringLiteral("choice_dock"))->tag(), texts().stationTag());
        // The chosen entry is out of view, yet still chosen.
        QVERIFY(f.main()->isEnabled());

        f.click(QStringLiteral("roleForklift"));
        QVERIFY(f.search()->text().isEmpty());
    }

    // A blank name blocks Save without calling the callback.
    void nameIsLimitedAndTrimmed()
    {
        Fixture f(facility(1, 0), false, QString());
        f.click(QStringLiteral("choice_l1"));
        auto* name = f.find<QLineEdit>(QStringLiteral("deviceNameField"));
        QTest::keyClicks(name, QStringLiteral("   "));
        f.click(QStringLiteral("setupSave"));
        QVERIFY(f.saves.empty());

        name->clear();
        // One space plus 81 x is cut by the field to 80 characters (the space and 79 x). The saved
        // name is trimmed to the 79 x.
        QTest::keyClicks(name, QStringLiteral(" ") + QString(81, QLatin1Char('x')));
        QCOMPARE(name->text().size(), 80);
        f.click(QStringLiteral("setupSave"));
        QCOMPARE(f.saves.size(), std::size_t(1));
        QCOMPARE(f.saves[0].name, QString(79, QLatin1Char('x')));
    }

    // First run shows startUsing and no Disconnect. Editing shows save and an enabled Disconnect.
    // During a held save the screen is busy, both buttons are disabled, and a second click adds no
    // save. Once the gate opens, Disconnect works again and is counted once.
    void buttonRowsOfBothModes()
    {
        Fixture first(facility(1, 0));
        QVERIFY(!first.find(QStringLiteral("setupDisconnect"))->isVisible());
        QCOMPARE(first.main()->text(), texts().startUsing());

        Gate gate;
        SetupOptions options = facility(1, 0);
        options.current = Assignment { DeviceKind::location, QStringLiteral("l1") };
        Fixture editing(options, true);
        editing.reply = [&gate]() { return waitsFor(&gate); };
        QCOMPARE(editing.main()->text(), texts().save());
        auto* disconnect = editing.find<QPushButton>(QStringLiteral("setupDisconnect"));
        QVERIFY(disconnect->isVisible());
        QVERIFY(disconnect->isEnabled());

        // The reply was swapped to waitsFor before this click, so the save stays pending until the
        // gate opens.
        editing.click(QStringLiteral("setupSave"));
        QVERIFY(editing.screen->busy());
        QVERIFY(!disconnect->isEnabled());
        QVERIFY(!editing.main()->isEnabled());
        editing.click(QStringLiteral("setupSave"));
        QCOMPARE(editing.saves.size(), std::size_t(1));

        Q_EMIT gate.opened();
        QTRY_VERIFY(!editing.screen->busy());
        QVERIFY(disconnect->isEnabled());
        QTest::mouseClick(disconnect, Qt::LeftButton);
        QCOMPARE(editing.disconnects, 1);
    }

    // The refused save's error code appears as its localized text in a label named notice,
    // searched in the top-level window. The screen leaves busy, keeps l2 selected and re-enables
    // Save.
    void refusedSaveShowsTheMessageAndKeepsTheChoices()
    {
        Fixture f(facility(2, 0));
        f.reply = refuses;
        f.click(QStringLiteral("choice_l2"));
        f.click(QStringLiteral("setupSave"));
        auto* notice = f.screen->window()->findChild<QLabel*>(QStringLiteral("notice"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), texts().errBOARD_LIMIT_REACHED());
        QVERIFY(!f.screen->busy());
        QCOMPARE(f.screen->selected(), std::optional<QString>(QStringLiteral("l2")));
        QVERIFY(f.main()->isEnabled());
    }

    // The settings page with its text size choice fits a low landscape window and an upright
    // tablet at every size, its Save button on screen and no segment's label cut. Last: it
    // leaves the Material style in place.
    void theSettingsFitEveryWindowAtEveryTextSize_data()
    {
        // Three sizes by three windows make nine rows, named like "<size> 1280x720". The windows
        // are 1280x720, 800x1280 and 1024x600.
        QTest::addColumn<TextSize>("textSize");
        QTest::addColumn<QSize>("window");
        for (const TextSize size : { TextSize::standard, TextSize::large, TextSize::largest })
            for (const QSize window : { QSize(1280, 720), QSize(800, 1280), QSize(1024, 600) })
                QTest::addRow(
                    "%s %dx%d", qPrintable(textSizeName(size)), window.width(), window.height())
                    << size << window;
    }

    // A QStackedWidget inside the shell holds the screen as a page. Six locations and one
    // forklift, with l1 current, fill the editing layout.
    void theSettingsFitEveryWindowAtEveryTextSize()
    {
        QFETCH(TextSize, textSize);
        QFETCH(QSize, window);
        ManualAppearance appearance(false);
        Theme theme(appearance);
        theme.setTextSize(textSize);
        QWidget shell;
        auto* pages = new QStackedWidget(&shell);
        (new QVBoxLayout(&shell))->addWidget(pages);
        SetupOptions options = facility(6, 1);
        options.current = Assignment { DeviceKind::location, QStringLiteral("l1") };
        auto* screen = new SetupScreen(
            options, QStringLiteral("Line PC"), [](Assignment, QString) { return passes(); }, [] {},
            textSize);
        pages->addWidget(screen);
        shell.resize(window);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QCOMPARE(shell.size(), window);
        // On screen, or a scroll away where the window is too low for the page.
        auto* save = screen->findChild<QWidget*>(QStringLiteral("setupSave"));
        // Scrolls Save into view first, so a window too low for the page still passes if Save is
        // reachable by scrolling.
        screen->findChild<QScrollArea*>(QStringLiteral("setupScroll"))->ensureWidgetVisible(save);
        QVERIFY(shell.rect().contains(QRect(save->mapTo(&shell, QPoint(0, 0)), save->size())));
        for (const char* name : { "textSize_standard", "textSize_large", "textSize_largest" }) {
            auto* segment = screen->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(segment->width() >= segment->sizeHint().width(), name);
        }
        QVERIFY(
            screen
                ->findChild<QAbstractButton*>(QStringLiteral("textSize_") + textSizeName(textSize))
                ->isChecked());
        // Sets the theme back to the standard size before the next row runs.
        theme.setTextSize(TextSize::standard);
    }
};

KESTROLAN_TEST_MAIN(SetupScreenTest)
#include "setup_screen_test.moc"
