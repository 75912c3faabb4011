/*
 * Checks that widgets across the app paint with the colours of the scheme in effect, light or
 * dark, and that their text reaches a contrast of at least 4.5:1 on whatever lies behind it. Each
 * data function adds a "dark" column, either through schemes() or through the rows built from the
 * demo facility. Each test then calls themed() before building any widget, so every widget is
 * created under the chosen scheme. Widgets are then shown and grabbed as images. The test either
 * samples single pixels at known spots or measures contrast with the helpers in the anonymous
 * namespace.
 */
#include "platform/preferences.h"
#include "screens/about/about_screen.h"
#include "screens/diagnostics/diagnostics_page.h"
#include "screens/forklift/job_view.h"
#include "screens/location/call_button.h"
#include "screens/location/location_calls.h"
#include "screens/location/location_dialogs.h"
#include "screens/location/location_panel.h"
#include "screens/location/location_tab_bar.h"
#include "screens/pairing/server_dialog.h"
#include "screens/pairing/setup_screen.h"
#include "screens/shared/call_type_look.h"
#include "screens/shared/connection_banner.h"
#include "server/server_config.h"
#include "test_runner.h"
#include "ui/contrast.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kestrolan;

namespace {

// How many pixels of the picture have exactly `color`.
int pixelsOf(const QImage& image, const QColor& color)
{
    // Compares rgb() only, so alpha is ignored. Antialiased edge pixels rarely match exactly, so
    // the count mostly reflects solid strokes.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == color.rgb() ? 1 : 0;
    return count;
}

// A button's outline where it runs straight: the middle of its left edge.
QColor outlineOf(QWidget& button)
{
    const QImage image = button.grab().toImage();
    // Column 0 assumes the outline is drawn at the widget's very edge with no margin; a
    // 40-pixel-tall button is sampled at row 20.
    return image.pixelColor(0, image.height() / 2);
}

// The best contrast any pixel of `image` reaches on `background`: that of the solid strokes of
// its text and pictograms.
double inkContrast(const QImage& image, const QColor& background)
{
    // Starts at 1, the ratio of a colour against itself, so an empty image returns 1 and fails
    // every threshold these tests use.
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
    // This is the maximum over all pixels, so a check passes as soon as one pixel reaches the
    // threshold.
    return best;
}

} // namespace

