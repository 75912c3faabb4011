/*
 * Tests the pure layout functions behind the location screen's call buttons, and runs without a
 * GUI. planCallLayout picks one of three modes (sideBySide, stacked or tabs) with a column count
 * and a size. It works from the number of call types, open calls and priority types and from the
 * area. columnsFor, callRowCount and layoutCallGrid give the columns, rows and button rectangles,
 * and callButtonMetrics gives the type sizes for a row height. Plans are compared through
 * CallLayoutPlan::toString, which rounds the size to a whole number.
 */
#include "screens/location/call_button.h"
#include "screens/location/call_layout.h"
#include "test_runner.h"

#include <QTest>

// Lets CallLayoutPlan be a QTest data column in textForm.
Q_DECLARE_METATYPE(kestrolan::CallLayoutPlan)

namespace kestrolan {

class CallLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plans_data()
    {
        QTest::addColumn<int>("typeCount");
        QTest::addColumn<int>("openCount");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("priorityCount");
        QTest::addColumn<QString>("plan");

        // Adds one plans row, and its name doubles as the description of the case.
        const auto row = [](const char* name, int types, int open, QSizeF size, int priority,
                             const char* plan) {
            QTest::newRow(name) << types << open << size << priority << QString::fromUtf8(plan);
        };
        // The worked examples.
        row("6 types, 3 open, 1280x720", 6, 3, { 1280, 720 }, 0,
            "CallLayoutPlan(CallLayoutMode.sideBySide, 2 cols, 704)");
        row("3 types with 1 priority", 3, 2, { 1280, 720 }, 1,
            "CallLayoutPlan(CallLayoutMode.sideBySide, 2 cols, 704)");
        row("12 types, empty list, 1024x600", 12, 0, { 1024, 600 }, 0,
            "CallLayoutPlan(CallLayoutMode.sideBySide, 3 cols, 1024)");
        row("12 types, 1024x400", 12, 2, { 1024, 400 }, 0,
            "CallLayoutPlan(CallLayoutMode.tabs, 4 cols, 0)");
        row("10 types with 2 priority, 800x1200", 10, 1, { 800, 1200 }, 2,
            "CallLayoutPlan(CallLayoutMode.stacked, 3 cols, 1064)");
        // Two rows at the 220 cap make 2 × 220 + 12 + 32 = 484.
        row("4 types, 5 open, 600x900", 4, 5, { 600, 900 }, 0,
            "CallLayoutPlan(CallLayoutMode.stacked, 2 cols, 484)");
        // With no open calls the grid takes the height less 56: 700 − 56 = 644, and likewise 944
        // for a height of 1000.
        row("5 types, phone", 5, 0, { 400, 700 }, 0,
            "CallLayoutPlan(CallLayoutMode.stacked, 2 cols, 644)");
        row("9 types, 639 wide: portrait tabs keep the columns", 9, 0, { 639, 400 }, 0,
            "CallLayoutPlan(CallLayoutMode.tabs, 2 cols, 0)");
        row("no call types", 0, 0, { 1280, 720 }, 0,
            "CallLayoutPlan(CallLayoutMode.sideBySide, 1 cols, 1280)");
        // Boundaries.
        row("9 types, 640 wide: landscape tabs add a column", 9, 0, { 640, 400 }, 0,
            "CallLayoutPlan(CallLayoutMode.tabs, 3 cols, 0)");
        // The area must be wider than tall to count as landscape. 800 − 56 gives the expected 744.
        row("square area wider than 640 is portrait", 3, 0, { 800, 800 }, 0,
            "CallLayoutPlan(CallLayoutMode.stacked, 2 cols, 744)");
        // Three rows of 84 in two columns need 3 × 84 + 2 × 12 + 2 × 16 = 308, so a height of 308
        // still fits side by side.
        row("needed height equal to the height fits", 6, 3, { 1280, 308 }, 0,
            "CallLayoutPlan(CallLayoutMode.sideBySide, 2 cols, 704)");
        // Tabs then add a column to the two that this width gives, hence 3 cols.
        row("one pixel less falls back to tabs", 6, 3, { 1280, 307 }, 0,
            "CallLayoutPlan(CallLayoutMode.tabs, 3 cols, 0)");
        // With no open calls the same grid needs 56 more, 364 in all, and it takes the full width.
        row("empty-list strip counted: fits", 6, 0, { 1280, 364 }, 0,
            "CallLayoutPlan(CallLayoutMode.sideBySide, 2 cols, 1280)");
        row("empty-list strip counted: too low", 6, 0, { 1280, 363 }, 0,
            "CallLayoutPlan(CallLayoutMode.tabs, 3 cols, 0)");
        row("two types leave the list most of the width", 2, 1, { 1000, 600 }, 0,
            "CallLayoutPlan(CallLayoutMode.sideBySide, 1 cols, 420)");
        row("many types take 65 %", 7, 1, { 1000, 600 }, 0,
            "CallLayoutPlan(CallLayoutMode.sideBySide, 2 cols, 650)");
        row("nine regular types, 700 wide portrait", 9, 0, { 700, 1000 }, 0,
            "CallLayoutPlan(CallLayoutMode.stacked, 3 cols, 944)");
        row("nine regular types, 699 wide portrait", 9, 0, { 699, 1000 }, 0,
            "CallLayoutPlan(CallLayoutMode.stacked, 2 cols, 944)");
        row("one column: every type a row", 3, 1, { 500, 900 }, 0,
            "CallLayoutPlan(CallLayoutMode.stacked, 1 cols, 716)");
        row("rows capped at 220", 2, 1, { 500, 2000 }, 0,
            "CallLayoutPlan(CallLayoutMode.stacked, 1 cols, 484)");
        row("list keeps room for four rows", 4, 9, { 600, 700 }, 0,
            "CallLayoutPlan(CallLayoutMode.stacked, 2 cols, 348)");
        // Four rows of 84 make 4 × 84 + 3 × 12 + 32 = 404, kept even though nine open calls want
        // more room.
        row("grid never below its natural height", 8, 9, { 600, 700 }, 0,
            "CallLayoutPlan(CallLayoutMode.stacked, 2 cols, 404)");
        row("portrait too low for grid and two list rows", 4, 3, { 600, 419 }, 0,
            "CallLayoutPlan(CallLayoutMode.tabs, 2 cols, 0)");
        // 212 is the two-row grid at 84 per row, which leaves 208 of 420 for the list. At 419 only
        // 207 remain, and the plan falls back to tabs.
        row("portrait exactly high enough", 4, 3, { 600, 420 }, 0,
            "CallLayoutPlan(CallLayoutMode.stacked, 2 cols, 212)");
    }

