// The save command's words without a window: what refuses a save before any
// pass, and the status line a finished or cancelled save ends with.
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include "app/save_command.h"
#include "app_test_support.h"

using namespace korvante;
using namespace korvante_test;

namespace {

// The same gray steps as a photo would give, no uniform frame.
QImage steps(int w, int h)
{
    return grayPicture(w, h, [](int x, int y) { return (x * 40 + y * 15) % 256; });
}

DocumentSnapshot snapshotOf(const QImage& image, const ReliefSettings& chosen)
{
    return {std::make_shared<const Picture>(pictureOf(image)), normaliseSettings(chosen).settings,
            QStringLiteral("/pictures/photo.bmp")};
}

ExportRequest requestFor(FormatId format, const QString& target)
{
    ExportRequest request;
    request.format = format;
    request.outputPath = target.toStdString();
    return request;
}

enum class Option { None, Box, Merge, IgnoreWhite, Simplify, Watertight };

ReliefSettings settingsWith(Option option, int decimals = 4)
{
    ReliefSettings s;
    s.closedBox = option == Option::Box;
    s.dimensions.decimals = decimals;
    s.mergeFlatRuns = option == Option::Merge;
    s.ignoreWhite = option == Option::IgnoreWhite;
    s.watertight = option == Option::Simplify || option == Option::Watertight;
    s.simplify = option == Option::Simplify;
    return s;
}

}  // namespace
Q_DECLARE_METATYPE(Option)

class SaveCommandTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    // A relief needs one cell of 2 x 2 pixels, or the box around it.
    void nothingToSaveWithoutACellAndWithoutTheBox_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Option>("option");
        QTest::addColumn<bool>("refused");
        QTest::newRow("one row, no box") << QSize(5, 1) << Option::None << true;
        QTest::newRow("one column, no box, merged") << QSize(1, 5) << Option::Merge << true;
        QTest::newRow("one pixel, no box") << QSize(1, 1) << Option::None << true;
        QTest::newRow("one row in a box") << QSize(5, 1) << Option::Box << false;
        QTest::newRow("one cell, no box") << QSize(2, 2) << Option::None << false;
    }

    void nothingToSaveWithoutACellAndWithoutTheBox()
    {
        QFETCH(QSize, size);
        QFETCH(Option, option);
        QFETCH(bool, refused);
        const std::optional<QString> why =
            SaveCommand::nothingToSave(snapshotOf(steps(size.width(), size.height()), settingsWith(option)));
        QCOMPARE(why.has_value(), refused);
        if (refused)
            QCOMPARE(*why, QStringLiteral("The relief would have no surfaces: the picture must be at least "
                                          "2×2 pixels, or the box must be on."));
    }

    // Only what the figures count exactly is refused: merging, left-out white
    // pixels and a simplified top make fewer surfaces than they show.
    void aSaveTheFormatCannotHoldIsRefusedBeforeThePass_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<Option>("option");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<qint64>("surfaces");  // -1: no figures
        QTest::addColumn<bool>("refused");
        const int iges = int(FormatId::Iges);
        QTest::newRow("IGES, too many") << iges << Option::None << 4 << qint64(5'290'000) << true;
        QTest::newRow("IGES, few") << iges << Option::None << 4 << qint64(10'009) << false;
        QTest::newRow("IGES, fits with no decimals") << iges << Option::None << 0 << qint64(2'200'000) << false;
        QTest::newRow("IGES, the same with nine decimals") << iges << Option::None << 9 << qint64(2'200'000)
                                                           << true;
        QTest::newRow("IGES, merged") << iges << Option::Merge << 4 << qint64(5'290'000) << false;
        QTest::newRow("IGES, white pixels left out") << iges << Option::IgnoreWhite << 4 << qint64(5'290'000)
                                                     << false;
        QTest::newRow("IGES, simplified") << iges << Option::Simplify << 4 << qint64(5'290'000) << false;
        QTest::newRow("IGES, no figures") << iges << Option::None << 4 << qint64(-1) << false;
        QTest::newRow("STL binary has no limit") << int(FormatId::StlBinary) << Option::None << 9
                                                 << qint64(5'290'000) << false;
        QTest::newRow("STL ASCII has no limit") << int(FormatId::StlAscii) << Option::None << 9
                                                << qint64(5'290'000) << false;
    }

    void aSaveTheFormatCannotHoldIsRefusedBeforeThePass()
    {
        QFETCH(int, format);
        QFETCH(Option, option);
        QFETCH(int, decimals);
        QFETCH(qint64, surfaces);
        QFETCH(bool, refused);
        // One white pixel, which leaving white out would drop.
        QImage picture = steps(4, 3);
        picture.setPixel(3, 2, qRgb(255, 255, 255));
        const DocumentSnapshot snapshot = snapshotOf(picture, settingsWith(option, decimals));
        std::optional<Figures> figures;
        if (surfaces >= 0) {
            figures = Figures{};
            figures->surfaces = surfaces;
            figures->height3D = 50.0;
        }
        const QString target = QStringLiteral("/out/relief.igs");
        const std::optional<QString> why =
            SaveCommand::refusal(snapshot, requestFor(FormatId(format), target), figures, target);
        QCOMPARE(why.has_value(), refused);
        if (!refused)
            return;
        // Which file, which format, how many surfaces and what to do instead.
        QVERIFY2(why->startsWith(target + QStringLiteral(": ")), qPrintable(*why));
        QVERIFY2(why->contains(QStringLiteral(" IGES file ")), qPrintable(*why));
        QVERIFY2(why->contains(QString::number(surfaces) + QStringLiteral(" surfaces")), qPrintable(*why));
        QVERIFY2(why->contains(QString::number(decimals) + QStringLiteral(" decimals")), qPrintable(*why));
        QVERIFY2(why->endsWith(QStringLiteral("or save as STL.")), qPrintable(*why));
    }

    // A cancelled save left the target as it was and says so, whether or not
    // there was a file before.
    void aCancelledSaveSaysTheTargetWasLeft_data()
    {
        QTest::addColumn<bool>("existed");
        QTest::addColumn<QString>("said");
        QTest::newRow("an earlier file") << true << "Saving cancelled: %1 was not changed.";
        QTest::newRow("no file yet") << false << "Saving cancelled: %1 was not written.";
    }

    void aCancelledSaveSaysTheTargetWasLeft()
    {
        QFETCH(bool, existed);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("relief.stl"));
        if (existed) {
            QFile earlier(target);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
        }
        SaveResult cancelled;
        cancelled.exported.cancelled = true;
        cancelled.exported.surfaceCount = 7;
        const QString text = SaveCommand::statusText(snapshotOf(steps(4, 3), ReliefSettings{}),
                                                     requestFor(FormatId::StlAscii, target), cancelled, target);
        QCOMPARE(text, said.arg(target));
    }

    // What a finished save tells depends on what was written: surfaces (with
    // the reduction against the figures' count when merged) or a solid's
    // triangles with the check's finding. The picture is 4 x 3 pixels, 6
    // cells, without the box.
    void aFinishedSaveTellsWhatWasWritten_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<Option>("option");
        QTest::addColumn<int>("check");  // 0 none read, 1 watertight, 2 open
        QTest::addColumn<QString>("said");
        const QString surfaces = "File /out/r saved with 4 surfaces";
        const QString triangles = "File /out/r saved with 4 triangles";
        QTest::newRow("IGES") << int(FormatId::Iges) << Option::None << 0 << "IGES " + surfaces;
        QTest::newRow("merged STL binary") << int(FormatId::StlBinary) << Option::Merge << 0
                                           << "STL Binary " + surfaces +
                                                  " of 6 not opt. surfaces = 33.3 % reduction";
        QTest::newRow("IGES of a solid writes pieces") << int(FormatId::Iges) << Option::Watertight << 0
                                                       << "IGES " + surfaces;
        QTest::newRow("checked solid") << int(FormatId::StlAscii) << Option::Watertight << 1
                                       << "STL ASCII " + triangles +
                                              "; checked: the solid is watertight, volume 12.500 mm³";
        QTest::newRow("3MF is always a solid") << int(FormatId::ThreeMf) << Option::None << 2
                                               << "3MF " + triangles +
                                                      "; the check found it NOT watertight: 3 open, 0 "
                                                      "non-manifold, 0 flipped edges, 1 degenerate triangles";
        QTest::newRow("a solid the check could not read") << int(FormatId::Obj) << Option::Watertight << 0
                                                          << "OBJ " + triangles +
                                                                 "; the check could not read it: gone";
    }

    void aFinishedSaveTellsWhatWasWritten()
    {
        QFETCH(int, format);
        QFETCH(Option, option);
        QFETCH(int, check);
        QFETCH(QString, said);
        SaveResult saved;
        saved.exported.surfaceCount = 4;
        if (check > 0) {
            MeshReport report;
            report.watertight = check == 1;
            report.volume = 12.5;
            report.openEdges = check == 2 ? 3 : 0;
            report.degenerate = check == 2 ? 1 : 0;
            saved.check = report;
        } else {
            saved.checkError = "gone";
        }
        const QString text = SaveCommand::statusText(snapshotOf(steps(4, 3), settingsWith(option)),
                                                     requestFor(FormatId(format), "/out/r"), saved,
                                                     QStringLiteral("/out/r"));
        QCOMPARE(text, said);
    }
};

QTEST_MAIN(SaveCommandTest)
#include "save_command_test.moc"
