/*
 * Checks the measured look of the pairing pages: touch-target sizes, a field height that holds
 * when an error shows, cards as wide as the fields and never cut, adjacent role buttons, and
 * dialog text that fits. initTestCase builds one Theme, parented to the test object, before any
 * slot runs. Window mimics the shell's page stack so that dialogs and flows open inside it, and
 * shownCards collects the choice cards that reach the setup page's scroll viewport.
 * Locale-dependent tests run once per language and set the default locale back to English at their
 * end.
 */
#include "platform/preferences.h"
#include "screens/pairing/choice_card.h"
#include "screens/pairing/connect_screen.h"
#include "screens/pairing/device_settings.h"
#include "screens/pairing/server_dialog.h"
#include "screens/pairing/setup_screen.h"
#include "server/server_config.h"
#include "support/fake_api.h"
#include "test_runner.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kestrolan;
using namespace kestrolan::test;

namespace {

// Builds locations l1 to lN named "Hall N", with the flag set on every third one (index 3, 6, 9,
// and so on), and l1 as the current location.
SetupOptions plant(int locations)
{
    SetupOptions options;
    options.projectName = QStringLiteral("Plant");
    for (int index = 1; index <= locations; ++index)
        options.locations.push_back({ QStringLiteral("l%1").arg(index),
            QStringLiteral("Hall %1").arg(index), index % 3 == 0 });
    options.current = Assignment { DeviceKind::location, QStringLiteral("l1") };
    return options;
}

// A shell-like window whose page stack the pairing pages and dialogs open in.
struct Window {
    QWidget window;
    QStackedWidget* pages = new QStackedWidget(&window);
    // Bottom page of the stack, passed to the dialogs and flows as the widget they open from.
    QWidget* home = new QWidget;

    explicit Window(QSize size = { 1280, 800 })
    {
        pages->setObjectName(QStringLiteral("pages"));
        pages->addWidget(home);
        (new QVBoxLayout(&window))->addWidget(pages);
        window.resize(size);
        window.show();
    }
    template <typename T = QWidget> T* find(const QString& name) const
    {
        return window.findChild<T*>(name);
    }
};

// Every card that shows in the viewport, in the viewport's coordinates.
QList<QRect> shownCards(const QScrollArea& scroll)
{
    QList<QRect> cards;
    for (const ChoiceCard* card : scroll.widget()->findChildren<ChoiceCard*>()) {
        // Maps the card's top-left corner into the viewport, so the rectangle can be compared with
        // the viewport's own rect.
        const QRect place(card->mapTo(scroll.viewport(), QPoint()), card->size());
        // Cards that only partly show are kept, so a card cut at an edge fails the containment
        // check in the test.
        if (place.intersects(scroll.viewport()->rect()))
            cards << place;
    }
    return cards;
}

} // namespace

