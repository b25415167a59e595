// The derived figures in the window: number formats, the background count,
// and that the labels show what figureTexts makes of the document after
// every change that affects a figure.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSpinBox>
#include <QToolButton>
#include <limits>

#include "app/error_text.h"
#include "app/figure_texts.h"
#include "app/main_window.h"
#include "app/number_format.h"
#include "app/size_display.h"
#include "app_test_support.h"
#include "app/solid_count.h"
#include "image/load_picture.h"
#include "relief/simplify/simplified_solid.h"

using namespace korvante;
using namespace korvante_test;

namespace {

const QColor kRed(255, 0, 0);
const QColor kNavy(0, 0, 128);

QColor textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Where the window's labels differ from what figureTexts makes of its
// document: none when they agree in text, colour and hints.
QStringList labelsApartFromTheDocument(const MainWindow& w)
{
    const std::optional<FigureTexts> t = figureTexts(w.document(), std::nullopt);
    if (!t)
        return {QStringLiteral("no figures")};
    QStringList apart;
    const auto compare = [&apart](const QString& what, const QString& shown, const QString& expected) {
        if (shown != expected)
            apart << what + QStringLiteral(": ") + shown + QStringLiteral(" instead of ") + expected;
    };
    compare("surfaces", w.readout(MainWindow::Readout::Surfaces), t->surfaces);
    compare("triangles", child<QLabel>(w, "triangleCountLabel")->text(), t->triangles);
    compare("height", w.readout(MainWindow::Readout::ReliefHeight), t->reliefHeight);
    compare("resolution XY", w.readout(MainWindow::Readout::ResolutionXY), t->resolutionXY);
    compare("resolution Z", w.readout(MainWindow::Readout::ResolutionZ), resolutionZText(w.document()));
    const QMap<FormatId, const char*> rows{{FormatId::Iges, "iges"},       {FormatId::StlAscii, "stlAscii"},
                                           {FormatId::StlBinary, "stlBinary"}, {FormatId::ThreeMf, "3mf"},
                                           {FormatId::Obj, "obj"}};
    for (const SizeText& size : t->sizes) {
        const QString name = QString::fromLatin1(outputFormat(size.format).cliName);
        const QByteArray stem = rows.value(size.format);
        const QLabel* value = child<QLabel>(w, QByteArray(stem + "SizeLabel").constData());
        const QLabel* unit = child<QLabel>(w, QByteArray(stem + "SizeUnitLabel").constData());
        compare(name, w.fileSizeReadout(size.format), size.value);
        compare(name + " unit", w.fileSizeUnitReadout(size.format), size.unit);
        compare(name + " unit hint", unit->toolTip(), size.unitHint);
        compare(name + " colour", textColour(value).name(), (size.warns ? kRed : kNavy).name());
        // A limit the figures pass is told beside the estimate's own hint.
        const QString hint = QCoreApplication::translate("OutputFormat", outputFormat(size.format).sizeHint);
        compare(name + " hint", value->toolTip(),
                size.limitProblem ? hint + QLatin1Char('\n') + *size.limitProblem : hint);
    }
    return apart;
}

SizeText sizeOfIges(const MainWindow& w) { return figureTexts(w.document(), std::nullopt)->sizes.front(); }

}  // namespace

class FiguresTest : public QObject {
    Q_OBJECT

private slots:
    // A count overtaken by a newer start is cancelled and never told: the one
    // result is that of the last settings, as buildSolid counts them.
    void onlyTheLatestSolidCountArrives()
    {
        // The picture's values vary from pixel to pixel, (x * 7 + y * 13) % 251, so a watertight,
        // simplified solid has real work to do and the count runs in the background long enough
        // for a second start to overtake the first.
        QTemporaryDir dir;
        const QString path = writeBmp(dir, "p.bmp", grayPicture(300, 200, [](int x, int y) {
            return (x * 7 + y * 13) % 251;
        }));
        DocumentSnapshot snapshot{std::make_shared<const Picture>(loadPictureFile(path.toStdString())),
                                  ReliefSettings{}, path};
        snapshot.settings.watertight = true;
        snapshot.settings.simplify = true;
        // The latest snapshot differs from the first only in maxError = 0.5; everything else,
        // picture included, is shared.
        DocumentSnapshot latest = snapshot;
        latest.settings.maxError = 0.5;
        // The expected number is built synchronously with buildSolid from the latest settings: the
        // one count the signal may carry.
        const std::int64_t expected =
            std::int64_t(buildSolid(*latest.picture, latest.settings).solid->triangleCount());

        SolidCount count;
        // The spy records every emission of counted, so it also catches a stray result from the
        // overtaken start.
        QSignalSpy told(&count, &SolidCount::counted);
        count.start(snapshot);
        count.start(latest);
        // QTRY_COMPARE runs the event loop until the spy holds exactly one emission or the wait
        // times out.
        QTRY_COMPARE(told.count(), 1);
        // told.first() is the argument list of the first emission; its first argument carries the
        // SolidCounts in a QVariant.
        QCOMPARE(told.first().first().value<SolidCounts>().triangles, expected);

        // Cancelled outright, nothing is told, and the destructor waits for it.
        count.start(snapshot);
        count.cancel();
    }

