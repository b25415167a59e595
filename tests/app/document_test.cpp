// The relief document on its own: its first-start settings, how its setters
// bound and round values, when the total depth follows the depth, what the
// rules make of its choices, its figures and the picture's frame, what a
// snapshot keeps, the prepared picture a pass reads, the table of stored
// settings, and the recent-file list.
#include <QSignalSpy>
#include <QLocale>
#include <QTest>
#include <limits>

#include "app/figure_texts.h"
#include "app/recent_files.h"
#include "app/relief_document.h"
#include "app/settings_keys.h"
#include "app/stored_settings.h"
#include "app_test_support.h"

using namespace korvante;
using namespace korvante_test;

namespace {

// Builds a w x h picture directly, without loading a file: each pixel is gray + (x + y) % 3, so a
// picture at least 2 x 2 holds exactly the grays gray, gray + 1 and gray + 2. Callers pass gray at
// most 253 so that gray + 2 fits in a byte. For example, smallPicture(4, 4, 50) gives 50 at (0, 0)
// and 51 at (0, 1).
Picture smallPicture(int w, int h, std::uint8_t gray)
{
    Picture p;
    // The raster takes the size first; the loop below then fills every cell.
    p.raster = HeightRaster(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.raster.set(x, y, static_cast<std::uint8_t>(gray + (x + y) % 3));
    // The statistics a load would compute are set by hand to match what the loop wrote: minimum
    // gray, gray + 2 as maximum, and three levels.
    p.minGray = gray;
    p.maxGray = static_cast<std::uint8_t>(gray + 2);
    p.grayLevelCount = 3;
    // Width over height, so a 5 x 3 picture gives 5 / 3, as the figures test expects.
    p.aspectRatio = double(w) / double(h);
    return p;
}

}  // namespace

// Qt Test runs each private slot as one test and calls init before every one of them. For a slot
// with a _data companion, it runs the slot once per row the companion adds.
class DocumentTest : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from an empty settings store and a point-decimal locale. This keeps a
    // store written by one test, or the German locale set by another, from reaching the next.
    void init()
    {
        clearSettings();
        // storedLengthsSurviveALocaleChange switches to German. Resetting here keeps that switch
        // from leaking into later number texts.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // What the window shows at first start: the store is empty, so every
    // value is its default.
    void anEmptyStoreGivesTheFirstStartSettings()
    {
        ReliefDocument d;
        // Nothing is stored, so loading has to leave every field at the default checked below.
        loadDocumentSettings(QSettings(settings_keys::kOrganisation, settings_keys::kApplication), d);
        const ReliefSettings& s = d.settings();
        QVERIFY(!d.hasPicture());
        QVERIFY(s.closedBox);
        QVERIFY(!s.embossed);
        QVERIFY(s.darkIsHigh);
        QVERIFY(!s.ignoreWhite);
        QVERIFY(!s.mergeFlatRuns);
        QVERIFY(!s.watertight);
        QVERIFY(!s.simplify);
        QCOMPARE(s.unit, LengthUnit::Millimetre);
        QCOMPARE(s.dimensions.decimals, 4);
        QCOMPARE(s.dimensions.reliefDepth, 3.0);
        QCOMPARE(s.dimensions.borderWidth, 3.0);
        QCOMPARE(s.dimensions.boxDepth, 5.0);
        QCOMPARE(s.dimensions.width, 50.0);
        QCOMPARE(s.maxError, 0.01);
        // At first start the rules find nothing to report, no preparation step is set, and no
        // resampling is chosen.
        QVERIFY(d.settingsNotes().empty());
        QVERIFY(d.preparation() == Preparation());
        QCOMPARE(d.resampling(), Resampling::None);
    }

    // Each row names a setter, the value handed to it and the value it keeps. Width rounds to
    // hundredths (12.345 to 12.35) and stays within 0.01 to 10000. The border stays within 0 to
    // 99, the depth goes up to 1000, and the total depth goes up to 999, rounding 7.004 to 7.0.
    void lengthsAreRoundedAndBounded_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("kept");
        QTest::newRow("width rounds") << "width" << 12.345 << 12.35;
        QTest::newRow("width below range") << "width" << 0.0 << 0.01;
        QTest::newRow("width above range") << "width" << 20000.0 << 10000.0;
        QTest::newRow("border above range") << "border" << 250.0 << 99.0;
        QTest::newRow("border zero") << "border" << 0.0 << 0.0;
        QTest::newRow("depth above range") << "depth" << 1500.0 << 1000.0;
        QTest::newRow("total depth above range") << "total" << 1500.0 << 999.0;
        QTest::newRow("total depth rounds") << "total" << 7.004 << 7.0;
    }

    void lengthsAreRoundedAndBounded()
    {
        QFETCH(QString, field);
        QFETCH(double, given);
        QFETCH(double, kept);
        ReliefDocument d;
        d.setEmbossed(true);  // keeps the total depth out of the depth's way
        // Each lambda calls one setter with the row's value and reads back what the document
        // stored. The lambdas capture the document and the value by reference.
        const QMap<QString, std::function<double()>> set{
            {"width", [&] { d.setWidth(given); return d.settings().dimensions.width; }},
            {"border", [&] { d.setBorderWidth(given); return d.settings().dimensions.borderWidth; }},
            {"depth", [&] { d.setReliefDepth(given); return d.settings().dimensions.reliefDepth; }},
            {"total", [&] { d.setBoxDepth(given); return d.settings().dimensions.boxDepth; }}};
        // Every row's field is a key of this map; a field missing from it would give an empty
        // function here.
        QCOMPARE(set.value(field)(), kept);
    }