    void plans()
    {
        QFETCH(int, typeCount);
        QFETCH(int, openCount);
        QFETCH(QSizeF, size);
        QFETCH(int, priorityCount);
        QFETCH(QString, plan);
        QCOMPARE(planCallLayout(typeCount, openCount, size, priorityCount).toString(), plan);
    }

    void columns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("typeCount");
        QTest::addColumn<int>("columns");

        // Below 520 wide, up to three types stay in one column, and from 520 only up to two do.
        // Three columns need at least 700 wide and nine types; otherwise the most is two.
        QTest::newRow("narrow, 3 types") << 519.9 << 3 << 1;
        QTest::newRow("narrow, 4 types") << 519.9 << 4 << 2;
        QTest::newRow("narrow, 20 types") << 100.0 << 20 << 2;
        QTest::newRow("520 counts as wide, 2 types") << 520.0 << 2 << 1;
        QTest::newRow("520 counts as wide, 3 types") << 520.0 << 3 << 2;
        QTest::newRow("wide, 8 types") << 1920.0 << 8 << 2;
        QTest::newRow("wide, 9 types") << 700.0 << 9 << 3;
        QTest::newRow("not quite 700, 9 types") << 699.9 << 9 << 2;
    }

    void columns()
    {
        QFETCH(double, width);
        QFETCH(int, typeCount);
        QFETCH(int, columns);
        QCOMPARE(columnsFor(width, typeCount), columns);
    }

    void rowCount()
    {
        // Each case equals the third argument plus the remaining types spread over the first
        // argument's columns, rounded up. For example, (3, 5, 2) gives 2 + ceil(3 / 3) = 3.
        QCOMPARE(callRowCount(1, 5, 2), 5);
        QCOMPARE(callRowCount(3, 5, 2), 3);
        QCOMPARE(callRowCount(3, 3, 3), 3);
        QCOMPARE(callRowCount(2, 0, 0), 0);
    }

    void textForm_data()
    {
        QTest::addColumn<CallLayoutPlan>("plan");
        QTest::addColumn<QString>("text");

        // Halves round away from zero, so 1063.5 prints as 1064.
        QTest::newRow("half rounds away from zero") << CallLayoutPlan { CallLayoutMode::stacked, 3,
            1063.5 } << "CallLayoutPlan(CallLayoutMode.stacked, 3 cols, 1064)";
        QTest::newRow("below half rounds down") << CallLayoutPlan { CallLayoutMode::sideBySide, 1,
            537.49 } << "CallLayoutPlan(CallLayoutMode.sideBySide, 1 cols, 537)";
        QTest::newRow("tabs") << CallLayoutPlan { CallLayoutMode::tabs, 4, 0 }
                              << "CallLayoutPlan(CallLayoutMode.tabs, 4 cols, 0)";
    }

    void textForm()
    {
        QFETCH(CallLayoutPlan, plan);
        QFETCH(QString, text);
        QCOMPARE(plan.toString(), text);
    }

    void fillingGridShortLastRow()
    {
        // Five regular buttons in two columns: the fifth keeps column width on the left.
        const CallGridGeometry grid = layoutCallGrid(2, 0, 5, true, { 400, 1000 });
        // 16 + 3 × 220 + 2 × 12 + 16 = 716: three rows at the 220 cap, 12 between rows and 16 at
        // each edge.
        QCOMPARE(grid.height, 716.0);
        QCOMPARE(grid.regular.size(), std::size_t(5));
        // Columns are (400 − 32 − 12) / 2 = 178 wide, and the second starts at 16 + 178 + 12 =
        // 206.
        QCOMPARE(grid.regular[0], QRectF(16, 16, 178, 220));
        QCOMPARE(grid.regular[1], QRectF(206, 16, 178, 220));
        QCOMPARE(grid.regular[4], QRectF(16, 480, 178, 220));
    }

    void fillingGridSharesTheHeight()
    {
        // A filling grid shares the height: two rows of (300 − 32 − 12) / 2 = 128 each, below the
        // 220 cap.
        const CallGridGeometry grid = layoutCallGrid(2, 1, 2, true, { 600, 300 });
        QCOMPARE(grid.height, 300.0);
        // The priority type spans the whole inner width, 600 − 32 = 568.
        QCOMPARE(grid.wide.front(), QRectF(16, 16, 568, 128));
        QCOMPARE(grid.regular[1], QRectF(306, 156, 278, 128));
    }

    void onlyPriorityTypesGetFullRows()
    {
        const CallGridGeometry grid = layoutCallGrid(3, 3, 0, true, { 600, 400 });
        QCOMPARE(grid.wide.size(), std::size_t(3));
        for (const QRectF& button : grid.wide)
            QCOMPARE(button.width(), 568.0);
        // The last row ends at the bottom margin, 400 − 16.
        QCOMPARE(grid.wide[2].bottom(), 384.0);
    }

    void scrollingGridHasFixedRows()
    {
        // When not filling, rows stay 100 high whatever the area, so the grid grows to 16 + 4 ×
        // 100 + 3 × 12 + 16 = 468, taller than 300.
        const CallGridGeometry grid = layoutCallGrid(3, 2, 4, false, { 600, 300 });
        QCOMPARE(grid.height, 468.0);
        QCOMPARE(grid.wide[1], QRectF(16, 128, 568, 100));
        // The fourth regular button opens the second regular row at 16 + 3 × 112 = 352, in one of
        // three columns of (568 − 24) / 3.
        QCOMPARE(grid.regular[3], QRectF(16, 352, 544.0 / 3, 100));
    }

    void emptyGrid()
    {
        const CallGridGeometry grid = layoutCallGrid(1, 0, 0, true, { 600, 300 });
        QVERIFY(grid.wide.empty() && grid.regular.empty());
        // With no buttons, only the two 16 margins remain.
        QCOMPARE(grid.height, 32.0);
    }

    // A larger text makes the smallest button row and the scrolling rows larger by its factor,
    // draws the name a standard row of the same height has times the factor, and plans as the
    // standard size would on a window that much smaller: fewer columns, sooner tabs.
    void largerTextGrowsRowsAndType_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("name");
        QTest::addColumn<double>("detail");
        QTest::addColumn<QString>("plan");
        QTest::newRow("standard") << 1.0 << 18.0 << 13.0
                                  << QStringLiteral(
                                         "CallLayoutPlan(CallLayoutMode.sideBySide, 3 cols, 832)");
        QTest::newRow("large") << 1.25 << 26.25 << 16.25
                               << QStringLiteral(
                                      "CallLayoutPlan(CallLayoutMode.sideBySide, 2 cols, 832)");
        QTest::newRow("largest") << 1.5 << 37.8 << 22.68
                                 << QStringLiteral(
                                        "CallLayoutPlan(CallLayoutMode.tabs, 4 cols, 0)");
    }

    void largerTextGrowsRowsAndType()
    {
        QFETCH(double, factor);
        QFETCH(double, name);
        QFETCH(double, detail);
        QFETCH(QString, plan);
        // 84 × factor is the smallest row at that text size. By the rule above, 26.25 = 1.25 × 21
        // means that a standard row 105 high draws its name at 21.
        const CallButtonMetrics smallest = callButtonMetrics(84 * factor, true, factor);
        QCOMPARE(smallest.fontSize, name);
        QCOMPARE(smallest.smallSize, detail);
        QVERIFY(!smallest.largePictogram);
        // At 220 × factor, the cap scaled, the name is 32 × factor and the pictogram switches to
        // the large 64 × factor.
        const CallButtonMetrics tallest = callButtonMetrics(220 * factor, true, factor);
        QCOMPARE(tallest.fontSize, 32 * factor);
        QVERIFY(tallest.largePictogram);
        QCOMPARE(tallest.pictogramSize, 64 * factor);

        const CallGridGeometry list = layoutCallGrid(2, 0, 4, false, { 600, 300 }, factor);
        QCOMPARE(list.regular.front().height(), 100 * factor);
        // The bottom margin scales with the factor too.
        QCOMPARE(list.regular.back().bottom() + 16 * factor, list.height);
        // At 1280 × 640 with nine types, larger text first drops a column and then, at 1.5, turns
        // to tabs.
        QCOMPARE(planCallLayout(9, 2, { 1280, 640 }, 0, std::nullopt, factor).toString(), plan);
    }
};

} // namespace kestrolan

KESTROLAN_TEST_GUILESS_MAIN(kestrolan::CallLayoutTest)
#include "call_layout_test.moc"
