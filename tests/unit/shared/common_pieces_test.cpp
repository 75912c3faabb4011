/*
 * Tests small shared pieces: parseHex reading colour texts, errorText choosing a user message for
 * a failure, callTypeIcon mapping call-type names to bundled pictograms, and materialIcon drawing
 * them in a colour. Each test runs with the default locale set to English by init and back to C by
 * cleanup. The expected texts are therefore the English catalogue unless a test switches locale
 * itself. Data rows hold both the accepted forms and the texts that must fall back, so each rule
 * is pinned from both sides.
 */
#include "errors/errors.h"
#include "l10n/error_text.h"
#include "screens/shared/call_type_look.h"
#include "test_runner.h"
#include "ui/icons.h"

#include <QTest>

using namespace kestrolan;

// Registered so that exception pointers and optional texts can be test data columns.
Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The message errorText gives for any failure it does not recognise.
const QString generic = QStringLiteral("Something went wrong. Please try again.");

// Every refusal carries status 409, so the rows differ in the code alone; the message defaults to
// a filler.
std::exception_ptr apiFailure(const QString& code, const QString& message = QStringLiteral("x"))
{
    return std::make_exception_ptr(ApiException(409, code, message));
}

} // namespace

class CommonPiecesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // English catalogue for every test; the German test sets its own locale after this.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en"))); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void parseHexReadsColourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("six digits with hash") << "#FF8800" << QRgb(0xFFFF8800);
        QTest::newRow("six digits without hash") << "FF8800" << QRgb(0xFFFF8800);
        QTest::newRow("lower case") << "#ff8800" << QRgb(0xFFFF8800);
        // Worked: 80123456 has eight digits; the first two are dropped and 123456 is kept at full
        // opacity.
        QTest::newRow("eight digits keep the last six, opaque") << "#80123456" << QRgb(0xFF123456);
        QTest::newRow("transparent alpha byte is ignored") << "00FF0000" << QRgb(0xFFFF0000);
        // #FFF is read as the number FFF, that is 000FFF, not expanded to six digits.
        QTest::newRow("three digits are a number, not a short form") << "#FFF" << QRgb(0xFF000FFF);
        // The first # is removed wherever it stands, leaving 123456.
        QTest::newRow("hash anywhere, first one only") << "12#3456" << QRgb(0xFF123456);
        QTest::newRow("surrounding white space") << "  #00FF00 " << QRgb(0xFF00FF00);
        QTest::newRow("black") << "#000000" << QRgb(0xFF000000);
        // Every text that cannot be read falls back to the same colour, 2563EB.
        QTest::newRow("empty") << "" << QRgb(0xFF2563EB);
        QTest::newRow("hash alone") << "#" << QRgb(0xFF2563EB);
        QTest::newRow("non-hex letters") << "#GG0000" << QRgb(0xFF2563EB);
        QTest::newRow("colour name") << "red" << QRgb(0xFF2563EB);
        // Only one # is removed, so the second makes the text unreadable.
        QTest::newRow("two hash signs") << "##FF8800" << QRgb(0xFF2563EB);
        QTest::newRow("inner space") << "#FF 8800" << QRgb(0xFF2563EB);
    }

    void parseHexReadsColourTexts()
    {
        QFETCH(QString, text);
        QFETCH(QRgb, expected);
        const QColor color = parseHex(text);
        // Compared as hex text so that a failure prints readable digits.
        QCOMPARE(QString::number(color.rgba(), 16), QString::number(expected, 16));
        // The result is opaque for every row, including the eight-digit ones.
        QCOMPARE(color.alpha(), 255);
    }

    void errorTextChoosesByCodeAlone_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CALL_ALREADY_TAKEN") << "CALL_ALREADY_TAKEN"
                                            << "Another forklift took this call.";
        QTest::newRow("DUPLICATE_OPEN_CALL") << "DUPLICATE_OPEN_CALL"
                                             << "There is already an open call of this type.";
        QTest::newRow("FORKLIFT_BUSY") << "FORKLIFT_BUSY"
                                       << "Finish your current job first.";
        QTest::newRow("CONNECT_INVALID") << "CONNECT_INVALID"
                                         << "Facility code or password is wrong.";
        QTest::newRow("DEVICE_PASSWORD_INVALID") << "DEVICE_PASSWORD_INVALID"
                                                 << "Wrong password.";
        QTest::newRow("TARGET_INVALID") << "TARGET_INVALID"
                                        << "The selected item no longer exists. Refresh the list.";
        QTest::newRow("VALIDATION_FAILED") << "VALIDATION_FAILED"
                                           << "Check the details you entered.";
        QTest::newRow("UNAUTHORIZED") << "UNAUTHORIZED"
                                      << "This device was disconnected.";
        QTest::newRow("OPERATOR_INVALID") << "OPERATOR_INVALID"
                                          << "Card or employee number not recognized.";
        QTest::newRow("OPERATOR_NOT_ALLOWED") << "OPERATOR_NOT_ALLOWED"
                                              << "You are not allowed on this device.";
        QTest::newRow("OPERATOR_REQUIRED") << "OPERATOR_REQUIRED"
                                           << "Please sign in first.";
        QTest::newRow("TARGET_REQUIRED") << "TARGET_REQUIRED"
                                         << "Choose a destination.";
        QTest::newRow("TOO_MANY_REQUESTS") << "TOO_MANY_REQUESTS"
                                           << "Too many attempts. Wait a few minutes.";
        QTest::newRow("NOT_AT_STATION") << "NOT_AT_STATION"
                                        << "This load is no longer waiting here.";
        QTest::newRow("BOARD_LIMIT_REACHED") << "BOARD_LIMIT_REACHED"
                                             << "This facility already has 3 boards. Remove one "
                                                "in the admin panel first.";
        // Codes match exactly: a change of case, a trailing space or an unknown code gives the
        // generic text.
        QTest::newRow("lower case is not the code") << "forklift_busy" << generic;
        QTest::newRow("empty code") << "" << generic;
        QTest::newRow("made up from the status") << "HTTP_500" << generic;
        QTest::newRow("unknown code") << "SOMETHING_NEW" << generic;
        QTest::newRow("code with trailing space") << "FORKLIFT_BUSY " << generic;
    }

    void errorTextChoosesByCodeAlone()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        // The server's message is passed in but never chosen.
        QCOMPARE(errorText(apiFailure(code, QStringLiteral("Server says: busy"))), expected);
    }

    void failuresThatAreNotRefusalsGetTheGenericMessage_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        // Every failure carries a known code as its text, to show that only an ApiException's code
        // is looked up.
        const QString text = QStringLiteral("FORKLIFT_BUSY");
        QTest::newRow("no connection") << std::make_exception_ptr(ConnectionError(text));
        QTest::newRow("time-out") << std::make_exception_ptr(TimeoutError(text));
        QTest::newRow("not JSON") << std::make_exception_ptr(FormatError(text));
        QTest::newRow("wrong shape") << std::make_exception_ptr(RecordError(text));
        QTest::newRow("standard exception") << std::make_exception_ptr(std::runtime_error("x"));
        // Even a thrown int and an empty exception pointer get the generic text.
        QTest::newRow("not an exception class") << std::make_exception_ptr(42);
        QTest::newRow("no failure at all") << std::exception_ptr();
    }

    void failuresThatAreNotRefusalsGetTheGenericMessage()
    {
        QFETCH(std::exception_ptr, error);
        QCOMPARE(errorText(error), generic);
    }

    void aCallThatWaitedTooLongSaysSo()
    {
        // This failure has its own text, apart from the code catalogue.
        QCOMPARE(errorText(std::make_exception_ptr(UnsentCallError(QStringLiteral("t1")))),
            QStringLiteral(
                "The call could not be sent for 10 minutes and was dropped. Please call again."));
    }

    void serverMessageNeverReplacesTheCatalogueText()
    {
        // Overrides the English locale that init set; cleanup puts back C.
        QLocale::setDefault(QLocale(QStringLiteral("de")));
        const QString german = errorText(apiFailure(QStringLiteral("FORKLIFT_BUSY")));
        // The server's message equals the English catalogue text and still does not replace the
        // German one.
        QCOMPARE(errorText(apiFailure(QStringLiteral("FORKLIFT_BUSY"),
                     QStringLiteral("Finish your current job first."))),
            german);
        QVERIFY(german != QStringLiteral("Finish your current job first."));
    }

    void callTypeIconKnowsEveryNameExactly_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("pictogram");
        // Names whose pictogram has the same name as the call type.
        const char* same[] = { "inventory_2", "inventory", "pallet", "local_shipping", "forklift",
            "conveyor_belt", "move_to_inbox", "outbox", "all_inbox", "layers", "swap_horiz",
            "assignment_return", "recycling", "cleaning_services", "build", "construction",
            "handyman", "precision_manufacturing", "science", "oil_barrel", "propane_tank",
            "water_drop", "local_fire_department", "medical_services", "bolt", "description" };
        for (const char* name : same) {
            QTest::newRow(name) << std::optional<QString>(QString::fromLatin1(name))
                                << std::optional<QString>(QString::fromLatin1(name));
        }
        // Two names map to a pictogram of a different name.
        QTest::newRow("delete is the outlined bin")
            << std::optional<QString>("delete") << std::optional<QString>("delete_outline");
        QTest::newRow("warning is the amber triangle")
            << std::optional<QString>("warning") << std::optional<QString>("warning_amber");
        // Matching is case-sensitive and exact: a pictogram's own name, an unknown, an empty or an
        // absent name gives no pictogram.
        QTest::newRow("capital letter")
            << std::optional<QString>("Pallet") << std::optional<QString>();
        QTest::newRow("the pictogram's own name is not a call-type name")
            << std::optional<QString>("delete_outline") << std::optional<QString>();
        QTest::newRow("unknown") << std::optional<QString>("rocket") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>("") << std::optional<QString>();
        QTest::newRow("absent") << std::optional<QString>() << std::optional<QString>();
    }

    void callTypeIconKnowsEveryNameExactly()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, pictogram);
        QCOMPARE(callTypeIcon(name), pictogram);
        // Each pictogram the mapping returns must be one that hasMaterialIcon reports as bundled.
        if (pictogram)
            QVERIFY2(hasMaterialIcon(*pictogram), qPrintable(*pictogram + " is not bundled"));
    }

    void pictogramsAreDrawnInTheAskedColour()
    {
        // Renders the bolt pictogram in red at 48 by 48 pixels.
        const QPixmap red = materialIcon(QStringLiteral("bolt"), QColor(Qt::red)).pixmap(48, 48);
        const QImage image = red.toImage();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Only fully opaque pixels are checked; partly transparent edge pixels are left
                // out.
                if (pixel.alpha() == 255) {
                    ++painted;
                    QCOMPARE(pixel.rgb(), QColor(Qt::red).rgb());
                }
            }
        }
        // More than 100 opaque pixels shows that the pictogram was really drawn and is not an
        // empty image.
        QVERIFY(painted > 100);
        const QImage unknown = materialIcon(QStringLiteral("no_such_icon"), QColor(Qt::red))
                                   .pixmap(48, 48)
                                   .toImage();
        // An unknown name draws nothing: the centre pixel stays fully transparent.
        QCOMPARE(unknown.pixelColor(24, 24).alpha(), 0);
    }
};

KESTROLAN_TEST_MAIN(CommonPiecesTest)
#include "common_pieces_test.moc"
