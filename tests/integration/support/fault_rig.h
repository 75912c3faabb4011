#pragma once

#include "api/api_client.h"
#include "calls/calls_controller.h"
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "l10n/app_localizations.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QTest>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

// The rig of the fault matrix: one paired device of a kind against a simulator of its own,
// with what the rows observe. Header-only, for fault_matrix_test alone.
namespace kestrolan::test {

using namespace std::chrono_literals;

// The three kinds of device, each as a terminal of the demo plant would be set up.
struct Profile {
    DeviceKind kind;
    QString assignedId;
    QString screen;
    // The endpoint the device reads its calls from.
    QString readPath;
};

inline Profile profileOf(const QString& kind)
{
    if (kind == QLatin1String("forklift"))
        return { DeviceKind::forklift, QStringLiteral("fl-07"), QStringLiteral("forkliftScreen"),
            QStringLiteral("/v1/device/calls/active") };
    if (kind == QLatin1String("board"))
        return { DeviceKind::board, QString(), QStringLiteral("boardScreen"),
            QStringLiteral("/v1/device/board") };
    return { DeviceKind::location, QStringLiteral("loc-press-line-1"),
        QStringLiteral("locationScreen"), QStringLiteral("/v1/device/calls/active") };
}

// `count` calls that every kind of device sees: raised at the location terminal's own line.
inline QByteArray wasteAtTheLine(int count = 1)
{
    return QByteArrayLiteral("{\"locationId\":\"loc-press-line-1\",\"callTypeId\":\"ct-waste\",")
        + QByteArrayLiteral("\"count\":") + QByteArray::number(count) + QByteArrayLiteral("}");
}

// What the product holds on to: its objects below the root navigator, the requests still in
// flight, and the heap in use (small blocks and the large ones that are mapped apart).
struct Footprint {
    qsizetype objects = 0;
    qsizetype replies = 0;
    qint64 heap = 0;
};

inline qint64 heapInUse()
{
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd);
#else
    // Elsewhere the objects and the requests in flight are the measure.
    return 0;
#endif
}

// Lets objects deleted later go first, so that only what is still held is counted.
inline Footprint footprint(const ClientDevice& device)
{
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return { device.root().findChildren<QObject*>().size(),
        device.root().session().api().findChildren<QNetworkReply*>().size(), heapInUse() };
}

// A generous margin: caches of fonts and connections grow on first use, while what a fault
// could leave behind (a 5 MB reply, 500 rows of widgets) is far larger.
inline constexpr qint64 heapMargin = 3 * 1024 * 1024;

// A paired device of one kind with its own simulator, started by the test.
class Rig {
public:
    explicit Rig(const QString& kind, std::optional<std::chrono::milliseconds> requestLimit = {})
        : profile(profileOf(kind))
        , token(pairThroughApi(sim, profile.kind,
              profile.kind == DeviceKind::board ? QStringLiteral("Hall") : profile.assignedId))
        , device(sim.address(), token)
    {
        device.requestLimit = requestLimit;
    }

    // Starts the device and waits until its work screen is live.
    bool startSettled()
    {
        device.start();
        return device.runUntil([this] { return settled(); }, 60s);
    }

    // The work screen with its data and a live channel.
    bool settled() const
    {
        if (device.screen() != profile.screen)
            return false;
        if (profile.kind == DeviceKind::board)
            return !device.find<QWidget>(QStringLiteral("boardBusy"))->isVisible()
                && !device.find<QWidget>(QStringLiteral("boardError"))->isVisible()
                && !offlineShown();
        const CallsController* controller = device.root().session().callsController();
        return controller && controller->connected() && !offlineShown();
    }

    // The banner on a terminal, the crossed-out signal on a board.
    bool offlineShown() const
    {
        const auto* sign = device.find<QWidget>(profile.kind == DeviceKind::board
                ? QStringLiteral("boardOffline")
                : QStringLiteral("connectionBanner"));
        return sign && sign->isVisible();
    }

    // The calls the device has on screen.
    qsizetype shownCalls() const
    {
        if (profile.kind == DeviceKind::board) {
            qsizetype rows = 0;
            for (const QWidget* row : device.root().findChildren<QWidget*>())
                rows += row->objectName().startsWith(QLatin1String("boardCall_")) ? 1 : 0;
            return rows;
        }
        const CallsController* controller = device.root().session().callsController();
        return controller ? qsizetype(controller->calls().size()) : -1;
    }

    // Raises a call at the line and waits until the device shows it: the live path works.
    bool seesANewCall()
    {
        const qsizetype before = shownCalls();
        if (sim.control(QStringLiteral("calls"), wasteAtTheLine()) != 201)
            return false;
        return device.runUntil([&] { return shownCalls() > before; }, 10s);
    }

