// The figures as the window words them, worked out from a document without a
// window: the worked examples, estimates in kB or MB, which of them warn and
// why, the triangles while the solid is counted, and resolution Z.
#include <QLocale>
#include <QTest>

#include "app/figure_texts.h"
#include "app_test_support.h"

using namespace korvante;
using namespace korvante_test;

namespace {

QImage gradient(int w, int h)
{
    return grayPicture(w, h, [](int x, int y) { return (x + y) % 256; });
}

// "value unit" of the IGES, STL ASCII and STL binary rows, and the formats
// (by their command-line names) whose estimate warns.
QStringList firstSizes(const FigureTexts& t)
{
    QStringList shown;
    for (const SizeText& size : t.sizes)
        if (size.format == FormatId::Iges || size.format == FormatId::StlAscii ||
            size.format == FormatId::StlBinary)
            shown << size.value + QLatin1Char(' ') + size.unit;
    return shown;
}

QStringList warning(const FigureTexts& t)
{
    QStringList formats;
    for (const SizeText& size : t.sizes)
        if (size.warns)
            formats << QString::fromLatin1(outputFormat(size.format).cliName);
    return formats;
}

const SizeText& sizeOf(const FigureTexts& t, FormatId format)
{
    for (const SizeText& size : t.sizes)
        if (size.format == format)
            return size;
    qFatal("no size row for a format");
}

}  // namespace

class FigureTextsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void noFiguresBeforeAPicture()
    {
        ReliefDocument document;
        document.setWidth(80);
        QVERIFY(!figureTexts(document, std::nullopt));
    }

    // Box faces: base, four walls and, with a border, four border faces.
    void theFiguresOfAPicture_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("box");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("surfaces");
        QTest::addColumn<QString>("resolutionXY");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QStringList>("sizes");  // IGES, STL ASCII, STL binary
        QTest::addColumn<QStringList>("warning");
        QTest::newRow("101 x 101 in a box with a border")
            << blackFramedPicture(101, 101) << true << 4 << "10009" << "0.5000" << "50.00"
            << QStringList{"   4.7 MB", "   3.9 MB", "   1.0 MB"} << QStringList();
        QTest::newRow("101 x 101 alone") << blackFramedPicture(101, 101) << false << 4 << "10000" << "0.5000"
                                         << "50.00" << QStringList{"   4.7 MB", "   3.9 MB", "   1.0 MB"}
                                         << QStringList();
        QTest::newRow("3 x 3 alone, in kB")
            << grayPicture(3, 3, [](int x, int y) { return x * 100 + y; }) << false << 4 << "4" << "25.0000"
            << "50.00" << QStringList{"   1.9 kB", "   1.6 kB", "   0.5 kB"} << QStringList();
        // Nine decimals make STL ASCII lines long enough for over 2000 MB; IGES
        // cannot hold six million surfaces at all.
        QTest::newRow("3000 x 2000, nine decimals")
            << gradient(3000, 2000) << true << 9 << "5995010" << "0.0167" << "33.33"
            << QStringList{"2,812.9 MB", "2,995.9 MB", " 571.7 MB"} << QStringList{"iges", "stl-ascii"};
        QTest::newRow("3000 x 2000, no decimals")
            << gradient(3000, 2000) << true << 0 << "5995010" << "0.0167" << "33.33"
            << QStringList{"2,812.9 MB", "1,760.9 MB", " 571.7 MB"} << QStringList{"iges"};
        QTest::newRow("one pixel wide") << gradient(1, 5) << false << 4 << "0" << "-" << "250.00"
                                        << QStringList{"   0.0 kB", "   0.0 kB", "   0.1 kB"} << QStringList();
        QTest::newRow("one pixel high") << gradient(5, 1) << false << 4 << "0" << "-" << "10.00"
                                        << QStringList{"   0.0 kB", "   0.0 kB", "   0.1 kB"} << QStringList();
    }

    void theFiguresOfAPicture()
    {
        QFETCH(QImage, picture);
        QFETCH(bool, box);
        QFETCH(int, decimals);
        QFETCH(QString, surfaces);
        QFETCH(QString, resolutionXY);
        QFETCH(QString, height);
        QFETCH(QStringList, sizes);
        QFETCH(QStringList, warning);
        ReliefDocument document;
        document.setClosedBox(box);
        document.setDecimals(decimals);
        document.setPicture(pictureOf(picture), QStringLiteral("/p.bmp"));
        const std::optional<FigureTexts> t = figureTexts(document, std::nullopt);
        QVERIFY(t);
        QCOMPARE(t->surfaces, surfaces);
        QCOMPARE(t->triangles, QString::number(2 * surfaces.toLongLong()));
        QCOMPARE(t->resolutionXY, resolutionXY);
        QCOMPARE(t->reliefHeight, height);
        QCOMPARE(firstSizes(*t), sizes);
        QCOMPARE(::warning(*t), warning);
        for (const SizeText& size : t->sizes)
            QCOMPARE(size.unitHint, size.unit == QStringLiteral("MB") ? QStringLiteral("MegaByte")
                                                                       : QStringLiteral("kiloByte"));
    }

    // An elevation grid's scale follows the width, the unit and the user's
    // digits, and survives resampling; a picture has none. The grid: 11
    // columns cellSize apart, 100 m from the first centre to the last at 10 m.
    void theScaleOfAGrid_data()
    {
        QTest::addColumn<bool>("isGrid");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("inches");
        QTest::addColumn<int>("maxSide");
        QTest::addColumn<double>("cellSize");
        QTest::addColumn<QString>("scale");
        QTest::newRow("100 mm") << true << "en_US" << 100.0 << false << 0 << 10.0 << "1:1,000";
        QTest::newRow("200 mm") << true << "en_US" << 200.0 << false << 0 << 10.0 << "1:500";
        QTest::newRow("4 inches") << true << "en_US" << 4.0 << true << 0 << 10.0 << "1:984";
        QTest::newRow("German digits") << true << "de_DE" << 1.0 << false << 0 << 10.0 << "1:100.000";
        // Cells of 2.5 mm: 25 mm of ground on 100 mm.
        QTest::newRow("larger than the ground") << true << "en_US" << 100.0 << false << 0 << 0.0025 << "4:1";
        QTest::newRow("resampled") << true << "en_US" << 100.0 << false << 21 << 10.0 << "1:1,000";
        QTest::newRow("a picture") << false << "en_US" << 100.0 << false << 0 << 10.0 << "";
    }

    void theScaleOfAGrid()
    {
        QFETCH(bool, isGrid);
        QFETCH(QString, locale);
        QFETCH(double, width);
        QFETCH(bool, inches);
        QFETCH(int, maxSide);
        QFETCH(double, cellSize);
        QFETCH(QString, scale);
        QLocale::setDefault(QLocale(locale));
        Picture picture = pictureOf(gradient(11, 3));
        if (isGrid)
            picture.grid = ElevationGrid{200.0, 250.0, cellSize, 0};
        ReliefDocument document;
        if (inches)
            document.setUnit(LengthUnit::Inch);
        document.setWidth(width);
        if (maxSide > 0)
            document.setMaxSide(maxSide);
        document.setPicture(std::move(picture), QStringLiteral("/terrain.asc"));
        QTRY_VERIFY(document.figures().has_value());
        if (maxSide > 0)
            QCOMPARE(document.gridSize().width, maxSide);
        const std::optional<FigureTexts> t = figureTexts(document, std::nullopt);
        QVERIFY(t);
        QCOMPARE(t->scale, scale);
    }

    // The IGES estimate warns with the reason whenever the figures count more
    // surfaces than one file holds (about two million with four decimals),
    // merging or not: the figure cannot know what merging saves.
    void theIgesLimitIsToldBesideItsEstimate_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("beyond");
        QTest::newRow("1500 x 1500") << 1500 << false << true;
        QTest::newRow("1500 x 1500 merged") << 1500 << true << true;
        QTest::newRow("1000 x 1000") << 1000 << false << false;
    }

    void theIgesLimitIsToldBesideItsEstimate()
    {
        QFETCH(int, side);
        QFETCH(bool, merge);
        QFETCH(bool, beyond);
        ReliefDocument document;
        document.setClosedBox(false);
        document.setMergeFlatRuns(merge);
        document.setPicture(pictureOf(gradient(side, side)), QStringLiteral("/p.bmp"));
        const FigureTexts t = *figureTexts(document, std::nullopt);
        const SizeText& iges = sizeOf(t, FormatId::Iges);
        QCOMPARE(iges.warns, beyond);
        QCOMPARE(iges.limitProblem.has_value(), beyond);
        if (beyond) {
            QVERIFY2(iges.limitProblem->startsWith(t.surfaces + QStringLiteral(" surfaces are more than one IGES "
                                                                              "file can hold with 4 decimals")),
                     qPrintable(*iges.limitProblem));
            QVERIFY2(iges.limitProblem->endsWith(QStringLiteral("or save as STL.")), qPrintable(*iges.limitProblem));
        }
        for (const SizeText& size : t.sizes)
            if (size.format != FormatId::Iges)
                QVERIFY2(!size.limitProblem && !size.warns, outputFormat(size.format).cliName);
    }

    // The solid's triangles are known once counted in the background: until
    // then its rows say so. What cannot be built has no count, and its sizes
    // are those of the grid's two triangles a cell.
    void theSolidsRowsWaitForItsCount_data()
    {
        QTest::addColumn<bool>("watertight");
        QTest::addColumn<qint64>("counted");  // -2: still counting, -1: cannot be built
        QTest::addColumn<QString>("triangles");
        QTest::addColumn<QString>("stlBinary");
        QTest::newRow("no solid: two triangles a cell") << false << qint64(-2) << "24" << "   1.3 kB";
        QTest::newRow("solid being counted") << true << qint64(-2) << "computing…" << "computing… ";
        QTest::newRow("solid counted") << true << qint64(1234) << "1234" << "  60.3 kB";
        QTest::newRow("solid that cannot be built") << true << qint64(-1) << "-" << "   1.3 kB";
    }

    void theSolidsRowsWaitForItsCount()
    {
        QFETCH(bool, watertight);
        QFETCH(qint64, counted);
        QFETCH(QString, triangles);
        QFETCH(QString, stlBinary);
        ReliefDocument document;
        document.setClosedBox(false);
        document.setWatertight(watertight);
        document.setPicture(pictureOf(gradient(5, 4)), QStringLiteral("/p.bmp"));
        QCOMPARE(countedInBackground(document), watertight);
        const std::optional<SolidCounts> count =
            counted == -2 ? std::nullopt : std::optional<SolidCounts>(SolidCounts{counted, 700, std::nullopt});
        const FigureTexts t = *figureTexts(document, count);
        QCOMPARE(t.surfaces, QStringLiteral("12"));
        QCOMPARE(t.triangles, triangles);
        const SizeText& stl = sizeOf(t, FormatId::StlBinary);
        QCOMPARE(stl.value + QLatin1Char(' ') + stl.unit, stlBinary);
        // IGES never holds the solid and is never waited for.
        QVERIFY(sizeOf(t, FormatId::Iges).value != QStringLiteral("computing…"));
        QVERIFY(!sizeOf(t, FormatId::Iges).unit.isEmpty());
    }

    // The depth shared among the gray levels; nothing to share below two.
    void resolutionZSharesTheDepthAmongTheGrayLevels_data()
    {
        QTest::addColumn<QImage>("picture");  // none when null
        QTest::addColumn<double>("depth");
        QTest::addColumn<QString>("shown");
        const int grays[] = {0, 128, 255};
        const QImage three = grayPicture(6, 4, [grays](int x, int) { return grays[x % 3]; });
        QTest::newRow("no picture") << QImage() << 4.0 << "0";
        QTest::newRow("three levels") << three << 3.0 << "1.5000";
        QTest::newRow("three levels, deeper") << three << 5.0 << "2.5000";
        QTest::newRow("one level") << grayPicture(4, 4, [](int, int) { return 77; }) << 3.0 << "0";
    }

    void resolutionZSharesTheDepthAmongTheGrayLevels()
    {
        QFETCH(QImage, picture);
        QFETCH(double, depth);
        QFETCH(QString, shown);
        ReliefDocument document;
        if (!picture.isNull())
            document.setPicture(pictureOf(picture), QStringLiteral("/p.bmp"));
        document.setReliefDepth(depth);
        QCOMPARE(resolutionZText(document), shown);
    }
};

QTEST_MAIN(FigureTextsTest)
#include "figure_texts_test.moc"
