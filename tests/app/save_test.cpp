// "Calculate & save" with the user's answers given through the window's
// dialog service: the files it writes, read back and compared with the
// command-line converter's, the proposed name, Abort, write errors, the
// progress protocol and a save refused before its pass.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <cstring>

#include "check/mesh_check.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/save_command.h"
#include "app/save_dialog.h"
#include "app/saved_status.h"
#include "app_test_support.h"
#include "dialogs/about_dialog.h"
#include "dialogs/tips_window.h"
#include "pass_test_support.h"

using namespace korvante;
using namespace korvante_test;

namespace {

// settings the window and the command-line converter are both given.
struct Variant {
    bool cube = true;
    bool embossed = false;
    bool darkLow = false;
    bool ignoreWhite = false;
    bool optimise = false;
    int decimals = 4;
    int unit = 0;
    // The preparation, and the edge colour painted after it.
    double pitch = 0.0;
    int maxSide = 0;
    double smooth = 0.0;
    bool deterrace = false;
    double black = 0.0;
    double white = 1.0;
    double gamma = 1.0;
    bool invert = false;
    bool brightEdge = false;
    // Every preparation on the worker, so that the save has to wait for it.
    bool inBackground = false;

    void apply(MainWindow& w) const
    {
        if (inBackground)
            w.document().setPreparedAtOnce(0);
        child<QCheckBox>(w, "closedBoxCheck")->setChecked(cube);
        child<QCheckBox>(w, "embossedCheck")->setChecked(embossed);
        (darkLow ? child<QToolButton>(w, "darkLowButton") : child<QToolButton>(w, "darkHighButton"))->click();
        child<QCheckBox>(w, "ignoreWhiteCheck")->setChecked(ignoreWhite);
        child<QCheckBox>(w, "mergeFlatRunsCheck")->setChecked(optimise);
        child<QSpinBox>(w, "decimalsSpin")->setValue(decimals);
        child<QComboBox>(w, "unitCombo")->setCurrentIndex(unit);
        if (pitch > 0) {
            child<QComboBox>(w, "resampleCombo")->setCurrentIndex(int(Resampling::Pitch));
            child<QDoubleSpinBox>(w, "pitchSpin")->setValue(pitch);
        }
        if (maxSide > 0) {
            child<QComboBox>(w, "resampleCombo")->setCurrentIndex(int(Resampling::LargestSide));
            child<QSpinBox>(w, "maxSideSpin")->setValue(maxSide);
        }
        child<QDoubleSpinBox>(w, "smoothSpin")->setValue(smooth);
        child<QCheckBox>(w, "deterraceCheck")->setChecked(deterrace);
        child<QDoubleSpinBox>(w, "whitePointSpin")->setValue(white);
        child<QDoubleSpinBox>(w, "blackPointSpin")->setValue(black);
        child<QDoubleSpinBox>(w, "gammaSpin")->setValue(gamma);
        child<QCheckBox>(w, "invertCheck")->setChecked(invert);
        if (brightEdge)
            child<QToolButton>(w, "brightEdgeButton")->click();
    }

    QStringList cliOptions() const
    {
        QStringList o{"--decimals", QString::number(decimals), "--unit", unit ? "inch" : "mm"};
        if (!cube)
            o << "--no-cube";
        if (embossed)
            o << "--embossed";
        if (darkLow)
            o << "--dark-low";
        if (ignoreWhite)
            o << "--ignore-white";
        if (optimise)
            o << "--optimise";
        if (pitch > 0)
            o << "--pitch" << QString::number(pitch);
        if (maxSide > 0)
            o << "--max-side" << QString::number(maxSide);
        if (smooth > 0)
            o << "--smooth" << QString::number(smooth);
        if (deterrace)
            o << "--deterrace";
        if (black != 0.0 || white != 1.0)
            o << "--levels" << QString::number(black) + "," + QString::number(white);
        if (gamma != 1.0)
            o << "--gamma" << QString::number(gamma);
        if (invert)
            o << "--invert";
        if (brightEdge)
            o << "--edge-colour" << "bright";
        return o;
    }
};
}  // namespace
Q_DECLARE_METATYPE(Variant)

namespace {

// The whole program, shown, with the test answering its dialogs.
struct ShownProgram {
    Program program;
    MainWindow& w = *program.mainWindow;
    FakeDialogs dialogs;
    ShownProgram()
    {
        w.setUserDialogs(&dialogs);
        w.show();
    }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeText(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), content.size());
}

// surfaces in a file, found from its own structure.
std::int64_t stlBinarySurfaces(const QByteArray& data)
{
    if (data.size() < 84)
        return -1;
    quint32 count = 0;
    std::memcpy(&count, data.constData() + 80, 4);  // little-endian on this machine
    if (data.size() != 84 + 50 * qint64(count) || count % 2 != 0)
        return -1;
    return count / 2;
}

std::int64_t stlAsciiSurfaces(const QByteArray& data)
{
    const QList<QByteArray> lines = data.split('\n');
    if (lines.size() < 3 || !lines.constFirst().startsWith("solid") || !lines.constLast().isEmpty() ||
        !lines.at(lines.size() - 2).startsWith("endsolid"))
        return -1;
    std::int64_t facets = 0;
    for (const QByteArray& line : lines) {
        if (!line.isEmpty() && !line.endsWith('\r'))
            return -1;
        if (line.trimmed().startsWith("facet normal"))
            ++facets;
    }
    return facets % 2 == 0 ? facets / 2 : -1;
}