    // Buttons left disabled: any visible one, except the call button of a type that has an
    // open call at this line (it says "Call open").
    QStringList stuckButtons() const
    {
        QStringList stuck;
        QWidget* screen = device.root().screen();
        for (const QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
            if (button->isEnabled() || !button->isVisibleTo(screen))
                continue;
            const QString name = button->objectName();
            if (name.startsWith(QLatin1String("callButton_")) && openAtTheLine(name.mid(11)) > 0)
                continue;
            stuck << name;
        }
        return stuck;
    }

    int openAtTheLine(const QString& typeId) const
    {
        const CallsController* controller = device.root().session().callsController();
        if (!controller)
            return -1;
        return int(std::count_if(
            controller->calls().begin(), controller->calls().end(), [&](const Call& call) {
                return call.callTypeId == typeId && call.locationId == profile.assignedId;
            }));
    }

    // Calls of `typeId` at the line that the server holds.
    int madeAtTheLine(const QString& typeId) const
    {
        const auto state = nlohmann::json::parse(sim.read(QStringLiteral("state")).toStdString());
        int made = 0;
        for (const auto& call : state.at("calls"))
            made += call.at("callTypeId") == typeId.toStdString()
                && call.at("locationId") == "loc-press-line-1";
        return made;
    }

    // The server as it comes back from a crash: the same port, and the devices it had paired
    // (a real server keeps them in its database).
    void restartServer(const QString& deviceId)
    {
        sim.restart();
        nlohmann::json assignment { { "kind",
            profile.kind == DeviceKind::board
                ? "board"
                : (profile.kind == DeviceKind::forklift ? "forklift" : "location") } };
        if (profile.kind == DeviceKind::location)
            assignment["locationId"] = profile.assignedId.toStdString();
        if (profile.kind == DeviceKind::forklift)
            assignment["forkliftId"] = profile.assignedId.toStdString();
        const nlohmann::json adopted { { "deviceId", deviceId.toStdString() },
            { "token", token.toStdString() },
            { "name",
                profile.kind == DeviceKind::board ? "Hall" : profile.assignedId.toStdString() },
            { "assignment", assignment } };
        QCOMPARE(
            sim.control(QStringLiteral("devices"), QByteArray::fromStdString(adopted.dump())), 201);
    }

    QString deviceIdOnServer() const
    {
        const auto state = nlohmann::json::parse(sim.read(QStringLiteral("state")).toStdString());
        return QString::fromStdString(state.at("devices").at(0).at("id").get<std::string>());
    }

    // A worker presses the waste button and confirms.
    void pressWaste() const
    {
        QWidget* screen = device.root().screen();
        auto* button = screen->findChild<QAbstractButton*>(QStringLiteral("callButton_ct-waste"));
        QVERIFY(button && button->isEnabled());
        button->click();
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = device.find<QDialog>(QStringLiteral("confirmCallDialog")))
            && dialog->isVisible());
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("confirmCallNow")), Qt::LeftButton);
    }

    // A worker taps the waste button of a call that waits for the network and withdraws it.
    void withdrawWaste() const
    {
        QWidget* screen = device.root().screen();
        auto* button = screen->findChild<QAbstractButton*>(QStringLiteral("callButton_ct-waste"));
        QVERIFY(button && button->isEnabled());
        button->click();
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = device.find<QDialog>(QStringLiteral("withdrawCallDialog")))
            && dialog->isVisible());
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("withdrawConfirm")), Qt::LeftButton);
        QTRY_VERIFY(!device.root().session().callsController()->queue().stateOf(
            QStringLiteral("ct-waste")));
    }

    // The notice shown: "sent" for "Call sent", "failed" for the message of a failure that
    // has no text of its own, the text itself otherwise, empty when none shows.
    QString notice() const
    {
        const auto* label = device.find<QLabel>(QStringLiteral("notice"));
        const QString text = label && label->isVisible() ? label->text() : QString();
        if (text == texts().callSent())
            return QStringLiteral("sent");
        if (text == texts().errGeneric())
            return QStringLiteral("failed");
        return text;
    }

    // The product is back where it was: nothing in flight, nothing held beyond the margin.
    void backTo(const Footprint& before)
    {
        // The same number of calls as before, under new ids, so that the screens hold as
        // many rows as they did.
        QCOMPARE(sim.control(QStringLiteral("reset")), 200);
        const qsizetype seeded = shownCallsAtStart;
        QVERIFY(device.runUntil([&] { return shownCalls() == seeded && settled(); }, 30s));
        const Footprint after = footprint(device);
        QCOMPARE(after.replies, qsizetype(0));
        QCOMPARE(after.objects, before.objects);
        QVERIFY2(after.heap - before.heap < heapMargin,
            qPrintable(QStringLiteral("%1 bytes more on the heap").arg(after.heap - before.heap)));
    }

    // Settles and takes the footprint that `backTo` compares with.
    Footprint baseline()
    {
        shownCallsAtStart = shownCalls();
        return footprint(device);
    }

    Simulator sim;
    Profile profile;
    QString token;
    ClientDevice device;
    qsizetype shownCallsAtStart = 0;
};

} // namespace kestrolan::test
