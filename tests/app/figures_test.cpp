// The derived figures: number formats, the worked examples, and that every
// change that affects a figure refreshes it.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QToolButton>
#include <limits>

#include "app/form_haupt.h"
#include "app/number_format.h"
#include "app_test_support.h"

using namespace korvante;
using namespace korvante_test;

namespace {

const QColor kRed(255, 0, 0);
const QColor kNavy(0, 0, 128);

QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Black frame, lighter inside: the edge is uniform in the darkest gray only.
QImage FramedPicture(int w, int h)
{
    return GrayPicture(w, h, [w, h](int x, int y) {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
            return 0;
        return 1 + (x * 7 + y * 3) % 255;
    });
}

}  // namespace

class FiguresTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ClearSettings();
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
            text = FormatN(value);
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
        TFormHaupt w;
        w.show();
        w.SpinEditBreite3D->setValue(80);
        w.SpinEditNachkommastellen->setValue(6);
        QCOMPARE(w.LabelFlaechen->text(), QStringLiteral("-"));
        QCOMPARE(w.LabelAufloesung->text(), QStringLiteral("-"));
        QCOMPARE(w.LabelIGESDateigroesse->text(), QStringLiteral("-"));
        QCOMPARE(w.LabelHoehe3D->text(), QStringLiteral("50"));
        w.SpinEditTiefe3D->setValue(4);
        QCOMPARE(w.LabelAufloesungZ->text(), QStringLiteral("0"));
    }

    // 101 x 101, box, border 3, no inner walls, 4 decimals.
    void workedExample101()
    {
        QTemporaryDir dir;
        TFormHaupt w;
        w.show();
        QVERIFY(w.LoadPicture(WriteBmp(dir, "p101.bmp", FramedPicture(101, 101))));
        QCOMPARE(w.LabelFlaechen->text(), QStringLiteral("10009"));
        QCOMPARE(w.LabelIGESDateigroesse->text(), QStringLiteral("   4.7"));
        QCOMPARE(w.LabelIGESSizeUnit->text(), QStringLiteral("MB"));
        QCOMPARE(w.LabelSTLDateigroesse->text(), QStringLiteral("   3.9"));
        QCOMPARE(w.LabelSTLSizeUnit->text(), QStringLiteral("MB"));
        QCOMPARE(w.LabelSTLBinaryDateigroesse->text(), QStringLiteral("   1.0"));
        QCOMPARE(w.LabelSTLBinarySizeUnit->text(), QStringLiteral("MB"));
        QCOMPARE(w.LabelSTLBinarySizeUnit->toolTip(), QStringLiteral("MegaByte"));
        QCOMPARE(w.LabelAufloesung->text(), QStringLiteral("0.5000"));
        QCOMPARE(w.LabelHoehe3D->text(), QStringLiteral("50.00"));
        QCOMPARE(TextColour(w.LabelIGESDateigroesse), kNavy);

        QTest::mouseClick(w.CheckBoxWuerfel, Qt::LeftButton);
        QCOMPARE(w.LabelFlaechen->text(), QStringLiteral("10000"));
    }

    // Border width and the dark/bright choice change the box faces; the
    // count and the estimates that follow it must not stay behind.
    void everyChangeRefreshesTheCount()
    {
        QTemporaryDir dir;
        TFormHaupt w;
        w.show();
        QVERIFY(w.LoadPicture(WriteBmp(dir, "p101.bmp", FramedPicture(101, 101))));
        QCOMPARE(w.LabelFlaechen->text(), QStringLiteral("10009"));
        // Dark low with a frame in the darkest gray leaves a gap to the box top.
        QTest::mouseClick(w.SpeedButtonSchwarzDuenn, Qt::LeftButton);
        QCOMPARE(w.LabelFlaechen->text(), QStringLiteral("10013"));
        w.SpinEditRandBreite->setValue(0);
        QCOMPARE(w.LabelFlaechen->text(), QStringLiteral("10005"));
        QTest::mouseClick(w.SpeedButtonSchwarzDick, Qt::LeftButton);
        QCOMPARE(w.LabelFlaechen->text(), QStringLiteral("10005"));
        w.SpinEditRandBreite->setValue(2);
        QCOMPARE(w.LabelFlaechen->text(), QStringLiteral("10009"));
        QTest::mouseClick(w.CheckBoxErhaben, Qt::LeftButton);
        // Embossed, dark high, frame in the darkest gray: inner walls needed.
        QCOMPARE(w.LabelFlaechen->text(), QStringLiteral("10013"));
    }

    void threeByThreeWithoutBoxIsInKilobytes()
    {
        QTemporaryDir dir;
        TFormHaupt w;
        w.show();
        QTest::mouseClick(w.CheckBoxWuerfel, Qt::LeftButton);
        QVERIFY(w.LoadPicture(WriteBmp(dir, "p3.bmp", GrayPicture(3, 3, [](int x, int y) { return x * 100 + y; }))));
        QCOMPARE(w.LabelFlaechen->text(), QStringLiteral("4"));
        QCOMPARE(w.LabelIGESDateigroesse->text(), QStringLiteral("   1.9"));
        QCOMPARE(w.LabelIGESSizeUnit->text(), QStringLiteral("kB"));
        QCOMPARE(w.LabelIGESSizeUnit->toolTip(), QStringLiteral("kiloByte"));
        QCOMPARE(w.LabelAufloesung->text(), QStringLiteral("25.0000"));
    }

    void hugeEstimatesAreRed()
    {
        QTemporaryDir dir;
        TFormHaupt w;
        w.show();
        w.SpinEditNachkommastellen->setValue(9);
        QVERIFY(w.LoadPicture(WriteBmp(dir, "big.bmp", GrayPicture(3000, 2000, [](int x, int y) { return (x + y) % 256; }))));
        QCOMPARE(TextColour(w.LabelIGESDateigroesse), kRed);
        QCOMPARE(TextColour(w.LabelSTLDateigroesse), kRed);
        QCOMPARE(TextColour(w.LabelSTLBinaryDateigroesse), kNavy);
        QCOMPARE(w.LabelSTLBinaryDateigroesse->text(), QStringLiteral(" 571.7"));
        QCOMPARE(w.LabelSTLBinarySizeUnit->text(), QStringLiteral("MB"));
        QCOMPARE(w.LabelPixel->text(), QStringLiteral("6,000,000     "));
        // Fewer decimals bring STL ASCII under the limit: the colour follows.
        w.SpinEditNachkommastellen->setValue(0);
        QCOMPARE(TextColour(w.LabelSTLDateigroesse), kNavy);
        QCOMPARE(TextColour(w.LabelIGESDateigroesse), kRed);
    }

    void resolutionZSharesTheDepthAmongTheGrayLevels()
    {
        QTemporaryDir dir;
        TFormHaupt w;
        w.show();
        const int grays[] = {0, 128, 255};
        QVERIFY(w.LoadPicture(WriteBmp(dir, "three.bmp", GrayPicture(6, 4, [&](int x, int) { return grays[x % 3]; }))));
        QCOMPARE(w.LabelGraustufen->text(), QStringLiteral("3"));
        QCOMPARE(w.LabelAufloesungZ->text(), QStringLiteral("1.5000"));
        w.SpinEditTiefe3D->setValue(5);
        QCOMPARE(w.LabelAufloesungZ->text(), QStringLiteral("2.5000"));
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
        TFormHaupt w;
        w.show();
        w.CheckBoxErhaben->setChecked(embossed);
        w.SpinEditTiefe3D->setValue(10);
        QCOMPARE(w.SpinEditGesamtTiefe3D->value(), expected);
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
        TFormHaupt w;
        w.show();
        QTest::mouseClick(w.CheckBoxWuerfel, Qt::LeftButton);
        QVERIFY(w.LoadPicture(WriteBmp(dir, "thin.bmp", GrayPicture(size.width(), size.height(), [](int x, int y) { return 40 * (x + y); }))));
        QCOMPARE(w.LabelAufloesung->text(), QStringLiteral("-"));
        QCOMPARE(w.LabelFlaechen->text(), count);
        QVERIFY(!w.LabelHoehe3D->text().contains("inf", Qt::CaseInsensitive));
        QVERIFY(!w.LabelHoehe3D->text().contains("nan", Qt::CaseInsensitive));
    }

    void unitLabelsFollowTheUnit()
    {
        TFormHaupt w;
        w.show();
        w.ComboBoxUnit->setCurrentIndex(1);
        QCOMPARE(w.LabelUnitResXY->text(), QStringLiteral("inch"));
        QCOMPARE(w.LabelUnitResZ->text(), QStringLiteral("inch"));
        QCOMPARE(w.ReadFromForm().UnitIndex, 1);
        w.ComboBoxUnit->setCurrentIndex(0);
        QCOMPARE(w.LabelUnitResXY->text(), QStringLiteral("mm"));
    }
};

QTEST_MAIN(FiguresTest)
#include "figures_test.moc"