// Every record 80 columns and CR LF, sections S G D P T in order, the
// terminate record counting them, two directory lines per surface patch.
std::int64_t igesSurfaces(const QByteArray& data)
{
    if (data.size() % 82 != 0)
        return -1;
    QMap<char, int> count;
    QByteArray order;
    int patches = 0;
    QByteArray last;
    for (qsizetype at = 0; at < data.size(); at += 82) {
        const QByteArray record = data.mid(at, 82);
        if (!record.endsWith("\r\n"))
            return -1;
        const char section = record.at(72);
        if (order.isEmpty() || order.back() != section)
            order.append(section);
        ++count[section];
        if (record.mid(73, 7).toInt() != count[section])
            return -1;
        if (section == 'D' && count['D'] % 2 == 1 && record.left(8).trimmed() == "128")
            ++patches;
        last = record;
    }
    if (order != "SGDPT" || count['T'] != 1 || count['D'] != 2 * patches)
        return -1;
    const QByteArray expectedTotals = QStringLiteral("S%1G%2D%3P%4")
                                          .arg(count['S'], 7, 10, QChar(' '))
                                          .arg(count['G'], 7, 10, QChar(' '))
                                          .arg(count['D'], 7, 10, QChar(' '))
                                          .arg(count['P'], 7, 10, QChar(' '))
                                          .toLatin1();
    return last.startsWith(expectedTotals) ? patches : -1;
}

QString runCli(const QStringList& args)
{
    QProcess cli;
    cli.start(QStringLiteral(KORVANTE_CLI), args);
    if (!cli.waitForFinished(120000))
        return QStringLiteral("korvante-cli did not finish");
    if (cli.exitCode() != 0)
        return QString::fromUtf8(cli.readAllStandardError());
    return {};
}

// What differs when the converter writes the same picture with options to
// the window's output: nothing (an empty text), its error, or other bytes.
// The window's file is kept beside it as OUTPUT.window.
QString converterDiffers(const QString& picture, const QString& output, const QStringList& options)
{
    const QByteArray data = readAll(output);
    if (!QFile::rename(output, output + ".window"))
        return QStringLiteral("cannot keep the window's file");
    const QString error = runCli(QStringList{picture, "-q", "-o", output} + options);
    if (!error.isEmpty())
        return error;
    return readAll(output) == data ? QString() : QStringLiteral("the converter wrote other bytes");
}

// admesh's own count of the facets it read, and whether it saw degenerate ones.
QString admeshReport(const QString& path)
{
    QProcess admesh;
    admesh.start(QStringLiteral("admesh"), {QStringLiteral("-e"), path});
    if (!admesh.waitForFinished(60000) || admesh.exitCode() != 0)
        return QStringLiteral("admesh failed");
    const QString out = QString::fromLocal8Bit(admesh.readAllStandardOutput());
    const auto facets = QRegularExpression("Number of facets\\s*:\\s*(\\d+)").match(out);
    const auto degenerate = QRegularExpression("Degenerate facets\\s*:\\s*(\\d+)").match(out);
    if (!facets.hasMatch() || !degenerate.hasMatch())
        return out;
    return facets.captured(1) + " facets, " + degenerate.captured(1) + " degenerate";
}

QString reduction(std::int64_t surfaces, std::int64_t unoptimised)
{
    const double n = double(unoptimised);
    return QString::asprintf("%.1f", 100.0 - double(surfaces) / n * 100.0);
}

// A picture with a uniform dark frame, gray steps inside and white spots.
QImage framedPicture(int w, int h)
{
    return grayPicture(w, h, [w, h](int x, int y) {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
            return 20;
        if ((x + y) % 7 == 0)
            return 255;
        return 60 + (x * 13 + y * 5) % 150;
    });
}

}  // namespace

class SaveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        // The IGES date line must be the same for both programs.
        qputenv("SOURCE_DATE_EPOCH", "1700000000");
    }

    void init()
    {
        clearSettings();
    }

    void theProgressDialogIsMadeBetweenTheAboutAndTheTipsWindows()
    {
        Program program;
        QVERIFY(program.progressDialog);
        QCOMPARE(&program.mainWindow->progressDialog(), program.progressDialog.get());
        const QList<QDialog*> windows =
            program.mainWindow->findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(windows.size(), 3);
        QCOMPARE(windows.at(0), static_cast<QDialog*>(program.aboutDialog.get()));
        QCOMPARE(windows.at(1), static_cast<QDialog*>(program.progressDialog.get()));
        QCOMPARE(windows.at(2), static_cast<QDialog*>(program.tipsWindow.get()));
        QVERIFY(!program.progressDialog->isVisible());
    }

    void savesEachFormatAsTheConverterDoes_data()
    {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("cliFormat");
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QString>("stored");
        Variant embossedInch;
        embossedInch.embossed = true;
        embossedInch.unit = 1;
        embossedInch.decimals = 6;
        Variant optimisedWhite;
        optimisedWhite.optimise = true;
        optimisedWhite.ignoreWhite = true;
        optimisedWhite.decimals = 3;
        Variant plainBox;
        Variant noBoxDarkLow;
        noBoxDarkLow.cube = false;
        noBoxDarkLow.darkLow = true;
        noBoxDarkLow.optimise = true;
        QTest::newRow("IGES") << 1 << "relief.igs" << "iges" << embossedInch << "iges";
        QTest::newRow("STL ASCII") << 2 << "relief.stl" << "stl-ascii" << optimisedWhite << "stl-ascii";
        QTest::newRow("STL binary") << 3 << "relief.stl" << "stl-binary" << plainBox << "stl-binary";
        QTest::newRow("All means IGES") << 6 << "relief.igs" << "iges" << noBoxDarkLow << "all";
        QTest::newRow("other IGES extension") << 1 << "relief.iges" << "iges" << plainBox << "iges";

        // Prepared pictures: the converter prepares with the same steps.
        Variant largestSide;
        largestSide.maxSide = 14;
        largestSide.smooth = 1.0;
        largestSide.gamma = 1.5;
        Variant pitchLevels;
        pitchLevels.pitch = 2.5;
        pitchLevels.black = 0.1;
        pitchLevels.white = 0.9;
        pitchLevels.invert = true;
        pitchLevels.deterrace = true;
        pitchLevels.ignoreWhite = true;
        // The edge is painted on the prepared picture, as the converter does.
        Variant edgeAfterSmoothing;
        edgeAfterSmoothing.maxSide = 12;
        edgeAfterSmoothing.smooth = 0.8;
        edgeAfterSmoothing.brightEdge = true;
        edgeAfterSmoothing.optimise = true;
        Variant waited = largestSide;
        waited.inBackground = true;
        waited.decimals = 5;
        QTest::newRow("STL binary, largest side, smoothed")
            << 3 << "relief.stl" << "stl-binary" << largestSide << "stl-binary";
        QTest::newRow("IGES, pitch, levels, inverted, white left out")
            << 1 << "relief.igs" << "iges" << pitchLevels << "iges";
        QTest::newRow("STL ASCII, bright edge on the smoothed picture")
            << 2 << "relief.stl" << "stl-ascii" << edgeAfterSmoothing << "stl-ascii";
        QTest::newRow("STL ASCII, waiting for the prepared picture")
            << 2 << "relief.stl" << "stl-ascii" << waited << "stl-ascii";
    }

    void savesEachFormatAsTheConverterDoes()
    {
        QFETCH(int, filterIndex);
        QFETCH(QString, written);
        QFETCH(QString, cliFormat);
        QFETCH(Variant, variant);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "photo.bmp", framedPicture(9, 6));
        ShownProgram shown;
        MainWindow& w = shown.w;
        FakeDialogs& dialogs = shown.dialogs;
        QVERIFY(w.loadPicture(picture));
        variant.apply(w);
        // A save waits for what it saves.
        QCOMPARE(w.document().preparedState() == PreparedState::Computing, variant.inBackground);
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces) == "…", variant.inBackground);

        const QString output = dir.filePath(written);
        dialogs.saveAnswer = SaveChoice{output, filterIndex};
        child<QAction>(w, "saveAction")->trigger();
        // The figures are those of the relief saved.
        const std::int64_t unoptimised = w.readout(MainWindow::Readout::Surfaces).toLongLong();
        QCOMPARE(dialogs.saveAsked, 1);
        QVERIFY(dialogs.errors.isEmpty());
        const QByteArray data = readAll(output);
        QVERIFY(!data.isEmpty());

        std::int64_t surfaces = -1;
        if (cliFormat == "iges")
            surfaces = igesSurfaces(data);
        else if (cliFormat == "stl-ascii")
            surfaces = stlAsciiSurfaces(data);
        else
            surfaces = stlBinarySurfaces(data);
        QVERIFY2(surfaces > 0, "the file does not have its format's structure");
        if (cliFormat != "iges")
            QCOMPARE(admeshReport(output), QString::number(2 * surfaces) + " facets, 0 degenerate");
        if (!variant.optimise && !variant.ignoreWhite)
            QCOMPARE(surfaces, unoptimised);
        else
            QVERIFY(surfaces <= unoptimised);

        const QString prefix = cliFormat == "iges"        ? "IGES "
                               : cliFormat == "stl-ascii" ? "STL ASCII "
                                                          : "STL Binary ";
        QString status = prefix + "File " + output + " saved with " + QString::number(surfaces) + " surfaces";
        if (variant.optimise)
            status += " of " + QString::number(unoptimised) + " not opt. surfaces = " +
                      reduction(surfaces, unoptimised) + " % reduction";
        QCOMPARE(w.statusText(), status);

        // The same name, as an IGES file carries its own name.
        QCOMPARE(converterDiffers(picture, output, QStringList{"-f", cliFormat} + variant.cliOptions()),
                 QString());

        QCOMPARE(w.saveDialogFilterIndex(), filterIndex);
        QCOMPARE(w.saveDialogFileName(), output);
        w.saveSettings();
        QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
        QCOMPARE(store.value("Format3D").toString(), stored);
    }

    void theProposalFollowsThePictureUntilTheFirstSave()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("my.pics"));
        const QString picture = writeBmp(dir, "my.pics/photo.bmp", framedPicture(5, 4));
        const QString other = writeBmp(dir, "other.bmp", framedPicture(6, 4));
        ShownProgram shown;
        MainWindow& w = shown.w;
        FakeDialogs& dialogs = shown.dialogs;
        QVERIFY(w.loadPicture(picture));
        const QString before = w.statusText();

        w.calculateAndSave();
        QCOMPARE(dialogs.saveAsked, 1);
        QCOMPARE(dialogs.saveFilterShown, 1);
        QCOMPARE(dialogs.saveProposal, dir.filePath("my.pics/photo"));
        QCOMPARE(w.statusText(), before);
        QCOMPARE(filesIn(dir.filePath("my.pics")), QStringList{"photo.bmp"});
        QVERIFY(w.saveDialogFileName().isEmpty());

        // The proposal saved as STL binary, with the extension the dialog adds.
        dialogs.saveAnswer = SaveChoice{dir.filePath("my.pics/photo.stl"), 3};
        w.calculateAndSave();
        QVERIFY(QFile::exists(dir.filePath("my.pics/photo.stl")));

        // Another picture: the dialog still offers the last output, in the
        // last filter.
        QVERIFY(w.loadPicture(other));
        dialogs.saveAnswer.reset();
        w.calculateAndSave();
        QCOMPARE(dialogs.saveAsked, 3);
        QCOMPARE(dialogs.saveProposal, dir.filePath("my.pics/photo.stl"));
        QCOMPARE(dialogs.saveFilterShown, 3);
        QVERIFY(dialogs.errors.isEmpty());
    }

    void proposedName_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first save") << "" << "/tmp/pics/photo.bmp" << "/tmp/pics/photo";
        QTest::newRow("point in a folder") << "" << "/tmp/my.pics/photo.bmp" << "/tmp/my.pics/photo";
        QTest::newRow("points in the name") << "" << "/tmp/pics/photo.v2.jpg" << "/tmp/pics/photo.v2";
        QTest::newRow("no extension") << "" << "/tmp/my.pics/photo" << "/tmp/my.pics/photo";
        QTest::newRow("after a save") << "/out/relief.stl" << "/tmp/pics/other.bmp" << "/out/relief.stl";
        QTest::newRow("no picture") << "" << "" << "";
    }

    void proposedName()
    {
        QFETCH(QString, last);
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        QCOMPARE(proposedSaveName(last, picture), expected);
    }

    void statusTextOfAFinishedSave_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("surfaces");
        QTest::addColumn<qint64>("unoptimised");  // -1: optimisation off
        QTest::addColumn<QString>("expected");
        QTest::newRow("no optimisation") << "C" << int(FormatId::Iges) << qint64(40) << qint64(-1)
                                         << "IGES File /o/r.igs saved with 40 surfaces";
        QTest::newRow("a quarter") << "C" << int(FormatId::StlAscii) << qint64(2500) << qint64(10000)
                                   << "STL ASCII File /o/r.igs saved with 2500 surfaces of 10000 not opt. "
                                      "surfaces = 75.0 % reduction";
        QTest::newRow("rounded, German") << "de_DE" << int(FormatId::StlBinary) << qint64(2) << qint64(3)
                                         << "STL Binary File /o/r.igs saved with 2 surfaces of 3 not opt. "
                                            "surfaces = 33,3 % reduction";
        QTest::newRow("nothing to reduce") << "C" << int(FormatId::StlBinary) << qint64(0) << qint64(0)
                                           << "STL Binary File /o/r.igs saved with 0 surfaces";
    }

    void statusTextOfAFinishedSave()
    {
        QFETCH(QString, locale);
        QFETCH(int, kind);
        QFETCH(qint64, surfaces);
        QFETCH(qint64, unoptimised);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        const QString text = savedStatusText(FormatId(kind), "/o/r.igs", surfaces,
                                             unoptimised < 0 ? std::nullopt
                                                             : std::optional<std::int64_t>(unoptimised));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(text, expected);
    }

    // The watertight check box: the optimisation means exact merging while it
    // is on, the figures count the solid's triangles, and every save of the
    // solid (STL with the box, 3MF and OBJ always) is checked as written.
    void aWatertightSaveIsCheckedAndTold_data()
    {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("watertight");
        QTest::newRow("STL binary") << 3 << "solid.stl" << "STL Binary " << true;
        QTest::newRow("STL ASCII") << 2 << "solid.stl" << "STL ASCII " << true;
        QTest::newRow("3MF without the box ticked") << 4 << "solid.3mf" << "3MF " << false;
        QTest::newRow("OBJ") << 5 << "solid.obj" << "OBJ " << true;
    }

    void aWatertightSaveIsCheckedAndTold()
    {
        QFETCH(int, filterIndex);
        QFETCH(QString, written);
        QFETCH(QString, prefix);
        QFETCH(bool, watertight);
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "photo.bmp", framedPicture(9, 6));
        ShownProgram shown;
        MainWindow& w = shown.w;
        FakeDialogs& dialogs = shown.dialogs;
        QVERIFY(w.loadPicture(picture));
        auto* optimise = child<QCheckBox>(w, "mergeFlatRunsCheck");
        optimise->setChecked(true);
        child<QCheckBox>(w, "watertightCheck")->setChecked(watertight);
        QCOMPARE(optimise->toolTip().contains("exact merging"), watertight);
        auto* triangleLabel = child<QLabel>(w, "triangleCountLabel");
        QTRY_VERIFY(triangleLabel->text() != "computing…");
        const QString triangles = triangleLabel->text();

        const QString output = dir.filePath(written);
        dialogs.saveAnswer = SaveChoice{output, filterIndex};
        w.calculateAndSave();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        const QString status = w.statusText();
        QVERIFY2(status.startsWith(prefix + "File " + output + " saved with "), qPrintable(status));
        QVERIFY2(status.contains("; checked: the solid is watertight, volume "), qPrintable(status));
        if (watertight)
            QVERIFY2(status.contains(" saved with " + triangles + " triangles"),
                     qPrintable(triangles + " / " + status));
        // The volume told is the file's, as the converter's check reads it.
        QProcess check;
        check.start(QStringLiteral(KORVANTE_CLI), {"--check", output});
        QVERIFY(check.waitForFinished(30000));
        const QString report = QString::fromUtf8(check.readAllStandardOutput());
        const QRegularExpressionMatch volume = QRegularExpression("volume: ([0-9.]+)").match(report);
        QVERIFY2(volume.hasMatch(), qPrintable(report));
        const double told = QRegularExpression("volume ([0-9.]+)").match(status).captured(1).toDouble();
        QVERIFY(std::abs(told - volume.captured(1).toDouble()) < 1e-3 * told);
    }

    // Simplify: the figures say "computing…" until the background count is
    // in, which is then what the save writes: a closed solid with fewer
    // triangles than the full grid's, the same bytes as the converter's.
    void aSimplifiedSaveWritesTheCountedSolid_data()
    {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("cliFormat");
        QTest::newRow("STL binary") << 3 << "simple.stl" << "stl-binary";
        QTest::newRow("STL ASCII") << 2 << "simple.stl" << "stl-ascii";
        QTest::newRow("3MF") << 4 << "simple.3mf" << "3mf";
        QTest::newRow("OBJ") << 5 << "simple.obj" << "obj";
    }

    void aSimplifiedSaveWritesTheCountedSolid()
    {
        QFETCH(int, filterIndex);
        QFETCH(QString, written);
        QFETCH(QString, cliFormat);
        QTemporaryDir dir;
        // A smooth dome: most of it can be told in far fewer triangles.
        const QString picture = writeBmp(dir, "dome.bmp", grayPicture(40, 30, [](int x, int y) {
            const double dx = (x - 19.5) / 20.0, dy = (y - 14.5) / 15.0;
            return int(std::lround(250.0 * std::max(0.0, 1.0 - dx * dx - dy * dy)));
        }));
        ShownProgram shown;
        MainWindow& w = shown.w;
        FakeDialogs& dialogs = shown.dialogs;
        QVERIFY(w.loadPicture(picture));
        auto* simplify = child<QCheckBox>(w, "simplifyCheck");
        auto* maxError = child<QDoubleSpinBox>(w, "maxErrorSpin");
        child<QCheckBox>(w, "watertightCheck")->setChecked(true);
        auto* triangleLabel = child<QLabel>(w, "triangleCountLabel");
        // Every solid is counted in the background.
        QTRY_VERIFY(triangleLabel->text() != "computing…");
        const qint64 full = triangleLabel->text().toLongLong();
        QVERIFY2(full > 2 * 39 * 29, qPrintable(triangleLabel->text()));

        simplify->setChecked(true);
        maxError->setValue(0.05);
        QCOMPARE(triangleLabel->text(), QString("computing…"));
        QTRY_VERIFY(triangleLabel->text() != "computing…");
        const qint64 counted = triangleLabel->text().toLongLong();
        QVERIFY2(counted > 0 && counted < full, qPrintable(triangleLabel->text()));

        const QString output = dir.filePath(written);
        dialogs.saveAnswer = SaveChoice{output, filterIndex};
        w.calculateAndSave();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        const MeshReport report = checkMeshFile(output.toStdString());
        QVERIFY(report.watertight);
        QCOMPARE(qint64(report.triangles), counted);
        QCOMPARE(converterDiffers(picture, output, {"-f", cliFormat, "--max-error", "0.05"}), QString());

        // The status tells the error reached, as the converter does for the same save.
        const QString status = w.statusText();
        const QRegularExpressionMatch told =
            QRegularExpression(", max\\. error reached ([0-9.]+) mm; checked: ").match(status);
        QVERIFY2(told.hasMatch(), qPrintable(status));
        QProcess cli;
        cli.start(QStringLiteral(KORVANTE_CLI),
                  {"-f", cliFormat, "--max-error", "0.05", picture, "-o", dir.filePath("cli.out")});
        QVERIFY(cli.waitForFinished(30000));
        const QString said = QString::fromUtf8(cli.readAllStandardError() + cli.readAllStandardOutput());
        const QRegularExpressionMatch reached = QRegularExpression("largest error ([0-9.]+) mm").match(said);
        QVERIFY2(reached.hasMatch(), qPrintable(said));
        const double error = told.captured(1).toDouble();
        QVERIFY2(error > 0.0 && error <= 0.05, qPrintable(status));
        QVERIFY2(std::abs(error - reached.captured(1).toDouble()) <= 0.0006, qPrintable(status + " / " + said));
    }

    // With the solid and no bound, the optimisation is exact merging: the
    // file the converter writes with --watertight --optimise.
    void optimisationOfASolidIsExactMerging()
    {
        QTemporaryDir dir;
        // Plateaus and a ramp, which exact merging folds into few triangles.
        const QString picture = writeBmp(dir, "logo.bmp", grayPicture(24, 16, [](int x, int y) {
            return x < 8 ? 40 : x < 16 ? 40 + 20 * (x - 8) : (y < 8 ? 200 : 120);
        }));
        ShownProgram shown;
        MainWindow& w = shown.w;
        FakeDialogs& dialogs = shown.dialogs;
        QVERIFY(w.loadPicture(picture));
        child<QCheckBox>(w, "watertightCheck")->setChecked(true);
        auto* triangleLabel = child<QLabel>(w, "triangleCountLabel");
        QTRY_VERIFY(triangleLabel->text() != "computing…");
        const qint64 full = triangleLabel->text().toLongLong();
        child<QCheckBox>(w, "mergeFlatRunsCheck")->setChecked(true);
        QTRY_VERIFY(triangleLabel->text() != "computing…");
        const qint64 merged = triangleLabel->text().toLongLong();
        QVERIFY2(merged > 0 && merged < full * 3 / 4, qPrintable(QString::number(full) + " / " + triangleLabel->text()));

        const QString output = dir.filePath("logo.stl");
        dialogs.saveAnswer = SaveChoice{output, 3};
        w.calculateAndSave();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        const MeshReport report = checkMeshFile(output.toStdString());
        QVERIFY(report.watertight);
        QCOMPARE(qint64(report.triangles), merged);
        QCOMPARE(converterDiffers(picture, output, {"-f", "stl-binary", "--watertight", "--optimise"}),
                 QString());
    }

    // A lithophane chosen in the window is the converter's --lithophane with
    // the same plate: the same bytes, a closed solid, the counted triangles
    // and the extent --info gives.
    void aLithophaneIsSavedAsTheConverterMakesIt_data()
    {
        QTest::addColumn<int>("form");  // the shape list's row
        QTest::addColumn<bool>("lightTrue");
        QTest::addColumn<double>("frameWidth");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("cliFormat");
        QTest::addColumn<QStringList>("cliOptions");
        QTest::addColumn<bool>("extras");  // a flat panel's corners, stand and hanger, a cylinder's bands
        QTest::newRow("flat, linear, framed, STL binary")
            << 0 << false << 3.0 << "plate.stl" << "stl-binary" << QStringList{} << false;
        QTest::newRow("flat, rounded, standing, hanging, STL binary")
            << 0 << false << 3.0 << "plate.stl" << "stl-binary"
            << QStringList{"--round-corners", "2", "--stand", "--hanger"} << true;
        QTest::newRow("arc inside, light-true, no frame, simplified, 3MF")
            << 1 << true << 0.0 << "plate.3mf" << "3mf"
            << QStringList{"--shape", "arc", "--angle", "90", "--inside", "--light", "true",
                           "--transmittance", "0.35", "--frame-width", "0", "--max-error", "0.1"}
            << false;
        QTest::newRow("cylinder, thicker, wider, OBJ")
            << 2 << false << 2.5 << "plate.obj" << "obj"
            << QStringList{"--shape", "cylinder", "--thinnest", "0.6", "--thickest", "3.2", "--frame-width", "2.5",
                           "--width", "80"}
            << false;
        QTest::newRow("cylinder with bands, STL binary")
            << 2 << false << 2.5 << "lamp.stl" << "stl-binary"
            << QStringList{"--shape", "cylinder", "--frame-width", "2.5", "--band", "6"} << true;
    }

    void aLithophaneIsSavedAsTheConverterMakesIt()
    {
        QFETCH(int, form);
        QFETCH(bool, lightTrue);
        QFETCH(double, frameWidth);
        QFETCH(QString, written);
        QFETCH(QString, cliFormat);
        QFETCH(QStringList, cliOptions);
        QFETCH(bool, extras);
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "photo.bmp", grayPicture(30, 20, [](int x, int y) {
            return (x * 9 + y * 5) % 256;
        }));
        ShownProgram shown;
        MainWindow& w = shown.w;
        FakeDialogs& dialogs = shown.dialogs;
        QVERIFY(w.loadPicture(picture));
        child<QCheckBox>(w, "lithophaneCheck")->setChecked(true);
        child<QComboBox>(w, "plateFormCombo")->setCurrentIndex(form);
        if (form == 1) {
            child<QDoubleSpinBox>(w, "arcAngleSpin")->setValue(90);
            child<QCheckBox>(w, "pictureInsideCheck")->setChecked(true);
            child<QCheckBox>(w, "plateSimplifyCheck")->setChecked(true);
            child<QDoubleSpinBox>(w, "plateMaxErrorSpin")->setValue(0.1);
        }
        if (extras && form == 0) {
            child<QDoubleSpinBox>(w, "cornerRadiusSpin")->setValue(2);
            child<QCheckBox>(w, "standCheck")->setChecked(true);
            child<QCheckBox>(w, "hangerCheck")->setChecked(true);
        }
        if (extras && form == 2)
            child<QDoubleSpinBox>(w, "bandSpin")->setValue(6);
        if (form == 2 && !extras) {
            child<QDoubleSpinBox>(w, "plateWidthSpin")->setValue(80);
            child<QDoubleSpinBox>(w, "thinnestSpin")->setValue(0.6);
            child<QDoubleSpinBox>(w, "thickestSpin")->setValue(3.2);
        }
        if (lightTrue) {
            child<QComboBox>(w, "lightCombo")->setCurrentIndex(1);
            child<QDoubleSpinBox>(w, "transmittanceSpin")->setValue(0.35);
        }
        child<QDoubleSpinBox>(w, "frameWidthSpin")->setValue(frameWidth);
        auto* triangleLabel = child<QLabel>(w, "triangleCountLabel");
        QTRY_VERIFY(triangleLabel->text() != "computing…");
        const qint64 counted = triangleLabel->text().toLongLong();
        // A simplified plate has fewer than the full grid's two a cell.
        QVERIFY2(form == 1 ? counted > 0 : counted > 2 * 29 * 19, qPrintable(triangleLabel->text()));

        // The extent and thickness shown are those --info tells.
        QProcess info;
        info.start(QStringLiteral(KORVANTE_CLI), QStringList{"--info", "--lithophane"} + cliOptions + QStringList{picture});
        QVERIFY(info.waitForFinished(30000));
        QMap<QString, double> told;
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
            if (const qsizetype colon = line.indexOf(": "); colon > 0)
                told[line.left(colon)] = line.mid(colon + 2).toDouble();
        const auto mm = [](double v) { return QString::number(v, 'f', 2); };
        QCOMPARE(w.readout(MainWindow::Readout::PlateSize),
                 mm(told["size_x"]) + " x " + mm(told["size_y"]) + " x " + mm(told["size_z"]));
        QCOMPARE(w.readout(MainWindow::Readout::PlateThickness),
                 mm(told["thinnest"]) + " … " + mm(told["thickest"]));
        QCOMPARE(qint64(told["triangles"]), counted);

        const QString output = dir.filePath(written);
        dialogs.saveAnswer = SaveChoice{output, 1};
        w.calculateAndSave();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        // Only the formats of meshes are offered for it.
        QCOMPARE(dialogs.saveKindShown, ModelKind::Mesh);
        const MeshReport report = checkMeshFile(output.toStdString());
        QVERIFY(report.watertight);
        QCOMPARE(qint64(report.triangles), counted);
        QCOMPARE(converterDiffers(picture, output, QStringList{"-f", cliFormat, "--lithophane"} + cliOptions),
                 QString());
    }

    // IGES holds no triangle mesh: a simplified or merged solid is refused
    // with the reason, and the file there stays as it was.
    void aSimplifiedSolidIsNotSavedAsIges_data()
    {
        QTest::addColumn<bool>("simplify");
        QTest::newRow("Simplify") << true;
        QTest::newRow("exact merging") << false;
    }

    void aSimplifiedSolidIsNotSavedAsIges()
    {
        QFETCH(bool, simplify);
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "photo.bmp", framedPicture(9, 6));
        ShownProgram shown;
        MainWindow& w = shown.w;
        FakeDialogs& dialogs = shown.dialogs;
        QVERIFY(w.loadPicture(picture));
        child<QCheckBox>(w, "watertightCheck")->setChecked(true);
        child<QCheckBox>(w, simplify ? "simplifyCheck" : "mergeFlatRunsCheck")->setChecked(true);
        const QString output = dir.filePath("old.igs");
        writeText(output, "old content");
        dialogs.saveAnswer = SaveChoice{output, 1};
        w.calculateAndSave();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains("triangle mesh, which IGES does not hold"),
                 qPrintable(dialogs.errors.first()));
        QVERIFY2(dialogs.errors.first().contains(QDir::toNativeSeparators(output)),
                 qPrintable(dialogs.errors.first()));
        QCOMPARE(readAll(output), QByteArray("old content"));
    }

    // Without the box a picture of one row has no surface to save: the user
    // is told before being asked for a name, and nothing is written.
    void aPictureWithoutCellsAndWithoutTheBoxIsRefused()
    {
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "line.bmp", grayPicture(5, 1, [](int x, int) { return 40 * x; }));
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(picture));
        child<QCheckBox>(w, "closedBoxCheck")->setChecked(false);
        child<QCheckBox>(w, "mergeFlatRunsCheck")->setChecked(true);
        const QString status = w.statusText();

        FakeDialogs dialogs;
        w.setUserDialogs(&dialogs);
        dialogs.saveAnswer = SaveChoice{dir.filePath("line.stl"), 3};
        w.calculateAndSave();
        QCOMPARE(dialogs.errors, QStringList{*SaveCommand::nothingToSave(w.document().snapshot())});
        QCOMPARE(dialogs.saveAsked, 0);
        QVERIFY(!QFile::exists(dir.filePath("line.stl")));
        QCOMPARE(w.statusText(), status);
        QVERIFY(!w.progressDialog().isVisible());

        // With the box there is a model again.
        child<QCheckBox>(w, "closedBoxCheck")->setChecked(true);
        w.calculateAndSave();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(stlBinarySurfaces(readAll(dir.filePath("line.stl"))) > 0);
    }

    // A preparation the picture cannot take is told in the status line; a
    // save or a preview is refused with it before anything is asked or
    // written, and a preparation it can take makes them possible again.
    void aPictureThatCannotBePreparedIsNeitherSavedNorPreviewed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("reason");
        QTest::newRow("save, too large") << "save" << "too large";
        QTest::newRow("save, every pixel left out") << "save" << "left out";
        QTest::newRow("preview, too large") << "preview" << "too large";
    }

    void aPictureThatCannotBePreparedIsNeitherSavedNorPreviewed()
    {
        QFETCH(QString, command);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString picture = reason == "left out"
                                    ? writeBmp(dir, "white.bmp", grayPicture(6, 4, [](int, int) { return 255; }))
                                    : writeBmp(dir, "photo.bmp", framedPicture(9, 6));
        ShownProgram shown;
        MainWindow& w = shown.w;
        FakeDialogs& dialogs = shown.dialogs;
        QVERIFY(w.loadPicture(picture));
        const QString loaded = w.statusText();
        if (reason == "left out") {
            child<QCheckBox>(w, "ignoreWhiteCheck")->setChecked(true);
            child<QCheckBox>(w, "invertCheck")->setChecked(true);
        } else {
            child<QComboBox>(w, "resampleCombo")->setCurrentIndex(int(Resampling::LargestSide));
            child<QSpinBox>(w, "maxSideSpin")->setValue(65535);
        }
        QCOMPARE(w.document().preparedState(), PreparedState::Failed);
        const QString problem = w.document().preparationProblem();
        QVERIFY2(problem.startsWith(QDir::toNativeSeparators(picture) + ": "), qPrintable(problem));
        QCOMPARE(w.statusText(), problem);
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("-"));

        const QString output = dir.filePath("relief.stl");
        dialogs.saveAnswer = SaveChoice{output, 3};
        if (command == "save")
            w.calculateAndSave();
        else
            w.showPreview();
        QCOMPARE(dialogs.errors, QStringList{problem});
        QCOMPARE(dialogs.saveAsked, 0);
        QVERIFY(!QFile::exists(output));
        QVERIFY(!w.progressDialog().isVisible());

        // Without the preparation the line shows again what it showed.
        if (reason == "left out")
            child<QCheckBox>(w, "invertCheck")->setChecked(false);
        else
            child<QComboBox>(w, "resampleCombo")->setCurrentIndex(int(Resampling::None));
        QCOMPARE(w.document().preparedState(), PreparedState::Ready);
        QCOMPARE(w.statusText(), loaded);
        if (command == "save") {
            w.calculateAndSave();
            QCOMPARE(dialogs.errors.size(), 1);
            QVERIFY(stlBinarySurfaces(readAll(output)) > 0);
        }
    }

    // The picture's own file chosen as the target: refused, the picture kept.
    void thePicturesOwnFileIsNeverOverwritten()
    {
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "p.bmp", grayPicture(4, 3, [](int x, int) { return 40 * x; }));
        const QByteArray before = readAll(picture);
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(picture));
        FakeDialogs dialogs;
        w.setUserDialogs(&dialogs);
        dialogs.saveAnswer = SaveChoice{picture, 3};
        w.calculateAndSave();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.constFirst().startsWith(picture + ": is the picture "),
                 qPrintable(dialogs.errors.constFirst()));
        QCOMPARE(readAll(picture), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.bmp"});
    }

    void theDialogCountsEveryRowOfAFinishedPass()
    {
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "p.bmp", framedPicture(101, 51));
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(picture));
        FakeDialogs dialogs;
        w.setUserDialogs(&dialogs);
        dialogs.saveAnswer = SaveChoice{dir.filePath("p.stl"), 2};
        w.calculateAndSave();
        QVERIFY(QFile::exists(dir.filePath("p.stl")));
        ProgressDialog& dialog = w.progressDialog();
        const QStringList lines = dialog.progressLabel->text().split("\r\n");
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("Computed records: 50 of 50"));
        QCOMPARE(lines.at(1), QStringLiteral("Computed surfaces: 5000 of 5000"));
        QVERIFY2(QRegularExpression("^Duration: \\d+min \\d+s$").match(lines.at(2)).hasMatch(),
                 qPrintable(lines.at(2)));
        QCOMPARE(dialog.progressBar->max(), 5000);
        QCOMPARE(dialog.progressBar->position(), 5000);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.cancelled());
        QVERIFY(w.menuBar()->isEnabled());
        QVERIFY(w.centralWidget()->isEnabled());
    }

    void abortLeavesTheTargetAndSaysSo_data()
    {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<int>("rowsBeforeAbort");
        QTest::addColumn<bool>("existed");
        QTest::newRow("IGES, first row") << 1 << 0 << true;
        QTest::newRow("STL ASCII, later row") << 2 << 2 << true;
        QTest::newRow("IGES, later row") << 6 << 3 << true;
        QTest::newRow("new STL ASCII file") << 2 << 1 << false;
    }

    void abortLeavesTheTargetAndSaysSo()
    {
        QFETCH(int, filterIndex);
        QFETCH(int, rowsBeforeAbort);
        QFETCH(bool, existed);
        // rows long enough that Abort is seen while the pass is in them.
        constexpr int kWidth = 65535;
        constexpr int kHeight = 9;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("out"));
        const QString picture = writeBmp(dir, "wide.bmp", grayPicture(kWidth, kHeight, [](int x, int y) {
                                             return (x * 7 + y * 3) % 256;
                                         }));
        const QString target = dir.filePath(filterIndex == 2 ? "out/wide.stl" : "out/wide.igs");
        if (existed)
            writeText(target, "the previous relief\r\n");

        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(picture));
        child<QSpinBox>(w, "decimalsSpin")->setValue(9);
        w.setStatusText("before the save");

        // Replacing the file is the save dialog's question: the window asks
        // nothing more, and an Abort is no error.
        FakeDialogs dialogs;
        w.setUserDialogs(&dialogs);
        dialogs.saveAnswer = SaveChoice{target, filterIndex};
        PassWatch abort(w, std::int64_t(rowsBeforeAbort) * (kWidth - 1), true);
        w.calculateAndSave();
        QCOMPARE(dialogs.saveAsked, 1);
        QVERIFY(abort.pressed);
        QVERIFY(dialogs.questions.isEmpty());
        QVERIFY(dialogs.errors.isEmpty());

        ProgressDialog& dialog = w.progressDialog();
        QVERIFY(dialog.cancelled());
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.progressBar->position() < dialog.progressBar->max());
        QVERIFY(dialog.progressBar->position() >= std::int64_t(rowsBeforeAbort) * (kWidth - 1));
        // The status line says the save did not happen; the last one's
        // words would read as if it had.
        SaveResult cancelled;
        cancelled.exported.cancelled = true;
        ExportRequest request;
        request.format = saveFormatForFilter(filterIndex);
        QCOMPARE(w.statusText(), SaveCommand::statusText(w.document().snapshot(), request, cancelled, target));
        QVERIFY(w.statusText() != QStringLiteral("before the save"));
        if (existed) {
            QCOMPARE(readAll(target), QByteArray("the previous relief\r\n"));
            QCOMPARE(filesIn(dir.filePath("out")), QStringList{QFileInfo(target).fileName()});
        } else {
            QCOMPARE(filesIn(dir.filePath("out")), QStringList());
        }

        // While the pass ran nothing could change its picture or settings,
        // Abort stayed usable and the window did not close.
        QVERIFY(abort.state.seen);
        QVERIFY(!abort.state.menusEnabled);
        QVERIFY(!abort.state.panelsEnabled);
        QVERIFY(abort.state.dialogEnabled);
        QVERIFY(abort.state.stayedOpenOnClose);
        QVERIFY(w.menuBar()->isEnabled());
        QVERIFY(w.centralWidget()->isEnabled());
        QVERIFY(w.isVisible());
    }

    void aFailedWriteNamesTheFileAndChangesNothing_data()
    {
        QTest::addColumn<QString>("folder");  // relative to the test folder
        QTest::addColumn<QString>("reason");  // the system's words
        QTest::newRow("parent is a file") << "plain.txt" << "(Not a directory)";
        QTest::newRow("missing folder") << "no/such/folder" << "(No such file or directory)";
    }

    void aFailedWriteNamesTheFileAndChangesNothing()
    {
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        writeText(dir.filePath("plain.txt"), "not a folder");
        const QString picture = writeBmp(dir, "p.bmp", framedPicture(6, 5));
        const QString target = dir.filePath(folder + "/korvante-save-test.stl");
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(picture));
        w.setStatusText("before the save");

        FakeDialogs dialogs;
        w.setUserDialogs(&dialogs);
        dialogs.saveAnswer = SaveChoice{target, 2};
        w.calculateAndSave();
        QCOMPARE(dialogs.saveAsked, 1);
        QCOMPARE(dialogs.errors.size(), 1);
        const QString error = dialogs.errors.constFirst();
        QVERIFY2(error.contains(target), qPrintable(error));
        QVERIFY2(error.endsWith(reason), qPrintable(error));
        QVERIFY(error.size() > target.size() + 10);
        QCOMPARE(w.statusText(), QStringLiteral("before the save"));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!w.progressDialog().isVisible());
        QVERIFY(w.menuBar()->isEnabled());
        QVERIFY(w.centralWidget()->isEnabled());
    }

    void anIgesSaveThatCannotFitIsRefusedBeforeThePass()
    {
        // A directory entry takes two of an IGES section's 9,999,999 lines,
        // so no file holds 5,000,000 surfaces.
        QTemporaryDir dir;
        const QString huge = writeBmp(dir, "huge.bmp", grayPicture(2300, 2300, [](int x, int y) {
                                          return (x + y) % 256;
                                      }));
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(huge));

        // Refused at once with the command's words: no pass began, so the
        // progress dialog never counted a cell, and the files stay as they were.
        w.setStatusText("before the save");
        const QString target = dir.filePath("huge.igs");
        const QString earlier = dir.filePath("earlier.igs");
        writeText(earlier, "an earlier relief\r\n");
        for (const QString& file : {target, earlier}) {
            FakeDialogs dialogs;
            w.setUserDialogs(&dialogs);
            dialogs.saveAnswer = SaveChoice{file, 1};
            w.calculateAndSave();
            ExportRequest request;
            request.format = saveFormatForFilter(1);
            const std::optional<QString> refusal =
                SaveCommand::refusal(w.document().snapshot(), request, w.document().figures(), file);
            QVERIFY(refusal);
            QCOMPARE(dialogs.errors, QStringList{*refusal});
            QCOMPARE(w.progressDialog().progressBar->max(), std::int64_t{100});
            QVERIFY(!w.progressDialog().isVisible());
            QCOMPARE(w.statusText(), QStringLiteral("before the save"));
            QCOMPARE(w.progressDialog().progressLabel->text(), QStringLiteral("Computed Records: 0"));
        }
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(readAll(earlier), QByteArray("an earlier relief\r\n"));
        w.setUserDialogs(nullptr);
    }
};

QTEST_MAIN(SaveTest)
#include "save_test.moc"