// The colours that Qt's palette has no role for come from the scheme in effect, light or dark,
// never from constants of the light scheme; the colours that are fixed stay fixed.
class SchemeColorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Reusing schemes() runs the test once per scheme.
    void disconnectIsInTheErrorColour_data() { schemes(); }
    void disconnectIsInTheErrorColour()
    {
        // Must come before the screen is constructed so the screen picks up the chosen scheme.
        const ColorScheme& scheme = themed();
        SetupScreen screen(
            SetupOptions {}, QStringLiteral("Line PC"),
            [](Assignment, QString) -> QCoro::Task<> { co_return; }, [] {});
        screen.resize(900, 700);
        screen.show();
        auto* button = screen.findChild<QPushButton*>(QStringLiteral("setupDisconnect"));
        // QColor equality also compares alpha, so a translucent outline would not match.
        QCOMPARE(outlineOf(*button), scheme.error);
        // Label and pictogram: their solid strokes are the error colour itself.
        const QImage inside
            = button->grab().toImage().copy(QRect(QPoint(4, 4), button->size() - QSize(8, 8)));
        // Requiring more than 20 exact pixels shows that the strokes are solid error colour rather
        // than only blended edges.
        QVERIFY(pixelsOf(inside, scheme.error) > 20);
    }

    void errorUnderAFieldIsInTheErrorColour_data() { schemes(); }
    void errorUnderAFieldIsInTheErrorColour()
    {
        const ColorScheme& scheme = themed();
        QWidget window;
        window.resize(900, 700);
        window.show();
        MemoryPreferences preferences;
        QTemporaryDir folder;
        ServerConfig config(preferences, folder.path());
        // The returned dialog is held for the test's scope.
        auto dialog = showServerDialog(&window, QStringLiteral("https://calls.local"), config);
        // The ftp address is expected to be rejected on save; the QTRY below waits for the error
        // it produces.
        window.findChild<QLineEdit*>()->setText(QStringLiteral("ftp://calls.local"));
        QTest::mouseClick(
            window.findChild<QPushButton*>(QStringLiteral("serverSave")), Qt::LeftButton);
        auto* error = window.findChild<QLabel*>(QStringLiteral("serverError"));
        // Polls the event loop, since the error label may become visible only after queued events
        // run.
        QTRY_VERIFY(error->isVisible());
        // Checks the label's palette rather than its pixels.
        QCOMPARE(error->palette().color(QPalette::WindowText), scheme.error);
        // Closes the dialog through Cancel before the window goes out of scope.
        QTest::mouseClick(
            window.findChild<QPushButton*>(QStringLiteral("serverCancel")), Qt::LeftButton);
    }

    void badgeIsTheErrorColourUnlessALoadWaits_data() { schemes(); }
    void badgeIsTheErrorColourUnlessALoadWaits()
    {
        const ColorScheme& scheme = themed();
        LocationTabBar bar;
        bar.setCounts(2, false);
        // With no load waiting, the badge follows the scheme's error colour.
        QCOMPARE(bar.badgeColor(), scheme.error);
        bar.setCounts(2, true);
        // With a load waiting, the badge is the same fixed value in both schemes; rgba() includes
        // alpha in the comparison.
        QCOMPARE(bar.badgeColor().rgba(), 0xFF388E3Cu);
    }

    void removeIsOutlinedInTheOutlineColour_data() { schemes(); }
    void removeIsOutlinedInTheOutlineColour()
    {
        const ColorScheme& scheme = themed();
        Call load;
        load.id = QStringLiteral("c1");
        load.locationId = QStringLiteral("loc-9");
        load.locationName = QStringLiteral("Paint shop");
        load.callTypeName = QStringLiteral("Empty racks");
        load.callTypeColor = QStringLiteral("#16A34A");
        load.stationStatus = QStringLiteral("waiting");
        LocationCalls calls;
        // The call goes into waitingLoads, which is what gives it a dismiss button named after its
        // id.
        calls.waitingLoads.push_back(load);
        LocationPanel panel;
        panel.setCalls(calls, QStringLiteral("loc-1"), {}, std::chrono::system_clock::now());
        panel.resize(500, 500);
        panel.show();
        // Flushes pending layout requests so child geometries are final before the grab; later
        // tests do the same.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* remove = panel.findChild<QPushButton*>(QStringLiteral("stationDismiss_c1"));
        QCOMPARE(outlineOf(*remove), scheme.outline);
    }

    void chosenRoleIsFilledWithTheSecondaryContainer_data() { schemes(); }
    void chosenRoleIsFilledWithTheSecondaryContainer()
    {
        const ColorScheme& scheme = themed();
        SetupScreen screen(SetupOptions {}, QStringLiteral("Line PC"),
            [](Assignment, QString) -> QCoro::Task<> { co_return; });
        screen.resize(900, 700);
        screen.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Whichever segment is checked must show the secondary container and the other the
        // surface, so both branches are exercised.
        for (const char* name : { "roleLocation", "roleForklift" }) {
            auto* segment = screen.findChild<QToolButton*>(QString::fromLatin1(name));
            const QImage image = segment->grab().toImage();
            // Samples 3 pixels in from the right edge at mid height, inside the fill and past the
            // border.
            const QColor fill = image.pixelColor(image.width() - 3, image.height() / 2);
            QCOMPARE(fill, segment->isChecked() ? scheme.secondaryContainer : scheme.surface);
        }
    }

    // Label and pictogram read on the face, also on the faded face of an open call, which
    // lets the page through: for every colour of the demo facility.
    void callButtonTextReadsOnItsFace_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("state");
        // If the variable is unset, the path becomes relative to the root, the open fails, and so
        // does the data function.
        QFile file(qEnvironmentVariable("KESTROLAN_SOURCE_DIR")
            + QStringLiteral("/sim/facilities/demo.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray types = QJsonDocument::fromJson(file.readAll())["callTypes"].toArray();
        QVERIFY(!types.isEmpty());
        // Rows are 2 schemes × call types × 3 states; five types give 30 rows.
        for (const bool dark : { false, true })
            for (const QJsonValue& type : types)
                for (const char* state : { "free", "open", "waiting" }) {
                    const QString color = type["color"].toString();
                    QTest::addRow("%s %s %s", dark ? "dark" : "light", qPrintable(color), state)
                        << dark << color << QString::fromLatin1(state);
                }
    }
    void callButtonTextReadsOnItsFace()
    {
        QFETCH(QString, color);
        QFETCH(QString, state);
        const ColorScheme& scheme = themed();
        QWidget page;
        // The page paints its own background, which shows through the faded face of an open call.
        page.setAutoFillBackground(true);
        page.resize(400, 200);
        CallType type;
        type.id = QStringLiteral("t");
        type.name = QStringLiteral("Empty pallets");
        CallButton button(type, QColor(color), callTypeIcon(QStringLiteral("pallet")), &page);
        button.setGeometry(20, 20, 360, 160);
        // A call waiting for the network adds its pictogram and words under the name.
        button.setState(state == QLatin1String("open"), false, state == QLatin1String("waiting"));
        page.show();
        const QImage image = page.grab().toImage().copy(button.geometry());
        // The top-left corner of the button's rectangle shows the page, which confirms that the
        // page paints the scheme's surface.
        QCOMPARE(image.pixelColor(0, 0).rgb(), scheme.surface.rgb());
        // The face is sampled 3 pixels below the top, at the centre, above any text.
        const QColor face = image.pixelColor(image.width() / 2, 3);
        const double ratio
            = inkContrast(image.copy(12, 8, image.width() - 24, image.height() - 16), face);
        // Large bold text would pass at 3:1; the detail line under the name is small.
        QVERIFY2(ratio >= 4.5, QByteArray::number(ratio));
    }

    // The confirmation's card in the type's colour: its name, pictogram and destination in
    // the ink that reads on it, for every demo colour.
    void confirmationCardReadsOnItsColour_data() { callButtonTextReadsOnItsFace_data(); }
    void confirmationCardReadsOnItsColour()
    {
        QFETCH(QString, color);
        QFETCH(QString, state);
        // Only the "free" rows run, so each colour is checked once per scheme.
        if (state != QLatin1String("free"))
            QSKIP("the card has only the one state");
        // The returned scheme is not needed; only the switch of scheme matters here.
        themed();
        QWidget page;
        page.resize(900, 700);
        CallType type;
        type.name = QStringLiteral("Empty pallets");
        // Parented to the page, so the dialog is deleted along with it.
        auto* dialog = new CallConfirmDialog(type, QColor(color),
            callTypeIcon(QStringLiteral("pallet")), QStringLiteral("Dock 4"), &page);
        dialog->open();
        page.show();
        auto* card = dialog->findChild<QWidget*>(QStringLiteral("confirmCallCard"));
        // Polls, since the card becomes visible only after the dialog's show is processed.
        QTRY_VERIFY(card->isVisible());
        const QImage image = card->grab().toImage();
        const QColor face = image.pixelColor(4, image.height() / 2);
        // The sample 4 pixels in from the left, at mid height, must be exactly the type's colour;
        // otherwise the contrast below is measured against the wrong face.
        QCOMPARE(face.rgb(), QColor(color).rgb());
        const double ratio
            = inkContrast(image.copy(16, 16, image.width() - 32, image.height() - 32), face);
        QVERIFY2(ratio >= 4.5, QByteArray::number(ratio));
    }

    // The job's type name in a colour that reads (the type's colour is on the disc beside it),
    // and the offline strip's text on its orange.
    void terminalTextsRead_data() { schemes(); }
    void terminalTextsRead()
    {
        const ColorScheme& scheme = themed();
        QWidget page;
        page.setAutoFillBackground(true);
        page.resize(800, 600);
        auto* job = new JobView(&page);
        job->resize(800, 500);
        Call call;
        call.id = QStringLiteral("c1");
        call.callTypeName = QStringLiteral("Take full pallet away");
        call.callTypeColor = QStringLiteral("#16A34A");
        call.callTypeIcon = QStringLiteral("pallet");
        call.locationName = QStringLiteral("Press line 1");
        call.status = CallStatus::accepted;
        job->setJob(call, 0, false);
        auto* banner = new ConnectionBanner(false, &page);
        // Placed below the job view, which ends at y 500, so the two areas do not overlap in the
        // grab.
        banner->setGeometry(0, 520, 800, 48);
        page.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QImage image = page.grab().toImage();
        // The name label's page rectangle comes from mapping its origin onto the page.
        auto* name = job->findChild<QWidget*>(QStringLiteral("jobType"));
        const QRect nameArea(name->mapTo(&page, QPoint()), name->size());
        // Measured against the surface, since the page paints its own background behind the job
        // view.
        const double nameRatio = inkContrast(image.copy(nameArea), scheme.surface);
        QVERIFY2(nameRatio >= 4.5, QByteArray::number(nameRatio));
        // Pixel (2,522) lies just inside the strip's top-left, giving its background colour.
        const QColor strip = image.pixelColor(2, 522);
        const double stripRatio = inkContrast(image.copy(0, 520, 800, 48), strip);
        QVERIFY2(stripRatio >= 4.5, QByteArray::number(stripRatio));
    }

    // Labels, values and warnings of the diagnostics page read from afar in both schemes.
    void diagnosticsTextsRead_data() { schemes(); }
    void diagnosticsTextsRead()
    {
        themed();
        DiagnosticsSnapshot snapshot;
        snapshot.server = QStringLiteral("https://calls.plant.example");
        snapshot.warnings = { { std::chrono::system_clock::now(), QtWarningMsg,
            QStringLiteral("kestrolan.realtime"), QStringLiteral("The channel is down") } };
        // The lambda holds its own copy of the snapshot, so the page can call it after this
        // scope's variable changes.
        DiagnosticsPage page([snapshot] { return snapshot; });
        page.resize(800, 1280);
        page.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QImage image = page.grab().toImage();
        // Translates a widget-local rectangle into page coordinates before cutting it out of the
        // page grab.
        const auto area = [&](const QWidget* widget, QRect part) {
            return image.copy(part.translated(widget->mapTo(&page, QPoint())));
        };
        for (const AboutRow* row : page.findChildren<AboutRow*>()) {
            // The card colour behind a row is taken 2 pixels inside the row's top-left corner.
            const QColor card = image.pixelColor(row->mapTo(&page, QPoint(2, 2)));
            // Label and value are assumed to occupy the left and right halves; a 700-pixel row
            // splits into 0–350 and 350–700.
            const int half = row->width() / 2;
            const double label = inkContrast(area(row, QRect(0, 0, half, row->height())), card);
            const double value
                = inkContrast(area(row, QRect(half, 0, row->width() - half, row->height())), card);
            // The message prefixes the row's object name so a failure names the row.
            QVERIFY2(label >= 4.5, qPrintable(row->objectName() + QString::number(label)));
            QVERIFY2(value >= 4.5, qPrintable(row->objectName() + QString::number(value)));
        }
        const auto* warning = page.findChild<QLabel*>(QStringLiteral("diagWarning"));
        // Samples 4 pixels left of the warning label, which is assumed to lie on the card behind
        // it.
        const QColor card = image.pixelColor(warning->mapTo(&page, QPoint(-4, 2)));
        const double ratio = inkContrast(area(warning, warning->rect()), card);
        QVERIFY2(ratio >= 4.5, QByteArray::number(ratio));
    }

private:
    // Adds one row per scheme: "light" with false and "dark" with true.
    void schemes()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // The scheme of the data row, shown everywhere for the rest of the test.
    const ColorScheme& themed()
    {
        QFETCH(bool, dark);
        // The old Theme is destroyed before the appearance changes, so two Themes never exist at
        // once and the new one is built for the chosen scheme.
        m_theme.reset();
        m_appearance.setDark(dark);
        m_theme.emplace(m_appearance);
        // The reference stays valid until the next themed() call or until the test object is
        // destroyed.
        return m_theme->shown();
    }

    // The appearance whose dark flag each Theme is built from.
    ManualAppearance m_appearance;
    // Optional so that themed() can destroy and rebuild it in place for each data row.
    std::optional<Theme> m_theme;
};

KESTROLAN_TEST_MAIN(SchemeColorsTest)
#include "scheme_colors_test.moc"
