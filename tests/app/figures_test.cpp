// The derived figures: number formats, the worked examples, and that every
// change that affects a figure refreshes it.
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

// Black frame, lighter inside: the edge is uniform in the darkest gray only.
QImage framedPicture(int w, int h)
{
    return grayPicture(w, h, [w, h](int x, int y) {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
            return 0;
        return 1 + (x * 7 + y * 3) % 255;
    });
}

}  // namespace

class FiguresTest : public QObject {
    Q_OBJECT

private slots:
    // A count overtaken by a newer start is cancelled and never told: the one
    // result is that of the last settings, as buildSolid counts them.
    void onlyTheLatestSolidCountArrives()
    {
        QTemporaryDir dir;
        const QString path = writeBmp(dir, "p.bmp", grayPicture(300, 200, [](int x, int y) {
            return (x * 7 + y * 13) % 251;
        }));
        DocumentSnapshot snapshot{std::make_shared<const Picture>(loadPictureFile(path.toStdString())),
                                  ReliefSettings{}, path};
        snapshot.settings.watertight = true;
        snapshot.settings.simplify = true;
        DocumentSnapshot latest = snapshot;
        latest.settings.maxError = 0.5;
        const std::int64_t expected =
            std::int64_t(buildSolid(*latest.picture, latest.settings).solid->triangleCount());

        SolidCount count;
        QSignalSpy told(&count, &SolidCount::counted);
        count.start(snapshot);
        count.start(latest);
        QTRY_COMPARE(told.count(), 1);
        QCOMPARE(told.first().first().value<std::int64_t>(), expected);

        // Cancelled outright, nothing is told, and the destructor waits for it.
        count.start(snapshot);
        count.cancel();
    }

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

