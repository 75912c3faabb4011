/*
 * Feeds one server-supplied string, in markup, entity, direction-mark and 200-character variants,
 * into every name and text field of calls, the device, its call types and the setup options. It
 * then opens the location screen, its confirmation and destination dialogs and the setup screen.
 * For each, checkTexts finds every visible label or button showing the string, requires labels to
 * be plain text and requires each to fit inside its top-level window. openDialog polls because a
 * dialog may not be visible right after its button is clicked.
 */
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "screens/location/call_button.h"
#include "screens/location/location_screen.h"
#include "screens/pairing/setup_screen.h"
#include "server/server_config.h"
#include "support/fake_api.h"
#include "test_runner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrolan;
using kestrolan::test::FakeApi;

namespace {

const QString here = QStringLiteral("loc-here");

// What a button draws of its text: "&&" is an ampersand, a single "&" marks a shortcut key.
QString drawn(const QString& text)
{
    // For "A&&B" this yields "A&B" and for "&Save" it yields "Save"; a lone trailing "&" is kept.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Every label or button that shows `text` (or the start of it) shows it literally and stays
// inside the window; a rich-text label would read files from the terminal's disk for <img>.
// Buttons never interpret markup; labels must be told.
void checkTexts(QWidget* root, const QString& text, const char* where)
{
    // Matching on the first 12 characters also finds a widget that shortens long text; for the
    // 200-character row the start is "Warehouse in".
    const QString start = text.left(12);
    int shown = 0;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        const QString shownText = label ? label->text()
            : button                    ? drawn(button->text())
                                        : QString();
        // Widgets hidden under root are skipped, so only what the user can see is checked.
        if (!widget->isVisibleTo(root) || !shownText.contains(start))
            continue;
        ++shown;
        QVERIFY2(!label || label->textFormat() == Qt::PlainText,
            qPrintable(
                QStringLiteral("%1: %2 interprets markup").arg(where, widget->objectName())));
        // The widget's rectangle in its window's coordinates, whatever its nesting depth.
        const QRect inWindow(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
        QVERIFY2(widget->window()->rect().contains(inWindow),
            qPrintable(QStringLiteral("%1: %2 overflows").arg(where, widget->objectName())));
    }
    // Fails when no widget showed the text, so a screen that dropped the name cannot pass.
    QVERIFY2(shown > 0, where);
}

QDialog* openDialog(QWidget* screen, const QString& name)
{
    QDialog* dialog = nullptr;
    // Processes events until a visible dialog with that object name exists or qWaitFor times out;
    // the last visible match wins.
    const bool opened = QTest::qWaitFor([&] {
        for (QDialog* candidate : screen->findChildren<QDialog*>(name))
            if (candidate->isVisible())
                dialog = candidate;
        return dialog != nullptr;
    });
    // Returns null after a warning; each caller verifies the pointer.
    if (!opened)
        qWarning("%s did not open", qPrintable(name));
    return dialog;
}

} // namespace

class ServerTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    void namesFromTheServerAreShownLiterally_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << QStringLiteral("<b>Press</b> 4");
        QTest::newRow("image") << QStringLiteral("<img src=\"/etc/hostname\">Dock");
        QTest::newRow("entity") << QStringLiteral("Fish &amp; chips");
        QTest::newRow("right-to-left mark") << QStringLiteral("\u200FStore A");
        // Cut to exactly 200 characters from the repeated phrase.
        QTest::newRow("200 characters")
            << QStringLiteral("Warehouse inbound dock ").repeated(9).left(200);
    }

    void namesFromTheServerAreShownLiterally()
    {
        QFETCH(QString, name);
        QTemporaryDir installDir;
        MemoryPreferences preferences;
        ServerConfig serverConfig(preferences, installDir.path());
        ManualClock clock;
        FixedRandom random({ 0.5 });
        FakeApi api;

        Call open;
        open.id = QStringLiteral("1");
        open.locationId = here;
        open.locationName = name;
        open.callTypeId = QStringLiteral("simple");
        open.callTypeName = name;
        open.callTypeColor = QStringLiteral("#2E7D32");
        open.status = CallStatus::accepted;
        open.forkliftName = name;
        open.note = name;
        // A second call, from elsewhere with this location as its target, so the screen also shows
        // an incoming call whose target name is the string.
        Call waiting = open;
        waiting.id = QStringLiteral("2");
        waiting.locationId = QStringLiteral("elsewhere");
        waiting.targetLocationId = here;
        waiting.targetLocationName = name;
        waiting.stationStatus = QStringLiteral("waiting");
        api.active = { open, waiting };
        CallsController controller(
            api,
            std::make_unique<Realtime>(
                QStringLiteral("http://127.0.0.1:9"), QStringLiteral("t"), clock, random),
            nullptr, [] {}, clock);
        // refresh asks the fake for api.active; waitFor runs it to the end before the screen is
        // built.
        QCoro::waitFor(controller.refresh());

        DeviceMe me;
        me.deviceId = QStringLiteral("d1");
        me.name = name;
        me.projectName = name;
        me.locationId = here;
        me.locationName = name;
        CallType simple;
        simple.id = QStringLiteral("free");
        simple.name = name;
        simple.color = QStringLiteral("#1565C0");
        CallType transport = simple;
        transport.id = QStringLiteral("transport");
        transport.flow = CallFlow::transport;
        // Two targets, both named with the string, fill the destination dialog.
        transport.targets = { { QStringLiteral("t1"), name }, { QStringLiteral("t2"), name } };
        me.callTypes = { simple, transport };

        LocationScreen screen(
            me, &controller, [] {}, []() -> QCoro::Task<> { co_return; }, serverConfig, clock);
        screen.resize(1280, 720);
        screen.show();
        // Texts are checked only once the window is exposed and laid out at 1280 by 720.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        checkTexts(&screen, name, "open calls");

        // The button's object name is callButton_ plus the call type's id.
        screen.findChild<CallButton*>(QStringLiteral("callButton_free"))->click();
        QDialog* confirm = openDialog(&screen, QStringLiteral("confirmCallDialog"));
        QVERIFY(confirm);
        checkTexts(confirm, name, "confirmation");
        // Rejecting hides this dialog before the next button opens its own.
        confirm->reject();

        screen.findChild<CallButton*>(QStringLiteral("callButton_transport"))->click();
        QDialog* destination = openDialog(&screen, QStringLiteral("chooseTargetDialog"));
        QVERIFY(destination);
        checkTexts(destination, name, "destination");
        destination->reject();

        SetupOptions options;
        options.projectName = name;
        options.locations = { { QStringLiteral("l1"), name, true } };
        SetupScreen setup(options, QStringLiteral("Tablet"),
            [](Assignment, QString) -> QCoro::Task<> { co_return; });
        // The setup screen is checked in portrait, 800 by 1280.
        setup.resize(800, 1280);
        setup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&setup));
        checkTexts(&setup, name, "setup");
    }
};

KESTROLAN_TEST_MAIN(ServerTextTest)
#include "server_text_test.moc"