    // Qt Test calls init before every test function, including the one declared above it: stored
    // settings are cleared and en_US digits fixed, so texts such as "1,234.50" are predictable.
    void init()
    {
        clearSettings();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void numberFormats_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("n en") << "en_US" << "n" << 1234.5 << "1,234.50";
        QTest::newRow("n de") << "de_DE" << "n" << 1234.5 << "1.234,50";
        QTest::newRow("6.4f short is padded") << "en_US" << "6.4f" << 0.5 << "0.5000";
        QTest::newRow("6.4f no grouping") << "en_US" << "6.4f" << 12345.5 << "12345.5000";
        QTest::newRow("6.4f de") << "de_DE" << "6.4f" << 1.5 << "1,5000";
        QTest::newRow("6.1n padded") << "en_US" << "6.1n" << 4.696 << "   4.7";
        QTest::newRow("6.1n grouped") << "en_US" << "6.1n" << 2812.93 << "2,812.9";
        QTest::newRow("6.1n de") << "de_DE" << "6.1n" << 2812.93 << "2.812,9";
        QTest::newRow("-14.0n en") << "en_US" << "-14.0n" << 6000000.0 << "6,000,000     ";
        QTest::newRow("-14.0n de") << "de_DE" << "-14.0n" << 6000000.0 << "6.000.000     ";
        QTest::newRow("infinite") << "en_US" << "6.4f" << std::numeric_limits<double>::infinity() << "-";
        QTest::newRow("nan") << "en_US" << "n" << std::numeric_limits<double>::quiet_NaN() << "-";
    }