    // 101 x 101, box, border 3, no inner walls, 4 decimals.
    void workedExample101()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        QVERIFY(w.loadPicture(writeBmp(dir, "p101.bmp", framedPicture(101, 101))));
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("10009"));
        QCOMPARE(w.fileSizeReadout(FormatId::Iges), QStringLiteral("   4.7"));
        QCOMPARE(w.fileSizeUnitReadout(FormatId::Iges), QStringLiteral("MB"));
        QCOMPARE(w.fileSizeReadout(FormatId::StlAscii), QStringLiteral("   3.9"));
        QCOMPARE(w.fileSizeUnitReadout(FormatId::StlAscii), QStringLiteral("MB"));
        QCOMPARE(w.fileSizeReadout(FormatId::StlBinary), QStringLiteral("   1.0"));
        QCOMPARE(w.fileSizeUnitReadout(FormatId::StlBinary), QStringLiteral("MB"));
        QCOMPARE(child<QLabel>(w, "stlBinarySizeUnitLabel")->toolTip(), QStringLiteral("MegaByte"));
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionXY), QStringLiteral("0.5000"));
        QCOMPARE(w.readout(MainWindow::Readout::ReliefHeight), QStringLiteral("50.00"));
        QCOMPARE(textColour(child<QLabel>(w, "igesSizeLabel")), kNavy);

        QTest::mouseClick(child<QCheckBox>(w, "closedBoxCheck"), Qt::LeftButton);
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("10000"));
    }

    // Border width and the dark/bright choice change the box faces; the
    // count and the estimates that follow it must not stay behind.
    void everyChangeRefreshesTheCount()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        QVERIFY(w.loadPicture(writeBmp(dir, "p101.bmp", framedPicture(101, 101))));
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("10009"));
        // Dark low with a frame in the darkest gray leaves a gap to the box top.
        QTest::mouseClick(child<QToolButton>(w, "darkLowButton"), Qt::LeftButton);
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("10013"));
        child<QDoubleSpinBox>(w, "borderWidthSpin")->setValue(0);
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("10005"));
        QTest::mouseClick(child<QToolButton>(w, "darkHighButton"), Qt::LeftButton);
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("10005"));
        child<QDoubleSpinBox>(w, "borderWidthSpin")->setValue(2);
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("10009"));
        QTest::mouseClick(child<QCheckBox>(w, "embossedCheck"), Qt::LeftButton);
        // embossed, dark high, frame in the darkest gray: inner walls needed.
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("10013"));
    }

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
        QCOMPARE(QString::number(d.value, 'f', 1), shown);
    }

    void threeByThreeWithoutBoxIsInKilobytes()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        QTest::mouseClick(child<QCheckBox>(w, "closedBoxCheck"), Qt::LeftButton);
        QVERIFY(w.loadPicture(writeBmp(dir, "p3.bmp", grayPicture(3, 3, [](int x, int y) { return x * 100 + y; }))));
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("4"));
        QCOMPARE(w.fileSizeReadout(FormatId::Iges), QStringLiteral("   1.9"));
        QCOMPARE(w.fileSizeUnitReadout(FormatId::Iges), QStringLiteral("kB"));
        QCOMPARE(child<QLabel>(w, "igesSizeUnitLabel")->toolTip(), QStringLiteral("kiloByte"));
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionXY), QStringLiteral("25.0000"));
    }

    void hugeEstimatesAreRed()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        child<QSpinBox>(w, "decimalsSpin")->setValue(9);
        QVERIFY(w.loadPicture(writeBmp(dir, "big.bmp", grayPicture(3000, 2000, [](int x, int y) { return (x + y) % 256; }))));
        QCOMPARE(textColour(child<QLabel>(w, "igesSizeLabel")), kRed);
        QCOMPARE(textColour(child<QLabel>(w, "stlAsciiSizeLabel")), kRed);
        QCOMPARE(textColour(child<QLabel>(w, "stlBinarySizeLabel")), kNavy);
        QCOMPARE(w.fileSizeReadout(FormatId::StlBinary), QStringLiteral(" 571.7"));
        QCOMPARE(w.fileSizeUnitReadout(FormatId::StlBinary), QStringLiteral("MB"));
        QCOMPARE(w.readout(MainWindow::Readout::PixelCount), QStringLiteral("6,000,000     "));
        // Fewer decimals bring STL ASCII under the limit: the colour follows.
        child<QSpinBox>(w, "decimalsSpin")->setValue(0);
        QCOMPARE(textColour(child<QLabel>(w, "stlAsciiSizeLabel")), kNavy);
        QCOMPARE(textColour(child<QLabel>(w, "igesSizeLabel")), kRed);
    }

    void resolutionZSharesTheDepthAmongTheGrayLevels()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        const int grays[] = {0, 128, 255};
        QVERIFY(w.loadPicture(writeBmp(dir, "three.bmp", grayPicture(6, 4, [&](int x, int) { return grays[x % 3]; }))));
        QCOMPARE(w.readout(MainWindow::Readout::GrayLevels), QStringLiteral("3"));
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionZ), QStringLiteral("1.5000"));
        child<QDoubleSpinBox>(w, "reliefDepthSpin")->setValue(5);
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionZ), QStringLiteral("2.5000"));
    }

    void totalDepthFollowsTheDepthUnlessEmbossed_data()
    {
        QTest::addColumn<bool>("embossed");
        QTest::addColumn<double>("expected");
        QTest::newRow("recessed") << false << 10.0;
        QTest::newRow("embossed") << true << 5.0;
    }

    void totalDepthFollowsTheDepthUnlessEmbossed()
    {
        QFETCH(bool, embossed);
        QFETCH(double, expected);
        MainWindow w;
        w.show();
        child<QCheckBox>(w, "embossedCheck")->setChecked(embossed);
        child<QDoubleSpinBox>(w, "reliefDepthSpin")->setValue(10);
        QCOMPARE(child<QDoubleSpinBox>(w, "boxDepthSpin")->value(), expected);
    }

    void pictureOnePixelWideOrHighShowsNoResolution_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("count");
        QTest::newRow("one wide") << QSize(1, 5) << "0";
        QTest::newRow("one high") << QSize(5, 1) << "0";
    }

    void pictureOnePixelWideOrHighShowsNoResolution()
    {
        QFETCH(QSize, size);
        QFETCH(QString, count);
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        QTest::mouseClick(child<QCheckBox>(w, "closedBoxCheck"), Qt::LeftButton);
        QVERIFY(w.loadPicture(writeBmp(dir, "thin.bmp", grayPicture(size.width(), size.height(), [](int x, int y) { return 40 * (x + y); }))));
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionXY), QStringLiteral("-"));
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), count);
        QVERIFY(!w.readout(MainWindow::Readout::ReliefHeight).contains("inf", Qt::CaseInsensitive));
        QVERIFY(!w.readout(MainWindow::Readout::ReliefHeight).contains("nan", Qt::CaseInsensitive));
    }

    void unitLabelsFollowTheUnit()
    {
        MainWindow w;
        w.show();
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
