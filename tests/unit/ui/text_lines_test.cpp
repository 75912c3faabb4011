/*
 * Checks clampedLines, which breaks a name into at most a given number of lines within a pixel
 * width and ends the last line with an ellipsis when the name does not fit. Each table row gives a
 * text, a width and the expected lines. Because the exact breaks depend on the font, the test
 * compares only the line count, each line's measured width, the ellipsis and whether the lines
 * read the name from its start.
 */
#include "test_runner.h"
#include "ui/text_lines.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

namespace kestrolan {

class TextLinesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected lines are one font's breaks; namesWrapThenElide checks their count and ending,
    // not their letters.
    void namesWrapThenElide_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("fits") << "Dock 1" << 300.0 << QStringList { "Dock 1" };
        QTest::newRow("two words, two lines")
            << "Warehouse inbound" << 120.0 << QStringList { "Warehouse", "inbound" };
        QTest::newRow("too long: the start stays, the end is cut")
            << "Warehouse inbound south gate ramp 4" << 120.0
            << QStringList { "Warehouse", "inbound sou\u2026" };
        QTest::newRow("one long word breaks anywhere")
            << "Hochregallagereingang" << 80.0 << QStringList { "Hochregall", "agereinga\u2026" };
    }

    void namesWrapThenElide()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QStringList, lines);
        QFont font(QStringLiteral("Roboto"));
        font.setPixelSize(16);
        // The last argument caps the result at two lines, so the third row must drop text rather
        // than add a third line.
        const QStringList shown = clampedLines(text, font, width, 2);
        QCOMPARE(shown.size(), lines.size());
        const QFontMetricsF metrics(font);
        for (const QString& line : shown)
            QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
        // The exact breaks depend on the font's widths; the shape does not: the lines read the
        // name from its start, and only a name that did not fit ends with an ellipsis.
        QCOMPARE(shown.last().endsWith(u'\u2026'), lines.last().endsWith(u'\u2026'));
        // Joining the lines and removing spaces and ellipses turns them back into a prefix of the
        // name. The name is compared without its spaces as well, because a wrap drops the space at
        // the break.
        QString read = shown.join(QString());
        read.remove(u' ').remove(u'\u2026');
        QVERIFY2(QString(text).remove(u' ').startsWith(read), qPrintable(shown.join(u'|')));
        // At least five characters of the name must remain, so a result that is little more than
        // an ellipsis fails.
        QVERIFY(read.size() >= 5);
    }

    void oneLineElidesAtOnce()
    {
        QFont font(QStringLiteral("Roboto"));
        font.setPixelSize(16);
        // With a limit of one line there is no wrap, so the first line itself is cut: "Warehouse
        // inbound" at 100 pixels keeps its start and ends in an ellipsis.
        const QStringList shown = clampedLines(QStringLiteral("Warehouse inbound"), font, 100, 1);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith(QStringLiteral("Ware")));
        QVERIFY(shown[0].endsWith(u'\u2026'));
    }
};

} // namespace kestrolan

KESTROLAN_TEST_MAIN(kestrolan::TextLinesTest)
#include "text_lines_test.moc"