    // Each format name picks a formatter; any name other than "n", "6.4f" or "6.1n" falls to
    // FormatMinus14_0n. In the rows, "6.1n" right-aligns 4.696 as "   4.7" in six characters, and
    // "-14.0n" left-aligns the nine characters of "6,000,000" in fourteen, adding five spaces.
    // Infinity and NaN both show "-".
    void numberFormats()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        QString text;
        if (format == "n")
            text = formatN(value);
        else if (format == "6.4f")
            text = Format6_4f(value);
        else if (format == "6.1n")
            text = Format6_1n(value);
        else
            text = FormatMinus14_0n(value);
        QCOMPARE(text, expected);
    }

    // Without a picture only the depth figures can be worked out: surfaces, resolution XY and the
    // IGES size show "-", however width and decimals are set.
    void beforeAPictureOnlyTheDepthShowsAFigure()
    {
        MainWindow w;
        w.show();
        child<QDoubleSpinBox>(w, "widthSpin")->setValue(80);
        child<QSpinBox>(w, "decimalsSpin")->setValue(6);
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("-"));
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionXY), QStringLiteral("-"));
        QCOMPARE(w.fileSizeReadout(FormatId::Iges), QStringLiteral("-"));
        QCOMPARE(w.readout(MainWindow::Readout::ReliefHeight), QStringLiteral("50"));
        child<QDoubleSpinBox>(w, "reliefDepthSpin")->setValue(4);
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionZ), QStringLiteral("0"));
    }

    // Worked rows: 100.0 kB stays in kB, while 100.1 kB switches and shows 100.1 / 1024 ≈ 0.098 as
    // "0.1". The IGES example is 10009 surfaces × 492 bytes = 4924428 bytes, 4809 kB, 4.696 MB,
    // shown "4.7". huge holds only above 2000 MB: exactly 2000.0 MB is not huge, 2000.5 MB is.
    void sizeDisplaySwitchesToMegabytesAboveHundredKilobytes_data()
    {
        QTest::addColumn<float>("kilobytes");
        QTest::addColumn<bool>("megabytes");
        QTest::addColumn<bool>("huge");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << 0.0f << false << false << "0.0";
        QTest::newRow("100 kB") << 100.0f << false << false << "100.0";
        QTest::newRow("just above") << 100.1f << true << false << "0.1";
        QTest::newRow("2000 MB") << 1024.0f * 2000.0f << true << false << "2000.0";
        QTest::newRow("above 2000 MB") << 1024.0f * 2000.5f << true << true << "2000.5";
        QTest::newRow("worked example IGES") << 10009 * 492.0f / 1024.0f << true << false << "4.7";
        QTest::newRow("nine decimals STL ASCII") << 3067793.0f << true << true << "2995.9";
    }

    void sizeDisplaySwitchesToMegabytesAboveHundredKilobytes()
    {
        QFETCH(float, kilobytes);
        QFETCH(bool, megabytes);
        QFETCH(bool, huge);
        QFETCH(QString, shown);
        const SizeDisplay d = sizeForDisplay(kilobytes);
        QCOMPARE(d.megabytes, megabytes);
        QCOMPARE(d.huge, huge);
        // The value is compared at one decimal, the precision the window shows.
        QCOMPARE(QString::number(d.value, 'f', 1), shown);
    }

    // Each change of the picture or of a setting that a figure reads reaches
    // the labels. The picture is beyond IGES's limit with four decimals, so
    // its row warns until fewer decimals let it fit.
    void theLabelsShowTheDocumentsFigures()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        // A 1500 × 1500 picture has more surfaces than IGES holds with the default four decimals,
        // so its row must warn from the start.
        QVERIFY(w.loadPicture(writeBmp(dir, "large.bmp", blackFramedPicture(1500, 1500))));
        QCOMPARE(labelsApartFromTheDocument(w), QStringList());
        QVERIFY(sizeOfIges(w).warns);
        // The changes run in list order and each builds on the state the previous ones left, so
        // "no decimals" follows "nine decimals" and the small picture comes last.
        const QList<std::pair<const char*, std::function<void()>>> changes{
            {"embossed", [&w] { QTest::mouseClick(child<QCheckBox>(w, "embossedCheck"), Qt::LeftButton); }},
            {"dark low", [&w] { QTest::mouseClick(child<QToolButton>(w, "darkLowButton"), Qt::LeftButton); }},
            {"no border", [&w] { child<QDoubleSpinBox>(w, "borderWidthSpin")->setValue(0); }},
            {"no box", [&w] { QTest::mouseClick(child<QCheckBox>(w, "closedBoxCheck"), Qt::LeftButton); }},
            {"wider", [&w] { child<QDoubleSpinBox>(w, "widthSpin")->setValue(80); }},
            {"deeper", [&w] { child<QDoubleSpinBox>(w, "reliefDepthSpin")->setValue(7); }},
            {"nine decimals", [&w] { child<QSpinBox>(w, "decimalsSpin")->setValue(9); }},
            {"no decimals", [&w] { child<QSpinBox>(w, "decimalsSpin")->setValue(0); }},
            {"a small picture",
             [&w, &dir] { QVERIFY(w.loadPicture(writeBmp(dir, "small.bmp", blackFramedPicture(30, 20)))); }},
        };
        for (const auto& [name, change] : changes) {
            // The concatenation of four readouts is kept so that a change leaving all of them
            // unchanged is caught.
            const QString before = w.readout(MainWindow::Readout::Surfaces) + w.readout(MainWindow::Readout::ReliefHeight) +
                                   w.readout(MainWindow::Readout::ResolutionZ) + w.fileSizeReadout(FormatId::StlAscii);
            change();
            // The failure message calls labelsApartFromTheDocument again to list each label that
            // differs.
            QVERIFY2(labelsApartFromTheDocument(w).isEmpty(),
                     qPrintable(QString::fromLatin1(name) + ": " + labelsApartFromTheDocument(w).join("; ")));
            // Every change moves a figure, so labels left behind would show.
            QVERIFY2(w.readout(MainWindow::Readout::Surfaces) + w.readout(MainWindow::Readout::ReliefHeight) +
                             w.readout(MainWindow::Readout::ResolutionZ) + w.fileSizeReadout(FormatId::StlAscii) !=
                         before,
                     name);
        }
        // After no decimals and a 30 × 20 picture, IGES fits and no longer warns.
        QVERIFY(!sizeOfIges(w).warns);
    }

    // The rule that raises the total depth (the document's) shows in the
    // total depth field and is told in the status line.
    void aRaisedTotalDepthIsShownAndTold_data()
    {
        QTest::addColumn<bool>("embossed");
        QTest::newRow("recessed") << false;
        QTest::newRow("embossed") << true;
    }

    // The relief depth is set to twice the total depth; only the recessed relief makes the rule
    // raise the total, while the embossed one leaves both the total and the status line as they
    // were.
    void aRaisedTotalDepthIsShownAndTold()
    {
        QFETCH(bool, embossed);
        MainWindow w;
        w.show();
        child<QCheckBox>(w, "embossedCheck")->setChecked(embossed);
        const QString before = w.statusText();
        // The total depth is read from the document's settings, not the spin box, so the check
        // below also covers the box depth spin showing the document's value.
        const double total = w.document().settings().dimensions.boxDepth;
        child<QDoubleSpinBox>(w, "reliefDepthSpin")->setValue(total * 2);
        const double raised = w.document().settings().dimensions.boxDepth;
        QCOMPARE(raised != total, !embossed);
        QCOMPARE(child<QDoubleSpinBox>(w, "boxDepthSpin")->value(), raised);
        // The status line must hold the TotalDepthRaised note with the raised value, worded as
        // settingsNoteMessage words it.
        QCOMPARE(w.statusText(), embossed ? before
                                          : settingsNoteMessage({SettingsNoteId::TotalDepthRaised, raised}));
    }

    void unitLabelsFollowTheUnit()
    {
        MainWindow w;
        w.show();
        // Index 1 of unitCombo is the inch and index 0 the millimetre, as the readouts checked
        // after each switch show.
        child<QComboBox>(w, "unitCombo")->setCurrentIndex(1);
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionXYUnit), QStringLiteral("inch"));
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionZUnit), QStringLiteral("inch"));
        QCOMPARE(w.document().settings().unit, LengthUnit::Inch);
        child<QComboBox>(w, "unitCombo")->setCurrentIndex(0);
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionXYUnit), QStringLiteral("mm"));
    }
};

QTEST_MAIN(FiguresTest)
#include "figures_test.moc"
