/*
 * Checks how a text size is read from preferences under the text_size key. Only the exact
 * lower-case names count: anything else, or nothing stored, reads as standard with a factor of
 * 1.0. The test also checks that saving a size and loading it back gives the same size, and that a
 * store whose writes fail still reads as standard.
 */
#include "platform/preferences.h"
#include "test_runner.h"
#include "ui/text_size.h"

#include <QTest>

using namespace kestrolan;

Q_DECLARE_METATYPE(kestrolan::TextSize)

class TextSizeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedNamesReadBack_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<TextSize>("size");
        QTest::addColumn<double>("factor");
        QTest::newRow("nothing stored") << QVariant() << TextSize::standard << 1.0;
        QTest::newRow("standard") << QVariant("standard") << TextSize::standard << 1.0;
        QTest::newRow("large") << QVariant("large") << TextSize::large << 1.25;
        QTest::newRow("largest") << QVariant("largest") << TextSize::largest << 1.5;
        // Case matters: "Large" is not "large", so this row falls back to standard.
        QTest::newRow("written otherwise") << QVariant("Large") << TextSize::standard << 1.0;
        QTest::newRow("unknown") << QVariant("huge") << TextSize::standard << 1.0;
    }

    void storedNamesReadBack()
    {
        QFETCH(QVariant, stored);
        QFETCH(TextSize, size);
        QFETCH(double, factor);
        MemoryPreferences preferences;
        if (stored.isValid())
            preferences.setText(QStringLiteral("text_size"), stored.toString());
        QCOMPARE(loadTextSize(preferences), size);
        QCOMPARE(textSizeFactor(loadTextSize(preferences)), factor);

        // A fresh store checks that saveTextSize writes what loadTextSize reads, for every row
        // including the fallback ones.
        MemoryPreferences written;
        saveTextSize(written, size);
        QCOMPARE(loadTextSize(written), size);
    }

    void aStoreThatFailsKeepsTheStandardSize()
    {
        MemoryPreferences preferences;
        // With failWrites set, the saved largest size must not show up on load.
        preferences.failWrites = true;
        saveTextSize(preferences, TextSize::largest);
        QCOMPARE(loadTextSize(preferences), TextSize::standard);
    }
};

KESTROLAN_TEST_GUILESS_MAIN(TextSizeTest)
#include "text_size_test.moc"
