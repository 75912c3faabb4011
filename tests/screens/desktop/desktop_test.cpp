/*
 * Tests the window control: full screen at start unless the exact argument --windowed is given,
 * F11 toggling the mode (on auto-repeat too, never with a modifier), bringing a minimised window
 * to the front, and asking before exit. Shell builds a plain window with a Desktop, its
 * DesktopShortcuts, an ExitAppButton and a text field, as the program's start-up does.
 * Desktop::init shows the window, so nothing is visible until it runs; showActive starts windowed
 * and waits for activation so simulated keys reach the window. init and cleanup switch the default
 * locale to English and back to C, so the dialog's texts compare against English strings.
 */
#include "desktop/desktop.h"
#include "desktop/desktop_shortcuts.h"
#include "desktop/exit_app_button.h"
#include "desktop/exit_app_dialog.h"
#include "test_runner.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace kestrolan;

namespace {

// The program's window as main() sets it up: window control, its shortcuts and a page with an
// exit button and a text field.
struct Shell {
    Shell()
    {
        window.resize(800, 600);
        // The layout makes the button and field children of the window, so they go when the window
        // goes.
        desktop = new Desktop(window);
        new DesktopShortcuts(*desktop, window);
        exit = new ExitAppButton;
        field = new QLineEdit;
        field->setObjectName(QStringLiteral("field"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(exit);
        layout->addWidget(field);
    }

    void showActive()
    {
        desktop->init({ QStringLiteral("--windowed") });
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Keys go straight to the window handle, not to a focused widget; a repeat sends only the
    // press, as a held key does between its first press and its release.
    void pressF11(Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QTest::simulateEvent(
            window.windowHandle(), true, Qt::Key_F11, modifiers, QString(), repeat);
        if (!repeat)
            QTest::simulateEvent(
                window.windowHandle(), false, Qt::Key_F11, modifiers, QString(), false);
    }

    // The returned dialog is whatever the button holds after the click.
    ExitAppDialog* openExitQuestion()
    {
        QTest::mouseClick(exit, Qt::LeftButton);
        return exit->dialog();
    }

    QWidget window;
    Desktop* desktop;
    ExitAppButton* exit;
    QLineEdit* field;
};

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en"))); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Only an argument exactly equal to --windowed counts: another case, an appended value, a
    // single dash, surrounding space or being part of a longer argument all leave full screen.
    void startGoesFullScreenUnlessExactlyWindowed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("no arguments") << QStringList() << true;
        QTest::newRow("--windowed") << QStringList { "--windowed" } << false;
        QTest::newRow("among others") << QStringList { "--verbose", "--windowed", "x" } << false;
        QTest::newRow("upper case") << QStringList { "--Windowed" } << true;
        QTest::newRow("value appended") << QStringList { "--windowed=1" } << true;
        QTest::newRow("single dash") << QStringList { "-windowed" } << true;
        QTest::newRow("surrounding space") << QStringList { " --windowed" } << true;
        QTest::newRow("inside another argument") << QStringList { "--windowed --x" } << true;
    }

    void startGoesFullScreenUnlessExactlyWindowed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, fullScreen);
        Shell shell;
        QSignalSpy changes(shell.desktop, &Desktop::fullScreenChanged);
        shell.desktop->init(arguments);
        QVERIFY(shell.window.isVisible());
        QCOMPARE(shell.window.isFullScreen(), fullScreen);
        QCOMPARE(shell.desktop->fullScreen(), fullScreen);
        // fullScreenChanged fires once when start-up enters full screen, and not at all when the
        // window stays windowed.
        QCOMPARE(changes.size(), fullScreen ? 1 : 0);
        QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    }

    void f11AloneTogglesAlsoOnAutoRepeat()
    {
        Shell shell;
        shell.showActive();
        QVERIFY(!shell.desktop->fullScreen());
        shell.pressF11();
        QVERIFY(shell.desktop->fullScreen());
        QVERIFY(shell.window.isFullScreen());
        // Each repeated press toggles again, so holding F11 flips the mode at every repeat.
        shell.pressF11(Qt::NoModifier, true);
        QVERIFY(!shell.desktop->fullScreen());
        QVERIFY(!shell.window.isFullScreen());
        shell.pressF11(Qt::NoModifier, true);
        QVERIFY(shell.desktop->fullScreen());
    }

