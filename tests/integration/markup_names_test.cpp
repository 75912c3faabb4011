#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "test_runner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

namespace {

// Every visible label that holds markup or an entity from the server shows it as text.
void checkLiteral(QWidget* root, const char* where)
{
    int literal = 0;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisible()
            || !(label->text().contains(QLatin1Char('<'))
                || label->text().contains(QLatin1String("&amp;"))))
            continue;
        ++literal;
        QVERIFY2(label->textFormat() == Qt::PlainText,
            qPrintable(QStringLiteral("%1: %2 reads markup").arg(where, label->text())));
    }
    QVERIFY2(literal > 0, where);
}

// With KESTROLAN_SCREENSHOT_DIR set, the screens are kept as PNG files for a person to look at.
void keep(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("KESTROLAN_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QDialog* visibleDialog(const ClientDevice& device, const QString& name)
{
    for (QDialog* dialog : device.root().window()->findChildren<QDialog*>(name))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

// A facility whose names hold markup, served by the simulator: a location terminal is paired
// through the screens as a person would, and every name shows as the text it is.
class MarkupNamesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesWithMarkupAreShownAsText()
    {
        Simulator sim({ QStringLiteral("--facility"),
            qEnvironmentVariable("KESTROLAN_SOURCE_DIR")
                + QStringLiteral("/sim/facilities/markup.json") });
        ClientDevice device;
        QTRY_COMPARE(device.screen(), QStringLiteral("connectScreen"));
        device.root().session()._serverChanged(sim.address());
        device.continueWith(sim);
        QTRY_COMPARE(device.topPage()->objectName(), QStringLiteral("setupScreen"));
        QTest::qWait(100);
        checkLiteral(device.topPage(), "setup");
        keep(device.topPage()->window(), QStringLiteral("markup_setup"));

        device.click(QStringLiteral("choice_loc-line"));
        device.click(QStringLiteral("setupSave"));
        QVERIFY(device.runUntil([&] { return device.screen() == "locationScreen"; }, 10s));

        device.click(QStringLiteral("callButton_ct-transport"));
        QTRY_VERIFY(visibleDialog(device, QStringLiteral("chooseTargetDialog")));
        QDialog* destination = visibleDialog(device, QStringLiteral("chooseTargetDialog"));
        QVERIFY(destination->findChild<QAbstractButton*>(QStringLiteral("targetTile_loc-dock"))
                    ->text()
                    .contains(QLatin1String("<img")));
        keep(destination->window(), QStringLiteral("markup_destination"));
        QTest::mouseClick(
            destination->findChild<QAbstractButton*>(QStringLiteral("targetTile_loc-store")),
            Qt::LeftButton);

        // The new call is listed with the names of its type and its destination.
        QVERIFY(device.runUntil(
            [&] {
                return !device.root().screen()->findChildren<QLabel*>("openCallStatus").isEmpty();
            },
            5s));
        QTest::qWait(100);
        checkLiteral(device.root().screen(), "location screen");
        keep(device.root().window(), QStringLiteral("markup_location"));

        device.click(QStringLiteral("callButton_ct-simple"));
        QTRY_VERIFY(visibleDialog(device, QStringLiteral("confirmCallDialog")));
        QDialog* confirm = visibleDialog(device, QStringLiteral("confirmCallDialog"));
        QTest::qWait(100);
        checkLiteral(confirm, "confirmation");
        keep(confirm->window(), QStringLiteral("markup_confirmation"));
        confirm->reject();
    }
};

KESTROLAN_TEST_MAIN(MarkupNamesTest)
#include "markup_names_test.moc"