    // Decimals are clamped to 0 to 9: 12 gives 9 and -1 gives 0. A unit index that names no unit,
    // here 2 or -1, comes back as index 0.
    void decimalsAndUnitStayInTheirRange_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("expectedDecimals");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("expectedUnit");
        QTest::newRow("inside") << 6 << 6 << 1 << 1;
        QTest::newRow("too many decimals, unknown unit") << 12 << 9 << 2 << 0;
        QTest::newRow("negative") << -1 << 0 << -1 << 0;
    }

    void decimalsAndUnitStayInTheirRange()
    {
        QFETCH(int, decimals);
        QFETCH(int, expectedDecimals);
        QFETCH(int, unit);
        QFETCH(int, expectedUnit);
        ReliefDocument d;
        // Switching to inch first means the last setUnit must move the unit back to index 0. A bad
        // index that left the unit as it was would show 1 instead.
        d.setUnit(LengthUnit::Inch);
        d.setDecimals(decimals);
        d.setUnit(unitFromIndex(unit));
        QCOMPARE(d.settings().dimensions.decimals, expectedDecimals);
        QCOMPARE(unitIndex(d.settings().unit), expectedUnit);
    }

    // The total depth follows a deeper relief only in a recessed box, and only
    // when the depth changes: a total depth set afterwards stands.
    void totalDepthFollowsTheDepth_data()
    {
        // The default total depth is 5. In a recessed box, a depth of 8 raises it to 8, while 2
        // leaves it at 5. An embossed relief leaves it at 5 whatever the depth. A depth of 1000 is
        // kept, but the raised total stops at its bound of 999.
        QTest::addColumn<bool>("embossed");
        QTest::addColumn<double>("depth");
        QTest::addColumn<double>("total");
        QTest::newRow("recessed, deeper") << false << 8.0 << 8.0;
        QTest::newRow("recessed, shallower") << false << 2.0 << 5.0;
        QTest::newRow("embossed, deeper") << true << 8.0 << 5.0;
        QTest::newRow("recessed, beyond the total's range") << false << 1000.0 << 999.0;
    }

    void totalDepthFollowsTheDepth()
    {
        QFETCH(bool, embossed);
        QFETCH(double, depth);
        QFETCH(double, total);
        ReliefDocument d;
        // Embossing is chosen before the listener connects, so only notes raised by the depth
        // change are collected.
        d.setEmbossed(embossed);
        std::vector<SettingsNote> told;
        // Every settingsNoted emission is recorded in order, so the test can check both how many
        // there were and what they carried.
        QObject::connect(&d, &ReliefDocument::settingsNoted,
                         [&told](const SettingsNote& note) { told.push_back(note); });
        d.setReliefDepth(depth);
        QCOMPARE(d.settings().dimensions.boxDepth, total);
        // A raised total depth is told with the depth it got.
        QCOMPARE(told.size(), std::size_t(total != 5.0 ? 1 : 0));
        if (!told.empty()) {
            QCOMPARE(told[0].id, SettingsNoteId::TotalDepthRaised);
            QCOMPARE(told[0].value, depth);
        }
        // A total depth set below the depth afterwards is kept. Only a change of depth raises it,
        // not the total's own setter.
        d.setBoxDepth(1.0);
        QCOMPARE(d.settings().dimensions.boxDepth, 1.0);
    }

    // The bound of a simplified top keeps the field's thousandths and never
    // passes the relief depth, also when the depth is lowered below it.
    void theLargestErrorStaysWithinTheDepth_data()
    {
        // The default depth is 3, so 5 is lowered to 3, while 0.12345 rounds to 0.123. A negative
        // value and NaN both become 0. A later depth of 0.2 pulls a bound of 0.5 down to 0.2; a
        // depth of 9 leaves it at 0.5.
        QTest::addColumn<double>("error");
        QTest::addColumn<double>("depth");  // left at 3 when 0
        QTest::addColumn<double>("kept");
        QTest::newRow("rounded to thousandths") << 0.12345 << 0.0 << 0.123;
        QTest::newRow("above the depth") << 5.0 << 0.0 << 3.0;
        QTest::newRow("negative") << -1.0 << 0.0 << 0.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0 << 0.0;
        QTest::newRow("a shallower depth lowers it") << 0.5 << 0.2 << 0.2;
        QTest::newRow("a deeper depth leaves it") << 0.5 << 9.0 << 0.5;
    }

    void theLargestErrorStaysWithinTheDepth()
    {
        QFETCH(double, error);
        QFETCH(double, depth);
        QFETCH(double, kept);
        ReliefDocument d;
        // A start value different from the default 0.01 comes first. A row whose expected value
        // only matched because the call was ignored would then show 0.05 instead.
        d.setMaxError(0.05);
        d.setMaxError(error);
        if (depth > 0)
            d.setReliefDepth(depth);
        QCOMPARE(d.settings().maxError, kept);
    }

    // What the rules make of the choices the document holds is what a pass
    // reads: the snapshot obeys every rule, and the notes say why it differs.
    void theNotesTellWhatThePassWillRead_data()
    {
        // Each row names which choices to make and the note ids the document should report, in
        // order. The ids are held as ints.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QList<int>>("notes");  // SettingsNoteIds
        QTest::newRow("first start") << "" << QList<int>();
        // Simplifying without the watertight solid gives one note. Asking for the watertight solid
        // together with merged flat runs gives another. Adding simplify to those two gives a third
        // note, in place of the second rather than beside it.
        QTest::newRow("simplify without the solid") << "simplify" << QList<int>{int(SettingsNoteId::SimplifyNeedsSolid)};
        QTest::newRow("optimised solid") << "optimised solid"
                                         << QList<int>{int(SettingsNoteId::OptimisationMergesSolidExactly)};
        QTest::newRow("simplified optimised solid")
            << "simplified optimised solid" << QList<int>{int(SettingsNoteId::OptimisationReplacedBySimplify)};
        // Only a new depth or picture raises the total depth in the document;
        // until then the pass reads it raised.
        QTest::newRow("recessed again below a deeper relief")
            << "recessed again" << QList<int>{int(SettingsNoteId::TotalDepthRaised)};
    }

    void theNotesTellWhatThePassWillRead()
    {
        QFETCH(QString, choice);
        QFETCH(QList<int>, notes);
        ReliefDocument d;
        // Each branch makes only the choices its row names; the first-start row makes none.
        if (choice == "simplify") {
            d.setSimplify(true);
        } else if (choice.endsWith("optimised solid")) {
            d.setWatertight(true);
            d.setMergeFlatRuns(true);
            d.setSimplify(choice.startsWith("simplified"));
        } else if (choice == "recessed again") {
            d.setEmbossed(true);
            d.setReliefDepth(8);
            d.setEmbossed(false);
        }
        QList<int> told;
        // The ids are collected in the order settingsNotes lists them, so the comparison checks
        // their order as well.
        for (const SettingsNote& note : d.settingsNotes())
            told << int(note.id);
        QCOMPARE(told, notes);
        const ReliefSettings read = d.snapshot().settings;
        // The snapshot carries settings that have already been normalised, so normalising them
        // again finds nothing to report.
        QVERIFY(normaliseSettings(read).notes.empty());
        QCOMPARE(read.simplify, normaliseSettings(d.settings()).settings.simplify);
        // Only the recessed-again row reads a different total from the document: 8 in the snapshot
        // against 5 held.
        QCOMPARE(read.dimensions.boxDepth, choice == "recessed again" ? 8.0 : d.settings().dimensions.boxDepth);
    }

    void aNewPictureRaisesTheTotalDepth()
    {
        ReliefDocument d;
        // Embossed, a depth of 9 leaves the total at 5. After switching back to recessed, the
        // total is still 5 until something raises it.
        d.setEmbossed(true);
        d.setReliefDepth(9);
        d.setEmbossed(false);
        QCOMPARE(d.settings().dimensions.boxDepth, 5.0);
        // Loading a picture applies the raise: the total follows the depth to 9.
        d.setPicture(smallPicture(4, 3, 10), QStringLiteral("/p.bmp"));
        QCOMPARE(d.settings().dimensions.boxDepth, 9.0);
    }

    void signalsOnlyForChanges()
    {
        ReliefDocument d;
        QSignalSpy settings(&d, &ReliefDocument::settingsChanged);
        QSignalSpy depth(&d, &ReliefDocument::reliefDepthChanged);
        QSignalSpy picture(&d, &ReliefDocument::pictureChanged);
        // Each of these calls repeats a value already held: the width 50, the closed box, and a
        // depth that rounds back to the default 3. None of them may emit a signal.
        d.setWidth(50);
        d.setClosedBox(true);
        d.setReliefDepth(3.001);
        QCOMPARE(settings.count(), 0);
        QCOMPARE(depth.count(), 0);
        // A real depth change emits reliefDepthChanged exactly once. settingsChanged is only
        // required to fire, not a set number of times.
        d.setReliefDepth(4);
        QCOMPARE(depth.count(), 1);
        QVERIFY(settings.count() >= 1);
        // Loading a picture emits pictureChanged once.
        d.setPicture(smallPicture(3, 3, 0), QStringLiteral("/q.bmp"));
        QCOMPARE(picture.count(), 1);
    }

    void figuresFollowThePictureAndTheSettings()
    {
        ReliefDocument d;
        // Without a picture there are no figures, and the aspect ratio falls back to 1.
        QVERIFY(!d.figures());
        QCOMPARE(d.aspectRatio(), 1.0);
        // With the box off, the surfaces counted are only the relief's cells: a 5 x 3 picture has
        // (5 - 1) x (3 - 1) = 8.
        d.setClosedBox(false);
        d.setPicture(smallPicture(5, 3, 20), QStringLiteral("/w.bmp"));
        QVERIFY(d.figures());
        QCOMPARE(d.figures()->surfaces, std::int64_t(4 * 2));
        QCOMPARE(d.aspectRatio(), 5.0 / 3.0);
        // With an aspect ratio of 5 / 3, a width of 10 gives a height of 10 x 3 / 5 = 6.
        d.setWidth(10);
        QCOMPARE(d.figures()->height3D, 6.0);
    }

    // The edge colour is asked for while a box meets a frame of mixed grays.
    void anEdgeColourIsWantedForARaggedFrameInABox_data()
    {
        // A null image means no picture is loaded. darkFrame and brightFrame are the expected
        // results of frameIsUniform(false) and frameIsUniform(true).
        QTest::addColumn<QImage>("picture");  // none when null
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<bool>("darkFrame");
        QTest::addColumn<bool>("brightFrame");
        QTest::newRow("ragged frame in a box") << raggedEdgePicture() << true << true << false << false;
        QTest::newRow("ragged frame, no box") << raggedEdgePicture() << false << false << false << false;
        QTest::newRow("darkest frame") << uniformFramePicture(0, 50) << true << false << true << false;
        QTest::newRow("brightest frame") << uniformFramePicture(255, 50) << true << false << false << true;
        // In a picture of only gray 99, that gray is both the darkest and the brightest gray
        // present. Its frame therefore counts as uniform both ways, so uniform is judged against
        // the picture's own extremes.
        QTest::newRow("one gray") << grayPicture(4, 4, [](int, int) { return 99; }) << true << false << true
                                  << true;
        // One white pixel set into the frame of an otherwise dark frame is enough to make it
        // ragged, and so to want an edge colour in a box.
        QImage oneWhite = uniformFramePicture(0, 50);
        oneWhite.setPixel(3, 5, qRgb(255, 255, 255));
        QTest::newRow("one white pixel in a black bottom row") << oneWhite << true << true << false << false;
        // With no picture, no edge colour is wanted and neither frame test holds.
        QTest::newRow("no picture") << QImage() << true << false << false << false;
    }

    void anEdgeColourIsWantedForARaggedFrameInABox()
    {
        QFETCH(QImage, picture);
        QFETCH(bool, box);
        QFETCH(bool, wanted);
        QFETCH(bool, darkFrame);
        QFETCH(bool, brightFrame);
        ReliefDocument d;
        d.setClosedBox(box);
        // The null-image row loads nothing, so the document keeps no picture.
        if (!picture.isNull())
            d.setPicture(pictureOf(picture), QStringLiteral("/e.bmp"));
        QCOMPARE(d.wantsEdgeColour(), wanted);
        QCOMPARE(d.frameIsUniform(false), darkFrame);
        QCOMPARE(d.frameIsUniform(true), brightFrame);
    }

    // Painting the frame makes it uniform in that gray, so no edge colour is
    // wanted; a bright frame below a dark-high relief's top needs the box's
    // inner walls. The statistics stay those of the load.
    void paintingTheFrameMakesItUniform_data()
    {
        // innerWalls is how many surfaces painting adds beyond those of the picture as loaded: 0
        // for the darkest gray and 4 for the brightest.
        QTest::addColumn<bool>("bright");
        QTest::addColumn<int>("innerWalls");
        QTest::newRow("darkest gray") << false << 0;
        QTest::newRow("brightest gray") << true << 4;
    }

    void paintingTheFrameMakesItUniform()
    {
        QFETCH(bool, bright);
        QFETCH(int, innerWalls);
        ReliefDocument d;
        // The box is closed by default, so a ragged frame wants an edge colour straight away.
        d.setPicture(pictureOf(raggedEdgePicture()), QStringLiteral("/r.bmp"));
        QVERIFY(d.wantsEdgeColour());
        // A copy taken before painting keeps the loaded raster and statistics to compare with
        // after painting.
        const Picture loaded = d.picture();
        d.paintEdge(bright);
        QVERIFY(d.frameIsUniform(bright));
        QVERIFY(!d.wantsEdgeColour());
        // The loaded copy's figures are computed with the current settings. The painted document
        // has those same surfaces plus the row's inner walls.
        QCOMPARE(d.figures()->surfaces, computeFigures(loaded, d.settings()).surfaces + innerWalls);
        // Painting rewrites only raster cells. The minimum, maximum and level count stay those
        // measured at load.
        QCOMPARE(d.picture().minGray, loaded.minGray);
        QCOMPARE(d.picture().maxGray, loaded.maxGray);
        QCOMPARE(d.picture().grayLevelCount, loaded.grayLevelCount);
    }

    // Every setting a figure reads recomputes the figures. The picture's
    // 7 x 5 cells have a frame in the darkest gray; the box adds its base,
    // walls and border faces, and inner walls where the frame is not at the
    // box top.
    void everySettingAFigureReadsRecomputesIt_data()
    {
        // The 35 relief cells are common to every row. As loaded, the box adds 9 surfaces. Dark
        // low and embossed each add 4 more, 13 in all. Removing the border leaves 5, and removing
        // the box leaves none. A height of 37.5 at the default width of 50 means an aspect ratio
        // of 4 / 3, so a width of 80 gives 60.
        QTest::addColumn<QString>("change");
        QTest::addColumn<qint64>("surfaces");
        QTest::addColumn<double>("height");
        QTest::newRow("as loaded") << "" << qint64(35 + 9) << 37.5;
        QTest::newRow("dark low") << "dark low" << qint64(35 + 13) << 37.5;
        QTest::newRow("no border") << "no border" << qint64(35 + 5) << 37.5;
        QTest::newRow("embossed") << "embossed" << qint64(35 + 13) << 37.5;
        QTest::newRow("no box") << "no box" << qint64(35) << 37.5;
        QTest::newRow("wider") << "wider" << qint64(35 + 9) << 60.0;
    }

    void everySettingAFigureReadsRecomputesIt()
    {
        QFETCH(QString, change);
        QFETCH(qint64, surfaces);
        QFETCH(double, height);
        ReliefDocument d;
        d.setPicture(pictureOf(uniformFramePicture(0, 50)), QStringLiteral("/f.bmp"));
        // Each entry makes one change to the loaded document; the empty key changes nothing.
        const QMap<QString, std::function<void()>> changes{
            {"", [] {}},
            {"dark low", [&d] { d.setDarkIsHigh(false); }},
            {"no border", [&d] { d.setBorderWidth(0); }},
            {"embossed", [&d] { d.setEmbossed(true); }},
            {"no box", [&d] { d.setClosedBox(false); }},
            {"wider", [&d] { d.setWidth(80); }}};
        changes.value(change)();
        QCOMPARE(d.figures()->surfaces, surfaces);
        QCOMPARE(d.figures()->height3D, height);
    }

    // What a pass reads of the 12 x 9 ragged picture under a preparation: the
    // grid the steps give (the shape kept, rounded to whole pixels) in
    // 65,536 levels, or without one the picture itself.
    void aPreparationChangesThePictureAPassReads_data()
    {
        // prepared says whether a pass reads a separately prepared picture rather than the loaded
        // one.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QSize>("grid");
        QTest::addColumn<bool>("prepared");
        QTest::newRow("none") << "" << QSize(12, 9) << false;
        // A 12 x 9 picture with a largest side of 24 scales by 2 to 24 x 18. With a largest side
        // of 6, the height is 9 x 6 / 12 = 4.5, which rounds up to 5.
        QTest::newRow("largest side doubled") << "largest side 24" << QSize(24, 18) << true;
        QTest::newRow("largest side halved, 4.5 rounds up") << "largest side 6" << QSize(6, 5) << true;
        // 50 / 2.5 pitches across, 37.5 / 2.5 down, one pixel more each way.
        QTest::newRow("pitch 2.5 over 50 wide") << "pitch 2.5" << QSize(21, 16) << true;
        // Gamma, smoothing and levels keep the size at 12 x 9 but still make a prepared picture. A
        // gamma set back to 1 counts as no preparation at all.
        QTest::newRow("gamma alone keeps the size") << "gamma 2" << QSize(12, 9) << true;
        QTest::newRow("smoothing alone keeps the size") << "smooth 1" << QSize(12, 9) << true;
        QTest::newRow("levels alone keep the size") << "levels" << QSize(12, 9) << true;
        QTest::newRow("a gamma set back is none") << "gamma back" << QSize(12, 9) << false;
    }

    void aPreparationChangesThePictureAPassReads()
    {
        QFETCH(QString, steps);
        QFETCH(QSize, grid);
        QFETCH(bool, prepared);
        ReliefDocument d;
        // With the box off, the figures count only relief cells, (w - 1) x (h - 1) of the grid.
        d.setClosedBox(false);
        d.setPicture(pictureOf(raggedEdgePicture()), QStringLiteral("/r.bmp"));
        const QMap<QString, std::function<void()>> set{
            {"", [] {}},
            {"largest side 24", [&d] { d.setMaxSide(24); }},
            {"largest side 6", [&d] { d.setMaxSide(6); }},
            {"pitch 2.5", [&d] { d.setPitch(2.5); }},
            {"gamma 2", [&d] { d.setGamma(2); }},
            {"smooth 1", [&d] { d.setSmoothSigma(1); }},
            {"levels", [&d] { d.setBlackPoint(0.2); d.setWhitePoint(0.8); }},
            {"gamma back", [&d] { d.setGamma(2); d.setGamma(1); }}};
        set.value(steps)();
        // Every row is ready at once, so the checks below need no waiting.
        QCOMPARE(d.preparedState(), PreparedState::Ready);
        const DocumentSnapshot snapshot = d.snapshot();
        QVERIFY(snapshot.picture);
        QCOMPARE(QSize(snapshot.picture->raster.width(), snapshot.picture->raster.height()), grid);
        QCOMPARE(QSize(d.gridSize().width, d.gridSize().height), grid);
        // Without preparation, the snapshot points at the document's own picture. With one, it
        // points at another object.
        QCOMPARE(snapshot.picture.get() != &d.picture(), prepared);
        // A prepared picture holds 65536 levels; the loaded picture holds 256.
        QCOMPARE(snapshot.picture->levelCount(), prepared ? 65536 : 256);
        // The figures are those of the relief made of it.
        QCOMPARE(d.figures()->surfaces, std::int64_t(grid.width() - 1) * (grid.height() - 1));
        // The picture shown beside them stays the one read.
        QCOMPARE(d.picture().raster.width(), 12);
        QCOMPARE(d.picture().grayLevelCount, pictureOf(raggedEdgePicture()).grayLevelCount);
    }

    // Only what the steps read makes a new prepared picture; anything else
    // keeps the one made.
    void unchangedInputsKeepThePreparedPicture_data()
    {
        // Under a largest side, the width doesn't touch the grid. Under a pitch it does, since the
        // grid there is the width over the pitch. Ignoring white, a step and painting the edge all
        // change what the steps read. A new picture makes a new result even when it is the same
        // picture.
        QTest::addColumn<QString>("resampling");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("madeAgain");
        QTest::newRow("depth") << "largest side" << "depth" << false;
        QTest::newRow("box") << "largest side" << "no box" << false;
        QTest::newRow("unit") << "largest side" << "inch" << false;
        QTest::newRow("the same steps again") << "largest side" << "same steps" << false;
        QTest::newRow("width under a largest side") << "largest side" << "width" << false;
        QTest::newRow("width under a pitch") << "pitch" << "width" << true;
        QTest::newRow("ignore white") << "largest side" << "ignore white" << true;
        QTest::newRow("a step") << "largest side" << "gamma" << true;
        QTest::newRow("edge colour") << "largest side" << "edge" << true;
        QTest::newRow("a new picture") << "pitch" << "picture" << true;
    }

    void unchangedInputsKeepThePreparedPicture()
    {
        QFETCH(QString, resampling);
        QFETCH(QString, change);
        QFETCH(bool, madeAgain);
        ReliefDocument d;
        d.setPicture(pictureOf(raggedEdgePicture()), QStringLiteral("/r.bmp"));
        // Either resampling, plus a smoothing of 0.8, gives a prepared picture. The same-steps row
        // sets that smoothing again to its current value.
        if (resampling == "pitch")
            d.setPitch(2.5);
        else
            d.setMaxSide(24);
        d.setSmoothSigma(0.8);
        // The shared pointer taken before the change is the yardstick: a different pointer
        // afterwards means the picture was made again.
        const std::shared_ptr<const Picture> before = d.snapshot().picture;
        // The spy is connected only after setup, so it counts just what the row's change emits.
        QSignalSpy prepared(&d, &ReliefDocument::preparedChanged);
        const QMap<QString, std::function<void()>> changes{
            {"depth", [&d] { d.setReliefDepth(7); }},
            {"no box", [&d] { d.setClosedBox(false); }},
            {"inch", [&d] { d.setUnit(LengthUnit::Inch); }},
            {"same steps", [&d] { d.setPreparation(d.preparation()); d.setSmoothSigma(0.8); }},
            {"width", [&d] { d.setWidth(80); }},
            {"ignore white", [&d] { d.setIgnoreWhite(true); }},
            {"gamma", [&d] { d.setGamma(1.5); }},
            {"edge", [&d] { d.paintEdge(true); }},
            {"picture", [&d] { d.setPicture(pictureOf(raggedEdgePicture()), QStringLiteral("/r.bmp")); }}};
        changes.value(change)();
        QVERIFY(d.snapshot().picture);
        // A new prepared picture appears, with exactly one preparedChanged, only in the rows
        // marked madeAgain.
        QCOMPARE(d.snapshot().picture != before, madeAgain);
        QCOMPARE(prepared.count(), madeAgain ? 1 : 0);
    }

    // A preparation too much work to wait for is made on a worker: until it
    // is in, a pass has no picture to read and the figures none to show;
    // a change meanwhile is prepared next, and only its picture is taken.
    void aLargePreparationIsMadeInTheBackground()
    {
        ReliefDocument d;
        d.setClosedBox(false);
        // With a threshold of 0, no preparation counts as small enough to make at once. The
        // picture without steps still needs none, so it is ready immediately.
        d.setPreparedAtOnce(0);
        d.setPicture(pictureOf(raggedEdgePicture()), QStringLiteral("/r.bmp"));
        QCOMPARE(d.preparedState(), PreparedState::Ready);
        QSignalSpy prepared(&d, &ReliefDocument::preparedChanged);
        // The first step sends the work to a worker. Until it finishes, the snapshot has no
        // picture and the figures are absent, and their texts show an ellipsis.
        d.setMaxSide(24);
        QCOMPARE(d.preparedState(), PreparedState::Computing);
        QVERIFY(!d.snapshot().picture);
        QVERIFY(!d.figures());
        QCOMPARE(figureTexts(d, std::nullopt)->surfaces, QStringLiteral("…"));
        QCOMPARE(figureTexts(d, std::nullopt)->sizes.front().value, QStringLiteral("…"));
        QCOMPARE(resolutionZText(d), QStringLiteral("…"));
        // The grid is known before the picture.
        QCOMPARE(d.gridSize().width, 24);
        // Changing the largest side while the first job runs queues a second preparation.
        // awaitPrepared then waits until one is in.
        d.setMaxSide(36);
        d.awaitPrepared();
        QCOMPARE(d.preparedState(), PreparedState::Ready);
        // The 12 x 9 picture at a largest side of 36 becomes 36 x 27, which gives 35 x 26 = 910
        // cells.
        QCOMPARE(d.snapshot().picture->raster.width(), 36);
        QCOMPARE(d.figures()->surfaces, std::int64_t(35 * 26));
        QCOMPARE(figureTexts(d, std::nullopt)->surfaces, QStringLiteral("910"));
        // The first picture, superseded while it was made, never arrives.
        QTest::qWait(100);
        QCOMPARE(d.snapshot().picture->raster.width(), 36);
        QCOMPARE(prepared.count(), 3);  // computing, computing again, ready
    }

    // A preparation that cannot be made leaves no picture for a pass and says
    // why, whether small work is made at once or all of it in the
    // background; a preparation that can be made clears it.
    void aPreparationThatCannotBeMadeIsTold_data()
    {
        // inBackground sets the threshold to 0. Without it, the default threshold decides whether
        // the work is done at once.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inBackground");
        QTest::addColumn<QString>("problem");
        // A largest side of 65535 on a 12 x 9 picture gives a height of 9 x 65535 / 12 = 49151.25,
        // shown as 49151.
        const QString tooLarge = "picture.bmp: resampling would make 65535 x 49151 pixels, more than 65535 a side";
        const QString leftOut = "picture.bmp: no pixel holds a height to prepare";
        QTest::newRow("too large, refused before any step") << "too large" << true << tooLarge;
        QTest::newRow("every pixel left out") << "white" << false << leftOut;
        QTest::newRow("every pixel left out, all in the background") << "white" << true << leftOut;
    }

    void aPreparationThatCannotBeMadeIsTold()
    {
        QFETCH(QString, kind);
        QFETCH(bool, inBackground);
        QFETCH(QString, problem);
        ReliefDocument d;
        if (inBackground)
            d.setPreparedAtOnce(0);
        // Ignoring white on an all-255 picture leaves no pixel with a height. The gamma of 2 then
        // forces a preparation, which fails.
        if (kind == "white") {
            d.setIgnoreWhite(true);
            d.setPicture(pictureOf(grayPicture(6, 4, [](int, int) { return 255; })), QStringLiteral("/w.bmp"));
            d.setGamma(2);
        } else {
            d.setPicture(pictureOf(raggedEdgePicture()), QStringLiteral("/r.bmp"));
            d.setMaxSide(65535);
        }
        // awaitPrepared lets the background rows finish before their state is read.
        d.awaitPrepared();
        QCOMPARE(d.preparedState(), PreparedState::Failed);
        // Only the start of the message is fixed; anything after it may vary. The failure message
        // is printed when the check fails.
        QVERIFY2(d.preparationProblem().startsWith(problem), qPrintable(d.preparationProblem()));
        QVERIFY(!d.snapshot().picture);
        QVERIFY(!d.figures());
        // A failed preparation shows a dash where a running one shows an ellipsis.
        QCOMPARE(figureTexts(d, std::nullopt)->surfaces, QStringLiteral("-"));
        QCOMPARE(figureTexts(d, std::nullopt)->sizes.front().value, QStringLiteral("-"));

        // Resetting to an empty preparation clears both the failure and its message, and the pass
        // reads the loaded picture again.
        d.setPreparation(Preparation());
        QCOMPARE(d.preparedState(), PreparedState::Ready);
        QVERIFY(d.preparationProblem().isEmpty());
        QCOMPARE(d.snapshot().picture.get(), &d.picture());
    }

    // The steps keep to the ranges and decimals of their fields; a pitch and
    // a largest side exclude each other, and the black point stays below
    // the white point.
    void theStepsAreBounded_data()
    {
        // The pitch rounds to thousandths and stays within 0.001 to 1000; 0 and NaN switch it off.
        // The largest side stays within 2 to 65535. Smoothing stays within 0 to 100. Gamma rounds
        // to hundredths and is at least 0.1. The black point stays one thousandth below the white
        // point and the white point one thousandth above the black: 0.95 under a white of 0.9
        // gives 0.899, and 0.1 over a black of 0.2 gives 0.201.
        QTest::addColumn<QString>("step");
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("kept");
        QTest::newRow("pitch rounds to thousandths") << "pitch" << 0.12345 << 0.123;
        QTest::newRow("pitch below range") << "pitch" << 0.0004 << 0.001;
        QTest::newRow("pitch above range") << "pitch" << 5000.0 << 1000.0;
        QTest::newRow("pitch 0 is off") << "pitch" << 0.0 << 0.0;
        QTest::newRow("pitch not a number is off") << "pitch" << std::numeric_limits<double>::quiet_NaN() << 0.0;
        QTest::newRow("largest side below range") << "largest side" << 1.0 << 2.0;
        QTest::newRow("largest side above range") << "largest side" << 70000.0 << 65535.0;
        QTest::newRow("a pitch turns the largest side off") << "pitch then side" << 2.0 << 0.0;
        QTest::newRow("a largest side turns the pitch off") << "side then pitch" << 300.0 << 0.0;
        QTest::newRow("smoothing negative") << "smooth" << -1.0 << 0.0;
        QTest::newRow("smoothing above range") << "smooth" << 250.0 << 100.0;
        QTest::newRow("gamma rounds to hundredths") << "gamma" << 1.234 << 1.23;
        QTest::newRow("gamma below range") << "gamma" << 0.0 << 0.1;
        QTest::newRow("black point up to the white point") << "black under white 0.9" << 0.95 << 0.899;
        QTest::newRow("white point down to the black point") << "white over black 0.2" << 0.1 << 0.201;
        QTest::newRow("white point above range") << "white" << 1.5 << 1.0;
    }

    void theStepsAreBounded()
    {
        QFETCH(QString, step);
        QFETCH(double, given);
        QFETCH(double, kept);
        ReliefDocument d;
        // The preparation is read through this reference after each setter has run.
        const Preparation& p = d.preparation();
        const QMap<QString, std::function<double()>> set{
            {"pitch", [&] { d.setPitch(given); return p.pitch; }},
            {"largest side", [&] { d.setMaxSide(int(given)); return double(p.maxSide); }},
            {"pitch then side", [&] { d.setPitch(given); d.setMaxSide(500); return p.pitch; }},
            {"side then pitch", [&] { d.setMaxSide(int(given)); d.setPitch(0.5); return double(p.maxSide); }},
            {"smooth", [&] { d.setSmoothSigma(given); return p.smoothSigma; }},
            {"gamma", [&] { d.setGamma(given); return p.gamma; }},
            {"black under white 0.9", [&] { d.setWhitePoint(0.9); d.setBlackPoint(given); return p.blackPoint; }},
            {"white over black 0.2", [&] { d.setBlackPoint(0.2); d.setWhitePoint(given); return p.whitePoint; }},
            {"white", [&] { d.setWhitePoint(given); return p.whitePoint; }}};
        // A misspelt row fails here rather than calling an empty function.
        QVERIFY(set.contains(step));
        QCOMPARE(set.value(step)(), kept);
    }

    // A resampling chosen without its value starts where the picture is, so
    // the grid stays the picture's own until the value is changed.
    void aResamplingStartsAtThePicturesOwnGrid_data()
    {
        // The ragged picture is 12 pixels wide, so a pitch starts at 50 / 11 = 4.545 and a largest
        // side at 12. Without a picture, a hundred pixels across gives 50 / 99 = 0.505, and the
        // largest side starts at 1000.
        QTest::addColumn<int>("resampling");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<double>("pitch");
        QTest::addColumn<int>("maxSide");
        // 50 wide over 11 pitches; without a picture a hundred pixels across.
        QTest::newRow("pitch") << int(Resampling::Pitch) << true << 4.545 << 0;
        QTest::newRow("largest side") << int(Resampling::LargestSide) << true << 0.0 << 12;
        QTest::newRow("pitch before a picture") << int(Resampling::Pitch) << false << 0.505 << 0;
        QTest::newRow("largest side before a picture") << int(Resampling::LargestSide) << false << 0.0 << 1000;
        QTest::newRow("none") << int(Resampling::None) << true << 0.0 << 0;
    }

    void aResamplingStartsAtThePicturesOwnGrid()
    {
        QFETCH(int, resampling);
        QFETCH(bool, picture);
        QFETCH(double, pitch);
        QFETCH(int, maxSide);
        ReliefDocument d;
        if (picture)
            d.setPicture(pictureOf(raggedEdgePicture()), QStringLiteral("/r.bmp"));
        // Starting from a largest side means choosing a pitch or none must clear it back to 0.
        d.setResampling(Resampling::LargestSide);
        d.setResampling(static_cast<Resampling>(resampling));
        QCOMPARE(int(d.resampling()), resampling);
        QCOMPARE(d.preparation().pitch, pitch);
        QCOMPARE(d.preparation().maxSide, maxSide);
        if (picture)
            QCOMPARE(QSize(d.gridSize().width, d.gridSize().height), QSize(12, 9));
    }

    // A pass holds its snapshot while the user goes on painting and editing.
    void aSnapshotStaysAsItWasTaken()
    {
        ReliefDocument d;
        // Pixel (0, 1) of this picture is 51, and it lies in the left column, which is part of the
        // frame.
        d.setPicture(smallPicture(4, 4, 50), QStringLiteral("/s.bmp"));
        const DocumentSnapshot taken = d.snapshot();
        // Painting the frame in the darkest gray turns that pixel into 50 in the document, while
        // the snapshot keeps 51. The later width change doesn't reach the snapshot either.
        d.paintEdge(false);
        d.setWidth(77);
        QCOMPARE(taken.fileName, QStringLiteral("/s.bmp"));
        QCOMPARE(taken.settings.dimensions.width, 50.0);
        QCOMPARE(taken.picture->raster.at(0, 1), std::uint8_t(51));
        QCOMPARE(d.picture().raster.at(0, 1), std::uint8_t(50));
        QVERIFY(taken.picture.get() != &d.picture());
    }

    // Loading what was saved gives the same settings; a missing key its default.
    void storedSettingsRoundTrip()
    {
        ReliefDocument saved;
        // Every value set here differs from its default, so a field the store dropped would show
        // up in the comparisons below.
        saved.setClosedBox(false);
        saved.setEmbossed(true);
        saved.setMergeFlatRuns(true);
        saved.setDarkIsHigh(false);
        saved.setDecimals(7);
        saved.setReliefDepth(2.25);
        saved.setBoxDepth(12.5);
        saved.setWidth(123.45);
        saved.setBorderWidth(0);
        saved.setIgnoreWhite(true);
        saved.setUnit(LengthUnit::Inch);
        saved.setPitch(0.375);
        saved.setSmoothSigma(2.5);
        saved.setDeterrace(true);
        saved.setBlackPoint(0.125);
        saved.setWhitePoint(0.875);
        saved.setGamma(1.75);
        saved.setInvert(true);
        {
            // The inner scope ends this QSettings before the next one reads the same store, so
            // what was written is flushed first.
            QSettings store(settings_keys::kOrganisation, settings_keys::kApplication);
            saveDocumentSettings(store, saved);
        }
        QSettings store(settings_keys::kOrganisation, settings_keys::kApplication);
        // Saving writes one key per entry of the stored-settings table and no other keys.
        QCOMPARE(store.allKeys().size(), storedSettings().size());
        ReliefDocument loaded;
        loadDocumentSettings(store, loaded);
        const ReliefSettings& a = saved.settings();
        const ReliefSettings& b = loaded.settings();
        QCOMPARE(b.closedBox, a.closedBox);
        QCOMPARE(b.embossed, a.embossed);
        QCOMPARE(b.mergeFlatRuns, a.mergeFlatRuns);
        QCOMPARE(b.darkIsHigh, a.darkIsHigh);
        QCOMPARE(b.dimensions.decimals, a.dimensions.decimals);
        QCOMPARE(b.dimensions.reliefDepth, a.dimensions.reliefDepth);
        QCOMPARE(b.dimensions.boxDepth, a.dimensions.boxDepth);
        QCOMPARE(b.dimensions.width, a.dimensions.width);
        QCOMPARE(b.dimensions.borderWidth, a.dimensions.borderWidth);
        QCOMPARE(b.ignoreWhite, a.ignoreWhite);
        QCOMPARE(b.unit, a.unit);
        QVERIFY(loaded.preparation() == saved.preparation());
        // The saved preparation differs from an empty one, so the equality above really tests that
        // the steps survive.
        QVERIFY(loaded.preparation() != Preparation());

        // After the store is emptied, a fresh load falls back to the defaults again.
        clearSettings();
        ReliefDocument fresh;
        loadDocumentSettings(QSettings(settings_keys::kOrganisation, settings_keys::kApplication), fresh);
        QCOMPARE(fresh.settings().dimensions.width, ReliefSettings().dimensions.width);
        QCOMPARE(fresh.settings().closedBox, ReliefSettings().closedBox);
        QVERIFY(fresh.preparation() == Preparation());

        // A largest side comes back as such.
        clearSettings();
        // Setting a largest side switches the saved pitch off. The store then names a largest
        // side, and loading it chooses that resampling.
        saved.setMaxSide(640);
        {
            QSettings again(settings_keys::kOrganisation, settings_keys::kApplication);
            saveDocumentSettings(again, saved);
        }
        ReliefDocument side;
        loadDocumentSettings(QSettings(settings_keys::kOrganisation, settings_keys::kApplication), side);
        QCOMPARE(side.resampling(), Resampling::LargestSide);
        QCOMPARE(side.preparation().maxSide, 640);
    }

    // What the program stored before the picture could be prepared loads as
    // it did: nothing prepared, the pass reads the picture itself.
    void aStoreWithoutPreparationPreparesNothing()
    {
        {
            QSettings store(settings_keys::kOrganisation, settings_keys::kApplication);
            // Only the relief's keys are written, with no key for any preparation step.
            for (const auto& [key, value] : {std::pair{"Wuerfel", "0"}, {"Erhaben", "1"}, {"Optimiert", "1"},
                                             {"SchwarzDick", "0"}, {"Stellen", "6"}, {"Tiefe", "2.5"},
                                             {"Gesamttiefe", "8"}, {"Breite", "80"}, {"Rand", "2"},
                                             {"Transparent", "1"}, {"Einheit", "1"}})
                store.setValue(QLatin1String(key), QLatin1String(value));
        }
        ReliefDocument d;
        loadDocumentSettings(QSettings(settings_keys::kOrganisation, settings_keys::kApplication), d);
        QCOMPARE(d.settings().dimensions.width, 80.0);
        // Missing step keys leave the preparation empty, so after a load the snapshot reads the
        // picture itself.
        QVERIFY(d.preparation() == Preparation());
        d.setPicture(pictureOf(raggedEdgePicture()), QStringLiteral("/r.bmp"));
        QCOMPARE(d.snapshot().picture.get(), &d.picture());
    }

    // Each stored value is text; what cannot be read takes its default and a
    // value out of its range is bounded as the document bounds it.
    void storedTextsAreRead_data()
    {
        // A bool is true only when its text begins with 1, so "1yes" is true and "true" is false.
        // Both point and comma decimals are read. Unreadable text falls back to the default: 50
        // for the width, 3 for the depth, 4 for decimals, index 0 for the unit and 1 for gamma.
        // Out-of-range values are bounded: a largest error of 7 is cut to the default depth 3, a
        // border of 250 to 99, a largest side of 1 raised to 2, a gamma of 0 raised to 0.1, and a
        // negative pitch is turned off.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("bool 0") << "Wuerfel" << "0" << 0.0;
        QTest::newRow("bool begins with 1") << "Erhaben" << "1yes" << 1.0;
        QTest::newRow("bool other text is false") << "Optimiert" << "true" << 0.0;
        QTest::newRow("dark low") << "SchwarzDick" << "0" << 0.0;
        QTest::newRow("watertight") << "Wasserdicht" << "1" << 1.0;
        QTest::newRow("simplify") << "Vereinfacht" << "1" << 1.0;
        QTest::newRow("max. error") << "MaxFehler" << "0.2" << 0.2;
        QTest::newRow("max. error above the depth is bounded") << "MaxFehler" << "7" << 3.0;
        QTest::newRow("negative max. error is bounded") << "MaxFehler" << "-1" << 0.0;
        QTest::newRow("float with point") << "Breite" << "12.5" << 12.5;
        QTest::newRow("float with decimal comma") << "Breite" << "12,5" << 12.5;
        QTest::newRow("float not a number") << "Breite" << "zwölf" << 50.0;
        QTest::newRow("float nan") << "Tiefe" << "nan" << 3.0;
        QTest::newRow("float out of range is bounded") << "Rand" << "250" << 99.0;
        QTest::newRow("int") << "Stellen" << "6" << 6.0;
        QTest::newRow("int malformed") << "Stellen" << "6x" << 4.0;
        QTest::newRow("unit") << "Einheit" << "1" << 1.0;
        QTest::newRow("unit malformed") << "Einheit" << "inch" << 0.0;
        QTest::newRow("pitch") << "Rasterabstand" << "0.25" << 0.25;
        QTest::newRow("pitch with decimal comma") << "Rasterabstand" << "0,5" << 0.5;
        QTest::newRow("negative pitch is none") << "Rasterabstand" << "-1" << 0.0;
        QTest::newRow("largest side") << "MaxSeite" << "800" << 800.0;
        QTest::newRow("largest side below range is bounded") << "MaxSeite" << "1" << 2.0;
        QTest::newRow("smoothing") << "Glaetten" << "1.5" << 1.5;
        QTest::newRow("de-terrace") << "Entstufen" << "1" << 1.0;
        QTest::newRow("gamma") << "Gamma" << "2.2" << 2.2;
        QTest::newRow("gamma below range is bounded") << "Gamma" << "0" << 0.1;
        QTest::newRow("gamma malformed") << "Gamma" << "steil" << 1.0;
        QTest::newRow("black point") << "Schwarzpunkt" << "0.1" << 0.1;
        QTest::newRow("white point") << "Weisspunkt" << "0.9" << 0.9;
        QTest::newRow("invert") << "Invertieren" << "1" << 1.0;
    }

    void storedTextsAreRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(double, expected);
        {
            QSettings store(settings_keys::kOrganisation, settings_keys::kApplication);
            // Only the row's key is written, so every other field loads at its default, including
            // the depth of 3 that bounds the largest error.
            store.setValue(name, text);
        }
        ReliefDocument d;
        loadDocumentSettings(QSettings(settings_keys::kOrganisation, settings_keys::kApplication), d);
        const ReliefSettings& s = d.settings();
        // Each key maps to the field it fills, read as a double: bools become 0 or 1 and the unit
        // becomes its index.
        const QMap<QString, double> read{{"Wuerfel", s.closedBox},
                                         {"Erhaben", s.embossed},
                                         {"Optimiert", s.mergeFlatRuns},
                                         {"Wasserdicht", s.watertight},
                                         {"Vereinfacht", s.simplify},
                                         {"MaxFehler", s.maxError},
                                         {"SchwarzDick", s.darkIsHigh},
                                         {"Breite", s.dimensions.width},
                                         {"Tiefe", s.dimensions.reliefDepth},
                                         {"Rand", s.dimensions.borderWidth},
                                         {"Stellen", s.dimensions.decimals},
                                         {"Einheit", unitIndex(s.unit)},
                                         {"Rasterabstand", d.preparation().pitch},
                                         {"MaxSeite", d.preparation().maxSide},
                                         {"Glaetten", d.preparation().smoothSigma},
                                         {"Entstufen", d.preparation().deterrace},
                                         {"Gamma", d.preparation().gamma},
                                         {"Schwarzpunkt", d.preparation().blackPoint},
                                         {"Weisspunkt", d.preparation().whitePoint},
                                         {"Invertieren", d.preparation().invert}};
        // A key name missing from this map fails here rather than comparing against 0.
        QVERIFY(read.contains(name));
        QCOMPARE(read.value(name), expected);
    }

    // Lengths are stored with a point whatever the locale, so a store written
    // under a German locale reads the same under another.
    void storedLengthsSurviveALocaleChange()
    {
        // German writes decimals with a comma, yet the stored width must still read "12.5" with a
        // point.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        {
            ReliefDocument saved;
            saved.setWidth(12.5);
            saved.setReliefDepth(0.75);
            QSettings store(settings_keys::kOrganisation, settings_keys::kApplication);
            saveDocumentSettings(store, saved);
            QCOMPARE(store.value(settings_keys::kWidth).toString(), QStringLiteral("12.5"));
        }
        // The store is read back under the English locale, and both lengths must come back
        // unchanged.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ReliefDocument loaded;
        loadDocumentSettings(QSettings(settings_keys::kOrganisation, settings_keys::kApplication), loaded);
        QCOMPARE(loaded.settings().dimensions.width, 12.5);
        QCOMPARE(loaded.settings().dimensions.reliefDepth, 0.75);
    }

    void recentFilesKeepTheirRules()
    {
        RecentFiles list;
        QSignalSpy changed(&list, &RecentFiles::changed);
        QVERIFY(!list.everFilled());
        // A path of only whitespace is ignored and emits no change.
        list.add(QStringLiteral(" \t"));
        QCOMPARE(changed.count(), 0);
        // Twelve adds are kept newest first, from /p11.bmp down to /p2.bmp. That is ten entries,
        // so kMaxCount is ten and the two oldest fall out.
        for (int i = 0; i < 12; ++i)
            list.add(QStringLiteral("/p%1.bmp").arg(i));
        QCOMPARE(list.paths().size(), RecentFiles::kMaxCount);
        QCOMPARE(list.paths().first(), QStringLiteral("/p11.bmp"));
        QCOMPARE(list.paths().last(), QStringLiteral("/p2.bmp"));
        // The path is trimmed before it is stored. Adding one already in the list moves it to the
        // front instead of adding it twice, so the size stays at the maximum.
        list.add(QStringLiteral("  /p5.bmp\n"));
        QCOMPARE(list.paths().first(), QStringLiteral("/p5.bmp"));
        QCOMPARE(list.paths().size(), RecentFiles::kMaxCount);
        // Paths that differ only in case count as different entries, so both stay, the newer one
        // first.
        list.add(QStringLiteral("/P5.bmp"));
        QCOMPARE(list.paths().mid(0, 2), (QStringList{"/P5.bmp", "/p5.bmp"}));
        list.remove(QStringLiteral("/p5.bmp"));
        QVERIFY(!list.paths().contains(QStringLiteral("/p5.bmp")));
        // everFilled stays true after a removal once anything has been added.
        QVERIFY(list.everFilled());
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs the slots. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(DocumentTest)
#include "document_test.moc"