    // Every modifier, the system key included, stops F11 from toggling.
    void f11WithAModifierDoesNothing_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("system key") << Qt::KeyboardModifiers(Qt::MetaModifier);
    }

    void f11WithAModifierDoesNothing()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Shell shell;
        shell.showActive();
        shell.pressF11(modifiers);
        QVERIFY(!shell.desktop->fullScreen());
        QVERIFY(!shell.window.isFullScreen());
    }

    // F11 must toggle both when the text field, which takes key input, has the focus and when
    // nothing has it.
    void f11WorksWhateverHasTheFocus()
    {
        Shell shell;
        shell.showActive();
        shell.field->setFocus();
        shell.pressF11();
        QVERIFY(shell.desktop->fullScreen());
        shell.field->clearFocus();
        shell.pressF11();
        QVERIFY(!shell.desktop->fullScreen());
    }

    void bringToFrontRestoresAMinimisedWindowAndKeepsFullScreen_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("window") << QStringList { "--windowed" } << false;
        QTest::newRow("full screen") << QStringList() << true;
    }

    void bringToFrontRestoresAMinimisedWindowAndKeepsFullScreen()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, fullScreen);
        Shell shell;
        shell.desktop->init(arguments);
        // Another window takes activation before minimising, so bringToFront has to restore and
        // activate the window.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        shell.window.showMinimized();
        QVERIFY(shell.window.isMinimized());

        shell.desktop->bringToFront();
        QVERIFY(!shell.window.isMinimized());
        // Coming back keeps the mode init chose rather than dropping to a normal window.
        QCOMPARE(shell.window.isFullScreen(), fullScreen);
        QVERIFY(shell.window.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    }

    // Without init the window was never shown, and bringToFront must not show it.
    void bringToFrontLeavesAWindowNotShownYetHidden()
    {
        Shell shell;
        shell.desktop->bringToFront();
        QVERIFY(!shell.window.isVisible());
    }

    void exitAsksFirstAndOnlyYesCloses()
    {
        Shell shell;
        shell.showActive();
        ExitAppDialog* question = shell.openExitQuestion();
        QVERIFY(question);
        QVERIFY(question->isVisible());
        QVERIFY(question->isModal());
        QCOMPARE(question->findChild<QLabel*>("exitAppTitle")->text(),
            QStringLiteral("Close Kestrolan?"));
        QCOMPARE(question->findChild<QLabel*>("exitAppText")->text(),
            QStringLiteral("While the app is closed, this device gets no calls."));
        auto* cancel = question->findChild<QPushButton*>("exitAppCancel");
        auto* confirm = question->findChild<QPushButton*>("exitAppConfirm");
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(confirm->text(), QStringLiteral("Exit"));
        // Both answer buttons are at least 48 px tall, so they work as touch targets.
        QVERIFY(cancel->height() >= 48 && confirm->height() >= 48);
        QVERIFY(shell.window.isVisible());

        QTest::mouseClick(confirm, Qt::LeftButton);
        // QTRY waits because the window may close only after the click has returned.
        QTRY_VERIFY(!shell.window.isVisible());
    }

    void exitQuestionAnsweredOtherwiseKeepsRunning_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("escape") << "escape";
        QTest::newRow("window closed") << "close";
    }

    void exitQuestionAnsweredOtherwiseKeepsRunning()
    {
        QFETCH(QString, answer);
        Shell shell;
        shell.showActive();
        shell.field->setText(QStringLiteral("typed"));
        // The QPointer turns null once the dialog is deleted, which QTRY below waits for; every
        // answer other than Exit must delete it.
        QPointer<ExitAppDialog> question = shell.openExitQuestion();
        QVERIFY(QTest::qWaitForWindowExposed(question));
        if (answer == QLatin1String("cancel"))
            QTest::mouseClick(question->findChild<QPushButton*>("exitAppCancel"), Qt::LeftButton);
        else if (answer == QLatin1String("escape"))
            QTest::keyClick(question, Qt::Key_Escape);
        else
            question->close();
        QTRY_VERIFY(!question);
        QVERIFY(shell.window.isVisible());
        // The typed text survives and the button lets go of its dialog, so a later tap can ask
        // again.
        QCOMPARE(shell.field->text(), QStringLiteral("typed"));
        QVERIFY(!shell.exit->dialog());
    }

    void secondTapWhileAskingOpensNoSecondQuestion()
    {
        Shell shell;
        shell.showActive();
        ExitAppDialog* first = shell.openExitQuestion();
        QCOMPARE(shell.exit->dialog(), first);
        // The click is invoked on the button directly, as a second tap would trigger it while the
        // modal question is open.
        QMetaObject::invokeMethod(shell.exit, "click");
        QCOMPARE(shell.exit->dialog(), first);
        // Only one exit dialog exists among the window's children.
        QCOMPARE(shell.window.findChildren<ExitAppDialog*>().size(), 1);
    }

    void exitButtonIsATouchTargetWithTooltip()
    {
        Shell shell;
        QCOMPARE(shell.exit->toolTip(), QStringLiteral("Exit"));
        // At least 48 by 48 px makes the exit button a touch target.
        QVERIFY(
            shell.exit->minimumSize().height() >= 48 && shell.exit->minimumSize().width() >= 48);
        QVERIFY(!shell.exit->icon().isNull());
    }
};

KESTROLAN_TEST_MAIN(DesktopTest)
#include "desktop_test.moc"
