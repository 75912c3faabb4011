/*
 * Table-driven tests of the board's plan geometry. fit scales a plan given in metres into a view.
 * trim cuts fixed lengths off both ends of a polyline. dashed splits a polyline into 14/8 dashes
 * shifted by an offset. arrowHead builds a triangle at the end of a polyline. Results are compared
 * point by point within 1e-9 and printed on failure.
 */
#include "screens/board/plan_geometry.h"
#include "test_runner.h"

#include <QTest>

using namespace kestrolan;
using Points = std::vector<QPointF>;
using Lines = std::vector<QLineF>;

// Lets the optional results be used as table column types.
Q_DECLARE_METATYPE(std::optional<plan::Fit>)
Q_DECLARE_METATYPE(std::optional<QPolygonF>)

namespace {

// Both coordinates must agree within 1e-9, which absorbs floating-point rounding in the expected
// values.
bool near(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

// Failure message text, such as "(12, 0) (85, 0)".
QString show(const Points& points)
{
    QStringList parts;
    for (const QPointF& p : points)
        parts << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return parts.join(QLatin1Char(' '));
}

// Turns each dash into its two end points, so the dashed output can be compared as a flat list of
// points.
Points flatten(const Lines& lines)
{
    Points points;
    for (const QLineF& line : lines) {
        points.push_back(line.p1());
        points.push_back(line.p2());
    }
    return points;
}

// Sizes are checked first because this std::equal overload reads as many points of b as a has.
bool samePoints(const Points& a, const Points& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), near);
}

} // namespace

class PlanGeometryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected numbers fit a 10-pixel margin. "exact": 1000x500 inner area over 50x25 m gives
    // scale 20 at (10, 10). "wide plan": min(1000/100, 500/10) = 10, so the plan is 100 px tall,
    // centred at y = 10 + (500 - 100)/2 = 210. "tall plan": min(100, 5) = 5, so it is 50 px wide,
    // centred at x = 10 + (1000 - 50)/2 = 485. A zero or negative size, or a view with no room
    // inside its margins, gives no fit.
    void fit_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<double>("widthM");
        QTest::addColumn<double>("heightM");
        QTest::addColumn<std::optional<plan::Fit>>("expected");
        QTest::newRow("exact") << QSizeF(1020, 520) << 50.0 << 25.0
                               << std::optional(plan::Fit { 20, QPointF(10, 10) });
        QTest::newRow("wide plan") << QSizeF(1020, 520) << 100.0 << 10.0
                                   << std::optional(plan::Fit { 10, QPointF(10, 210) });
        QTest::newRow("tall plan") << QSizeF(1020, 520) << 10.0 << 100.0
                                   << std::optional(plan::Fit { 5, QPointF(485, 10) });
        QTest::newRow("no width") << QSizeF(1020, 520) << 0.0 << 25.0 << std::optional<plan::Fit>();
        QTest::newRow("negative height")
            << QSizeF(1020, 520) << 50.0 << -1.0 << std::optional<plan::Fit>();
        QTest::newRow("view within its margins")
            << QSizeF(20, 300) << 50.0 << 25.0 << std::optional<plan::Fit>();
    }
    void fit()
    {
        QFETCH(QSizeF, view);
        QFETCH(double, widthM);
        QFETCH(double, heightM);
        QTEST(plan::fit(view, widthM, heightM), "expected");
    }

    // trim cuts 12 from the start and 15 from the end. On a corner path of length 100, the end
    // point lands 15 back along the last piece, at (50, 35). When the first piece is only 10 long,
    // the cut continues 2 into the next piece and drops the corner; the same happens at the end. A
    // zero-length piece is ignored. A path of exactly 12 + 15 = 27 comes back unchanged, and a
    // shorter one keeps only its first and last points.
    void trim_data()
    {
        QTest::addColumn<Points>("points");
        QTest::addColumn<Points>("expected");
        QTest::newRow("straight") << Points { { 0, 0 }, { 100, 0 } }
                                  << Points { { 12, 0 }, { 85, 0 } };
        QTest::newRow("corner kept") << Points { { 0, 0 }, { 50, 0 }, { 50, 50 } }
                                     << Points { { 12, 0 }, { 50, 0 }, { 50, 35 } };
        QTest::newRow("corner inside the cut start")
            << Points { { 0, 0 }, { 10, 0 }, { 10, 100 } } << Points { { 10, 2 }, { 10, 85 } };
        QTest::newRow("corner inside the cut end")
            << Points { { 0, 0 }, { 100, 0 }, { 100, 10 } } << Points { { 12, 0 }, { 95, 0 } };
        QTest::newRow("zero-length first piece")
            << Points { { 0, 0 }, { 0, 0 }, { 100, 0 } } << Points { { 12, 0 }, { 85, 0 } };
        QTest::newRow("exactly a + b long")
            << Points { { 0, 0 }, { 27, 0 } } << Points { { 0, 0 }, { 27, 0 } };
        QTest::newRow("shorter: first to last")
            << Points { { 0, 0 }, { 20, 0 }, { 20, 5 } } << Points { { 0, 0 }, { 20, 5 } };
    }
    void trim()
    {
        QFETCH(Points, points);
        QFETCH(Points, expected);
        const Points trimmed = plan::trim(points, 12, 15);
        QVERIFY2(samePoints(trimmed, expected), qPrintable(show(trimmed)));
    }

    // Dash 14, gap 8: a period of 22.
    void dashed_data()
    {
        QTest::addColumn<Points>("points");
        QTest::addColumn<double>("offset");
        QTest::addColumn<Points>("expected");
        const Points line { { 0, 0 }, { 50, 0 } };
        const Points plain { { 0, 0 }, { 14, 0 }, { 22, 0 }, { 36, 0 }, { 44, 0 }, { 50, 0 } };
        QTest::newRow("offset 0") << line << 0.0 << plain;
        QTest::newRow("a whole period is no shift") << line << 22.0 << plain;
        QTest::newRow("moved back half a period")
            << line << -11.0
            << Points { { 0, 0 }, { 3, 0 }, { 11, 0 }, { 25, 0 }, { 33, 0 }, { 47, 0 } };
        QTest::newRow("a positive offset starts one period earlier")
            << line << 5.0
            << Points { { 5, 0 }, { 19, 0 }, { 27, 0 }, { 41, 0 }, { 49, 0 }, { 50, 0 } };
        QTest::newRow("a dash runs on round a corner")
            << Points { { 0, 0 }, { 30, 0 }, { 30, 30 } } << 0.0
            << Points { { 0, 0 }, { 14, 0 }, { 22, 0 }, { 30, 0 }, { 30, 0 }, { 30, 6 }, { 30, 14 },
                   { 30, 28 } };
        QTest::newRow("zero-length pieces are skipped")
            << Points { { 0, 0 }, { 0, 0 }, { 20, 0 } } << 0.0 << Points { { 0, 0 }, { 14, 0 } };
    }
    void dashed()
    {
        QFETCH(Points, points);
        QFETCH(double, offset);
        QFETCH(Points, expected);
        const Points pieces = flatten(plan::dashed(points, 14, 8, offset));
        QVERIFY2(samePoints(pieces, expected), qPrintable(show(pieces)));
    }

    // Size 13: the tip is the last point and the base lies 13 back along the last piece, 6.5 to
    // each side. The direction comes from the last piece only, and coincident last points give no
    // direction and so no head.
    void arrowHead_data()
    {
        QTest::addColumn<Points>("points");
        QTest::addColumn<std::optional<QPolygonF>>("expected");
        QTest::newRow("to the right") << Points { { 0, 0 },
            { 10, 0 } } << std::optional(QPolygonF({ { 10, 0 }, { -3, 6.5 }, { -3, -6.5 } }));
        QTest::newRow("downwards, last piece only") << Points { { 50, 50 }, { 0, 0 },
            { 0, 10 } } << std::optional(QPolygonF({ { 0, 10 }, { -6.5, -3 }, { 6.5, -3 } }));
        QTest::newRow("last two points coincide")
            << Points { { 0, 0 }, { 10, 0 }, { 10, 0 } } << std::optional<QPolygonF>();
    }
    void arrowHead()
    {
        QFETCH(Points, points);
        QFETCH(std::optional<QPolygonF>, expected);
        const auto head = plan::arrowHead(points, 13);
        // Presence must match before the points can be compared.
        QCOMPARE(head.has_value(), expected.has_value());
        if (head) {
            const Points got(head->begin(), head->end());
            QVERIFY2(
                samePoints(got, Points(expected->begin(), expected->end())), qPrintable(show(got)));
        }
    }
};

KESTROLAN_TEST_APPLESS_MAIN(PlanGeometryTest)
#include "plan_geometry_test.moc"