// The pairing pages at the sizes the Material style gives them: touch targets, field heights,
// cards as wide as the fields, and texts that are never cut.
class PairingLookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Created once, parented to the test object, so it lives through every slot.
    void initTestCase() { m_theme = new Theme(m_appearance, this); }

    void eyeButtonIsATouchTarget()
    {
        FakeApi api;
        MemoryPreferences preferences;
        QTemporaryDir folder;
        ServerConfig config(preferences, folder.path());
        // Empty callbacks, because this test never pairs or changes the server.
        ConnectScreen screen(api, {}, {}, config);
        screen.resize(800, 800);
        screen.show();
        auto* field = screen.findChild<QLineEdit*>(QStringLiteral("devicePasswordField"));
        auto* eye = screen.findChild<QAction*>(QStringLiteral("passwordVisibility"));
        QToolButton* button = nullptr;
        // The eye action is shown through a tool button inside the field; the one whose default
        // action is that action is the button under test.
        for (QToolButton* candidate : field->findChildren<QToolButton*>())
            if (candidate->defaultAction() == eye)
                button = candidate;
        QVERIFY(button);
        // At least 48 by 48 pixels, and lying wholly inside the field.
        QVERIFY(button->width() >= 48 && button->height() >= 48);
        QVERIFY(field->rect().contains(button->geometry()));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
    }

    void serverFieldKeepsItsHeightUnderAnError_data()
    {
        QTest::addColumn<QString>("language");
        // Each language gives the labels and buttons different text lengths.
        for (const char* language : { "en", "de", "fr", "es", "tr" })
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void serverFieldKeepsItsHeightUnderAnError()
    {
        QFETCH(QString, language);
        // Sets the process-wide default locale; the test sets it back to English at its end so
        // later rows start from English.
        QLocale::setDefault(QLocale(language));
        Window w;
        MemoryPreferences preferences;
        QTemporaryDir folder;
        ServerConfig config(preferences, folder.path());
        auto dialog = showServerDialog(w.home, QStringLiteral("https://calls.plant.local"), config);
        w.find<QLineEdit>(QStringLiteral("serverAddressField"))
            ->setText(QStringLiteral("ftp://calls.plant.local"));
        QTest::mouseClick(w.find(QStringLiteral("serverSave")), Qt::LeftButton);
        QTRY_VERIFY(w.find(QStringLiteral("serverError"))->isVisible());
        // The field stays 56 pixels high with the error shown below it.
        QTRY_COMPARE(w.find(QStringLiteral("serverAddressField"))->height(), 56);
        for (const char* name : { "serverReset", "serverCancel", "serverSave" }) {
            auto* button = w.find<QPushButton>(QString::fromLatin1(name));
            // No button is narrower than its size hint, so its text is not cut.
            QVERIFY2(button->width() >= button->sizeHint().width(), name);
        }
        QTest::mouseClick(w.find(QStringLiteral("serverCancel")), Qt::LeftButton);
        QLocale::setDefault(QLocale(QStringLiteral("en")));
    }

    void cardsAreAsWideAsTheFieldsAndNeverCut_data()
    {
        QTest::addColumn<int>("height");
        for (const int height : { 640, 700, 777, 900 })
            QTest::addRow("%d high", height) << height;
    }

    void cardsAreAsWideAsTheFieldsAndNeverCut()
    {
        QFETCH(int, height);
        // Fourteen locations overflow the scroll area at every tested height; the save callback
        // finishes at once.
        SetupScreen screen(plant(14), QStringLiteral("Line PC"),
            [](Assignment, QString) -> QCoro::Task<> { co_return; });
        screen.resize(1000, height);
        screen.show();
        // Flushes pending layout requests so widget geometry is final before it is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* scroll = screen.findChild<QScrollArea*>(QStringLiteral("setupChoicesScroll"));
        const int fieldWidth
            = screen.findChild<QLineEdit*>(QStringLiteral("deviceNameField"))->width();
        QScrollBar* bar = scroll->verticalScrollBar();
        // Six positions, alternating single steps and page steps, starting with a single step. At
        // each position every visible card must match the name field's width and lie wholly inside
        // the viewport.
        for (int step = 0; step < 6; ++step) {
            const QList<QRect> cards = shownCards(*scroll);
            QVERIFY(!cards.isEmpty());
            for (const QRect& card : cards) {
                QCOMPARE(card.width(), fieldWidth);
                QVERIFY2(scroll->viewport()->rect().contains(card),
                    qPrintable(QStringLiteral("cut at %1").arg(bar->value())));
            }
            bar->triggerAction(step % 2 ? QAbstractSlider::SliderPageStepAdd
                                        : QAbstractSlider::SliderSingleStepAdd);
        }
    }

    void rolesAreOneConnectedControl()
    {
        SetupScreen screen(plant(2), QStringLiteral("Line PC"),
            [](Assignment, QString) -> QCoro::Task<> { co_return; });
        screen.resize(1000, 800);
        screen.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget* roles = screen.findChild<QWidget*>(QStringLiteral("setupRoles"));
        QList<QToolButton*> segments;
        for (const char* name : { "roleLocation", "roleForklift", "roleBoard" })
            segments << screen.findChild<QToolButton*>(QString::fromLatin1(name));
        for (qsizetype index = 0; index < segments.size(); ++index) {
            QCOMPARE(segments[index]->parentWidget(), roles);
            if (index > 0) // a divider's width apart, never a gap
                QCOMPARE(segments[index]->x(), segments[index - 1]->geometry().right() + 2);
        }
        // The location segment starts checked, and clicking board checks board and unchecks
        // location.
        QVERIFY(segments[0]->isChecked());
        QTest::mouseClick(segments[2], Qt::LeftButton);
        QVERIFY(segments[2]->isChecked() && !segments[0]->isChecked());
    }

    void disconnectQuestionShowsItsWholeText_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : { "en", "de", "fr", "es", "tr" })
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void disconnectQuestionShowsItsWholeText()
    {
        QFETCH(QString, language);
        QLocale::setDefault(QLocale(language));
        Window w;
        FakeApi api;
        api.options = plant(2);
        MemoryPreferences preferences;
        // The flow is kept in a local for the whole test; 1234 passes the password check.
        auto flow = openDeviceSettings(w.home, api, QStringLiteral("Line PC"), preferences);
        QTest::keyClicks(w.find(QStringLiteral("settingsPasswordField")), QStringLiteral("1234"));
        QTest::mouseClick(w.find(QStringLiteral("settingsOpen")), Qt::LeftButton);
        QTRY_VERIFY(w.find(QStringLiteral("setupDisconnect")));
        QTest::mouseClick(w.find(QStringLiteral("setupDisconnect")), Qt::LeftButton);
        QTRY_VERIFY(w.find(QStringLiteral("disconnectDialog")));
        QWidget* dialog = w.find(QStringLiteral("disconnectDialog"));
        QTRY_VERIFY(dialog->isVisible());
        // Every word-wrapped label must be at least as tall as its text needs at its current
        // width, so no line is cut.
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->wordWrap())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                    qPrintable(label->text()));
        }
        QTest::mouseClick(w.find(QStringLiteral("disconnectCancel")), Qt::LeftButton);
        // Cancel and back close the dialog and the setup page before the window goes away.
        QTest::mouseClick(w.find(QStringLiteral("setupBack")), Qt::LeftButton);
        QLocale::setDefault(QLocale(QStringLiteral("en")));
    }

private:
    // The appearance that initTestCase builds the Theme from, kept as a member so it lasts for all
    // slots.
    ManualAppearance m_appearance;
    Theme* m_theme = nullptr;
};

KESTROLAN_TEST_MAIN(PairingLookTest)
#include "pairing_look_test.moc"
