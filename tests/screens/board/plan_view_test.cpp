#include "platform/clock.h"
#include "screens/board/dash_sprites.h"
#include "screens/board/plan_geometry.h"
#include "screens/board/plan_scene.h"
#include "screens/board/plan_view.h"
#include "support/fake_api.h"
#include "support/records.h"
#include "test_runner.h"

#include <QBuffer>
#include <QEvent>
#include <QPainter>
#include <QTest>
#include <QtMath>

#include <set>

using namespace kestrolan;
using nlohmann::json;
using test::FakeApi;
using namespace std::chrono_literals;

namespace {

PlanShape shape(const char* text)
{
    return PlanShape::fromJson(json::parse(text));
}

Call call(const QString& id, const QString& at, CallStatus status,
    std::optional<QString> target = std::nullopt)
{
    return test::callOf(id, status)
        .with(&Call::locationId, at)
        .with(&Call::targetLocationId, std::move(target));
}

// 50 by 25 metres: in a view of 1020 by 520 one metre is 20 pixels, from (10, 10).
BoardData emptyPlan()
{
    return test::make<BoardData>().with(&BoardData::widthM, 50).with(&BoardData::heightM, 25);
}

// Every kind of thing the plan draws, with calls in each state and both kinds of line.
BoardData busyPlan()
{
    BoardData data = emptyPlan();
    data.shapes = { shape(R"({"type": "zone", "x": 2, "y": 2, "w": 20, "h": 10,
                        "color": "#60a5fa", "name": "Hall A"})"),
        shape(R"({"type": "wall", "points": [1, 14, 30, 14], "thickness": 0.3})"),
        shape(R"({"type": "label", "x": 30, "y": 2, "text": "Dock", "size": 1.2})"),
        shape(R"({"type": "route", "points": [3, 20, 45, 20, 45, 4], "slow": true})"),
        shape(R"({"type": "route", "points": [3, 23, 40, 23]})") };
    data.locations = { { "a", "Press 1", 5, 5 }, { "b", "Store", 40, 8 }, { "c", "Line 2", 20, 18 },
        { "d", "Quiet", 45, 22 } };
    data.calls = { call("c1", "a", CallStatus::pending, "b"),
        call("c2", "c", CallStatus::accepted, "b"), call("c3", "b", CallStatus::arrived, "a") };
    data.paths["c2"] = { { 20, 18 }, { 30, 18 }, { 30, 10 }, { 40, 8 } };
    return data;
}

QImage paintScene(const BoardData& data, QSize size = { 1020, 520 }, double t = 0)
{
    const PlanScene scene(data, size, 1, QImage(), QFont());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    scene.paint(painter, t);
    return image;
}

QPoint toView(double x, double y)
{
    return QPoint(int(10 + x * 20), int(10 + y * 20));
}

// The phase of every frame a view paints.
class PhaseLog : public QObject {
public:
    explicit PhaseLog(PlanView& view)
        : m_view(view)
    {
        view.installEventFilter(this);
    }
    std::vector<double> phases;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            phases.push_back(m_view.phase());
        return false;
    }

private:
    PlanView& m_view;
};

} // namespace

class PlanViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What a frame redraws, over the cached base, is pixel for pixel what a full repaint of
    // that phase draws, however many frames have gone by.
    void cachedFramesEqualAFullRepaint()
    {
        FakeApi api;
        ManualClock clock;
        PlanView view(api, clock);
        view.resize(1020, 520);
        view.setData(busyPlan());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.scene() && view.animating());

        QImage screen(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&screen);
        for (const auto step : { 16ms, 16ms, 400ms, 333ms, 16ms, 900ms }) {
            clock.advance(step);
            // As the window's backing store does: only the region the frame asked for.
            const QRegion& moving = view.scene()->movingRegion();
            view.render(&screen, moving.boundingRect().topLeft(), moving);
            QImage full(view.size(), QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&full);
            view.scene()->paint(painter, view.phase());
            painter.end();
            QVERIFY2(screen == full, qPrintable(QStringLiteral("phase %1").arg(view.phase())));
        }
    }

    // A frame must not leave the last frame's dashes and rings behind, nor touch what stands
    // still: the moving region covers every moving pixel, and nothing else moves.
    void onlyTheMovingRegionChanges()
    {
        const BoardData data = busyPlan();
        const PlanScene scene(data, { 1020, 520 }, 1, QImage(), QFont());
        const QImage first = paintScene(data, { 1020, 520 }, 0.1);
        const QImage second = paintScene(data, { 1020, 520 }, 0.6);
        QVERIFY(first != second);
        for (int y = 0; y < first.height(); ++y) {
            for (int x = 0; x < first.width(); ++x) {
                if (first.pixel(x, y) != second.pixel(x, y))
                    QVERIFY2(scene.movingRegion().contains(QPoint(x, y)),
                        qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }

    // Rings are laid from images made per phase step: at every step they are the rings the
    // polygons draw round the nearest device pixel, within the rounding of a premultiplied
    // image (at most 2 of 255 in a channel).
    void ringImagesAreTheDrawnRings_data()
    {
        QTest::addColumn<double>("xM");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("late");
        QTest::newRow("first step") << 20.0 << 0 << false;
        QTest::newRow("a quarter") << 20.0 << 12 << false;
        QTest::newRow("half way, late") << 20.0 << 24 << true;
        QTest::newRow("last step") << 20.0 << RingSprites::steps - 1 << false;
        QTest::newRow("between pixels") << 20.013 << 30 << false;
    }
    void ringImagesAreTheDrawnRings()
    {
        QFETCH(double, xM);
        QFETCH(int, step);
        QFETCH(bool, late);
        BoardData data = emptyPlan();
        data.locations = { { "a", "", xM, 10 } };
        data.calls = { call("c1", "a", CallStatus::pending) };
        const PlanScene scene(data, { 1020, 520 }, 1.5, QImage(), QFont(),
            late ? QSet<QString> { QStringLiteral("a") } : QSet<QString> {});
        const double t = RingSprites::phaseOf(step);
        QImage laid(1020, 520, QImage::Format_ARGB32_Premultiplied);
        QPainter onLaid(&laid);
        scene.paint(onLaid, t);
        onLaid.end();
        QImage drawn(laid.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter onDrawn(&drawn);
        scene.paintBase(onDrawn);
        onDrawn.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = toView(xM, 10);
        PlanScene::paintRing(onDrawn, late ? boardColors::red : PlanScene::pending,
            QPointF(std::round(10 + xM * 20), centre.y()), t, 1.5);
        onDrawn.drawImage(QPoint(), scene.markerLayer(1));
        onDrawn.end();
        int worst = 0;
        for (int y = 0; y < laid.height(); ++y) {
            for (int x = 0; x < laid.width(); ++x) {
                const QRgb a = laid.pixel(x, y);
                const QRgb b = drawn.pixel(x, y);
                worst = std::max({ worst, std::abs(qRed(a) - qRed(b)),
                    std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
            }
        }
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
    }

    // A whole dash is laid from an image made per colour, direction and quarter pixel; it
    // differs from the filled polygon only along its antialiased edge, by that quarter pixel's
    // and quarter degree's rounding: at most 48 of 255 in a channel on an edge pixel, 6 on
    // average over the pixels the dash touches (half a pixel off gives over 140 and 13).
    void dashImagesAreTheFilledDashes_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<double>("part");
        QTest::newRow("across, on a pixel") << 0.0 << QPointF(40, 40) << qreal(1) << 1.0;
        QTest::newRow("down, between pixels") << 90.0 << QPointF(40.3, 20.6) << qreal(1) << 1.0;
        QTest::newRow("slanted") << 31.7 << QPointF(30.12, 41.87) << qreal(1) << 1.0;
        QTest::newRow("back and up") << 213.4 << QPointF(60.49, 61.01) << qreal(1) << 1.0;
        QTest::newRow("slanted, two device pixels a pixel")
            << 58.2 << QPointF(30.3, 30.7) << qreal(2) << 1.0;
        QTest::newRow("cut short: filled") << -12.0 << QPointF(35.5, 50.2) << qreal(1) << 0.6;
    }
    void dashImagesAreTheFilledDashes()
    {
        QFETCH(double, degrees);
        QFETCH(QPointF, start);
        QFETCH(qreal, ratio);
        const double s = 1.5;
        const double length
            = PlanScene::dashLength(s) * (QTest::currentDataTag()[0] == 'c' ? 0.6 : 1);
        const QLineF dash(start,
            start
                + QPointF(
                      std::cos(qDegreesToRadians(degrees)), std::sin(qDegreesToRadians(degrees)))
                    * length);
        const QRgb colour = qRgba(59, 130, 246, 242);
        const auto canvas = [ratio] {
            QImage image(QSize(100, 100) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            return image;
        };
        QImage laid = canvas();
        QPainter onLaid(&laid);
        onLaid.setRenderHint(QPainter::Antialiasing);
        DashSprites(PlanScene::dashLength(s), ratio).paint(onLaid, dash, colour, 2 * s);
        onLaid.end();
        QImage filled = canvas();
        QPainter onFilled(&filled);
        onFilled.setRenderHint(QPainter::Antialiasing);
        onFilled.setPen(Qt::NoPen);
        onFilled.setBrush(QColor::fromRgba(colour));
        onFilled.drawPolygon(plan::capsule(dash, 2 * s));
        onFilled.end();
        int worst = 0;
        qint64 total = 0;
        int touched = 0;
        for (int y = 0; y < laid.height(); ++y) {
            for (int x = 0; x < laid.width(); ++x) {
                const QRgb a = laid.pixel(x, y);
                const QRgb b = filled.pixel(x, y);
                if (a == qRgb(255, 255, 255) && b == qRgb(255, 255, 255))
                    continue;
                ++touched;
                const int apart = std::max({ std::abs(qRed(a) - qRed(b)),
                    std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
                worst = std::max(worst, apart);
                total += apart;
            }
        }
        QVERIFY(touched > 50);
        QVERIFY2(worst <= 48 && total <= 6 * touched,
            qPrintable(
                QStringLiteral("worst %1, mean %2").arg(worst).arg(double(total) / touched)));
    }

    // Rings step 30 times a second, each step drawn once and none left out, while running
    // dashes take every frame of 60 a second; very many dashes step with the rings.
    void ringsStepThirtyTimesASecondAndDashesRunAtSixty_data()
    {
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("frames");
        QTest::newRow("rings alone") << 0 << RingSprites::steps;
        QTest::newRow("with a running line") << 1 << 100;
        QTest::newRow("with very many dashes") << 4 << RingSprites::steps;
    }
    void ringsStepThirtyTimesASecondAndDashesRunAtSixty()
    {
        QFETCH(int, running);
        QFETCH(int, frames);
        FakeApi api;
        ManualClock clock;
        PlanView view(api, clock);
        view.resize(1020, 520);
        BoardData data = emptyPlan();
        data.locations = { { "a", "Press 1", 5, 5 }, { "b", "Store", 40, 8 } };
        data.calls = { call("c1", "a", CallStatus::pending) };
        // Each running call drives round the plan: about 110 dashes.
        for (int i = 0; i < running; ++i) {
            const QString id = QStringLiteral("r%1").arg(i);
            data.calls.push_back(call(id, "b", CallStatus::accepted, "a"));
            data.paths[id] = { { 2, 2 + i * 0.5 }, { 48, 2 + i * 0.5 }, { 48, 23 - i * 0.5 },
                { 2, 23 - i * 0.5 } };
        }
        view.setData(data);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Past the first cycle, where the timer's start and the phase's meet.
        clock.advance(PlanView::cycle);
        QCoreApplication::sendPostedEvents();
        PhaseLog log(view);
        for (int elapsed = 0; elapsed < PlanView::cycle.count(); elapsed += 4) {
            clock.advance(4ms);
            QCoreApplication::sendPostedEvents();
        }
        QVERIFY2(std::abs(int(log.phases.size()) - frames) <= 1,
            qPrintable(QString::number(log.phases.size())));
        std::set<int> steps;
        for (std::size_t i = 0; i < log.phases.size(); ++i) {
            const int step = RingSprites::stepAt(log.phases[i]);
            steps.insert(step);
            if (frames == RingSprites::steps && i > 0)
                QVERIFY(step != RingSprites::stepAt(log.phases[i - 1]));
        }
        QCOMPARE(int(steps.size()), RingSprites::steps);
    }

    void frameTimerRunsOnlyWhileSomethingShownMoves()
    {
        FakeApi api;
        ManualClock clock;
        PlanView view(api, clock);
        view.resize(1020, 520);
        BoardData still = emptyPlan();
        still.locations = { { "a", "Press 1", 5, 5 } };
        still.calls = { call("c1", "a", CallStatus::arrived) };
        view.setData(still);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!view.animating());

        view.setData(busyPlan());
        QVERIFY(view.animating());
        view.hide();
        QVERIFY(!view.animating());
        view.show();
        QVERIFY(view.animating());
        view.setData(still);
        QVERIFY(!view.animating());
    }

    void markerTakesTheMostUrgentCall_data()
    {
        QTest::addColumn<std::vector<CallStatus>>("statuses");
        QTest::addColumn<QRgb>("colour");
        using S = CallStatus;
        QTest::newRow("none") << std::vector<S> {} << PlanScene::border;
        QTest::newRow("accepted, then waiting")
            << std::vector { S::accepted, S::pending } << PlanScene::pending;
        QTest::newRow("two accepted")
            << std::vector { S::accepted, S::accepted } << PlanScene::working;
        QTest::newRow("arrived before in progress")
            << std::vector { S::arrived, S::inProgress } << PlanScene::working;
        QTest::newRow("arrived") << std::vector { S::arrived } << PlanScene::arrived;
        QTest::newRow("cancelled ranks last")
            << std::vector { S::cancelled, S::arrived } << PlanScene::arrived;
    }
    void markerTakesTheMostUrgentCall()
    {
        QFETCH(std::vector<CallStatus>, statuses);
        QFETCH(QRgb, colour);
        BoardData data = emptyPlan();
        data.locations = { { "a", "", 25, 12.5 } };
        int n = 0;
        for (const CallStatus status : statuses)
            data.calls.push_back(call(QString::number(++n), "a", status));
        // The phase where the ring has faded away entirely leaves the disc to be seen, beside
        // the state's mark in its middle.
        const QImage image = paintScene(data, { 1020, 520 }, 0.999);
        QCOMPARE(QColor(image.pixel(toView(25, 12.5) + QPoint(-4, 4))), QColor::fromRgba(colour));
    }

    // Waiting, late, on the way and arrived differ in shape, not in colour alone: in grey, every
    // two markers differ over a good part of their area.
    void markerStatesDifferInGrey()
    {
        using State = PlanScene::MarkerState;
        const State states[] { State::idle, State::waiting, State::late, State::working,
            State::arrived };
        const double s = 2;
        std::vector<QImage> greys;
        for (const State state : states) {
            QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor::fromRgba(PlanScene::planBackground));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            PlanScene::paintMarkerShape(painter, state, QPointF(24, 24), s);
            painter.end();
            greys.push_back(image.convertToFormat(QImage::Format_Grayscale8));
        }
        // A disc of radius 8·s covers about 800 pixels; a tenth of it must differ clearly.
        for (std::size_t a = 0; a < greys.size(); ++a) {
            for (std::size_t b = a + 1; b < greys.size(); ++b) {
                int differing = 0;
                for (int y = 0; y < 48; ++y) {
                    for (int x = 0; x < 48; ++x)
                        differing
                            += std::abs(qGray(greys[a].pixel(x, y)) - qGray(greys[b].pixel(x, y)))
                            > 60;
                }
                QVERIFY2(differing > 80,
                    qPrintable(
                        QStringLiteral("%1 and %2: %3 pixels").arg(a).arg(b).arg(differing)));
            }
        }
    }

    // Half way through its cycle a ring has grown to 2.2 radii and faded to half.
    void theRingAtHalfACycle()
    {
        const PlanScene::Pulse half = PlanScene::pulse(0.5, 8);
        QCOMPARE(half.radius, 2.2 * 8);
        QCOMPARE(half.opacity, 0.5);
    }

    // With room round it, a name stands 13 px right of and 9 px above its marker's centre at
    // s = 1, on a white box 3 px wider on each side and 1 px taller.
    void aNameStandsRightOfItsMarkerOnAWhiteBox()
    {
        BoardData data = emptyPlan();
        data.locations = { { "a", "Press 1", 20, 10 } };
        const PlanScene scene(data, { 1020, 520 }, 1, QImage(), QFont());
        QCOMPARE(scene.nameBoxes().size(), std::size_t(1));
        const QRectF box = scene.nameBoxes().front();
        const QPointF centre = toView(20, 10);
        QCOMPARE(box.topLeft(), centre + QPointF(13 - 3, -9 - 1));
        const QImage image = paintScene(data);
        const QColor paper(image.pixel((box.topLeft() + QPointF(1.5, box.height() / 2)).toPoint()));
        QVERIFY(paper.red() > 245 && paper.green() > 245 && paper.blue() > 245);
        QVERIFY(scene.namesLocation(QStringLiteral("a")));
    }

    // A wall without a thickness is 1.5 px of ink across.
    void aWallWithoutThicknessIsOneAndAHalfPixels()
    {
        BoardData data = emptyPlan();
        BoardData walled = data;
        walled.shapes = { shape(R"({"type": "wall", "points": [5, 10.02, 45, 10.02]})") };
        const QImage plain = paintScene(data);
        const QImage image = paintScene(walled);
        const QColor paper = QColor::fromRgba(PlanScene::planBackground);
        const QColor ink = QColor::fromRgba(PlanScene::wall);
        double coverage = 0;
        for (int y = 195; y < 215; ++y) {
            QCOMPARE(QColor(plain.pixel(500, y)), paper);
            coverage += double(paper.red() - QColor(image.pixel(500, y)).red())
                / (paper.red() - ink.red());
        }
        QVERIFY2(std::abs(coverage - 1.5) < 0.15, qPrintable(QString::number(coverage)));
    }

    // Shapes and calls that cannot be drawn leave the plan as it was.
    void undrawableThingsDrawNothing_data()
    {
        QTest::addColumn<QByteArray>("shapeJson");
        QTest::addColumn<std::vector<Call>>("calls");
        QTest::addColumn<bool>("drawn");
        const std::vector<Call> none;
        QTest::newRow("wall of four numbers")
            << QByteArray(R"({"type": "wall", "points": [5, 5, 45, 5]})") << none << true;
        QTest::newRow("wall of six numbers")
            << QByteArray(R"({"type": "wall", "points": [5, 5, 45, 5, 45, 20]})") << none << false;
        QTest::newRow("label with a size")
            << QByteArray(R"({"type": "label", "x": 5, "y": 5, "text": "Dock", "size": 1})") << none
            << true;
        QTest::newRow("label without a size")
            << QByteArray(R"({"type": "label", "x": 5, "y": 5, "text": "Dock"})") << none << false;
        QTest::newRow("label of a fifth of a metre")
            << QByteArray(R"({"type": "label", "x": 5, "y": 5, "text": "Dock", "size": 0.19})")
            << none << false;
        QTest::newRow("unknown type")
            << QByteArray(R"({"type": "crane", "x": 5})") << none << false;
        QTest::newRow("route of one point")
            << QByteArray(R"({"type": "route", "points": [5, 5, 9]})") << none << false;
        QTest::newRow("zone with a text for a width")
            << QByteArray(R"({"type": "zone", "x": 5, "y": 5, "w": "9", "h": 2})") << none << false;
        QTest::newRow("line to a target on the plan")
            << QByteArray() << std::vector { call("c1", "a", CallStatus::accepted, "b") } << true;
        QTest::newRow("target not on the plan, no path")
            << QByteArray() << std::vector { call("c1", "a", CallStatus::accepted, "zz") } << false;
        QTest::newRow("path but no target")
            << QByteArray() << std::vector { call("c2", "a", CallStatus::accepted) } << false;
    }
    void undrawableThingsDrawNothing()
    {
        QFETCH(QByteArray, shapeJson);
        QFETCH(std::vector<Call>, calls);
        QFETCH(bool, drawn);
        BoardData base = emptyPlan();
        base.locations = { { "a", "", 10, 12 }, { "b", "", 40, 12 } };
        base.paths["c2"] = { { 10, 12 }, { 40, 12 } };
        BoardData data = base;
        if (!shapeJson.isEmpty())
            data.shapes.push_back(shape(shapeJson.constData()));
        data.calls = calls;
        // Calls that draw no line still colour their marker: compare with the same markers.
        base.calls = calls;
        for (Call& made : base.calls)
            made.targetLocationId.reset();
        QCOMPARE(paintScene(data) != paintScene(base), drawn);
    }

    // A zone's name is at most a third of the zone's height, and none below 4 pixels.
    void zoneNameSize_data()
    {
        QTest::addColumn<double>("heightM");
        QTest::addColumn<bool>("named");
        QTest::newRow("2 m: 13.3 px") << 2.0 << true;
        QTest::newRow("0.5 m: 3.3 px") << 0.5 << false;
    }
    void zoneNameSize()
    {
        QFETCH(double, heightM);
        QFETCH(bool, named);
        BoardData plain = emptyPlan();
        plain.shapes = { PlanShape::fromJson(
            json { { "type", "zone" }, { "x", 5 }, { "y", 5 }, { "w", 20 }, { "h", heightM } }) };
        BoardData withName = plain;
        withName.shapes[0] = PlanShape::fromJson(json { { "type", "zone" }, { "x", 5 }, { "y", 5 },
            { "w", 20 }, { "h", heightM }, { "name", "Hall" } });
        QCOMPARE(paintScene(withName) != paintScene(plain), named);
    }

    // Only the value true makes a route slow; a slow route leaves gaps of 7 pixels after
    // dashes of 10.
    void slowRoutesAreDashed_data()
    {
        QTest::addColumn<QByteArray>("slow");
        QTest::addColumn<bool>("gap");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("the text \"true\"") << QByteArray("\"true\"") << false;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }
    void slowRoutesAreDashed()
    {
        QFETCH(QByteArray, slow);
        QFETCH(bool, gap);
        BoardData data = emptyPlan();
        const QByteArray route
            = QByteArray(R"({"type": "route", "points": [5, 10, 45, 10], "slow": )") + slow + "}";
        data.shapes = { shape(route.constData()) };
        const QImage image = paintScene(data);
        // The route starts at x = 110; its first gap runs from 120 to 127.
        const QColor inGap(image.pixel(123, toView(0, 10).y()));
        QCOMPARE(inGap == QColor::fromRgba(PlanScene::planBackground), gap);
    }

    // The image fills the plan rectangle, whatever its own proportions, under 10 % of the
    // plan's background; one that cannot be decoded leaves the plain background.
    void backgroundImage()
    {
        QImage red(4, 1, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        FakeApi api;
        api.boardImageBytes = png;
        ManualClock clock;
        PlanView view(api, clock);
        view.resize(1020, 520);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        BoardData data = emptyPlan();
        data.imageVersion = QStringLiteral("v1");
        view.setData(data);
        QTRY_COMPARE(api.requests, QStringList { QStringLiteral("boardImage:v1") });

        const auto probe = [&view](QPoint at) { return QColor(view.grab().toImage().pixel(at)); };
        QTRY_VERIFY(probe(toView(49, 24)).red() > 220 && probe(toView(49, 24)).green() < 40);
        QVERIFY(probe(toView(1, 1)).red() > 220);

        api.boardImageBytes = "not an image";
        data.imageVersion = QStringLiteral("v2");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be decoded"));
        view.setData(data);
        QTRY_COMPARE(api.requests.size(), 2);
        QTRY_COMPARE(probe(toView(25, 12)), QColor::fromRgba(PlanScene::planBackground));
    }
};

KESTROLAN_TEST_MAIN(PlanViewTest)
#include "plan_view_test.moc"
