// The main window at first start, the drawings that follow the options, and
// the size of the picture preview.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QStyle>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

#include "app/dimension_drawings.h"
#include "app/fit_preview.h"
#include "app/main_window.h"
#include "app/preview_image.h"
#include "app_test_support.h"

using namespace korvante;
using namespace korvante_test;

namespace {

// Object names of the five dimension drawings; liesOnADimensionLine scans every one of them, and
// the same list is handed to overlappingChildren.
const QStringList kDrawings{"boxDrawing", "reliefDarkHighDrawing", "reliefDarkLowDrawing",
                            "embossedDarkHighDrawing", "embossedDarkLowDrawing"};

// Whether the middle row of field crosses a dimension line (drawn in blue)
// of one of the drawings shown beneath it.
bool liesOnADimensionLine(const QWidget& field, const MainWindow& w)
{
    // Only this one row, the field's vertical middle in its parent's coordinates, is scanned, so a
    // field whose centre line misses every blue pixel fails even if its top or bottom edge touches
    // a line.
    const int row = field.y() + field.height() / 2;
    for (const QString& name : kDrawings) {
        const QLabel* drawing = child<QLabel>(w, qPrintable(name));
        // Hidden drawings are skipped, and so are drawings under another parent, because field and
        // drawing positions are only comparable when both are relative to the same parent widget.
        if (drawing->isHidden() || drawing->parentWidget() != field.parentWidget())
            continue;
        const QImage lines = drawing->pixmap().toImage();
        for (int x = field.x(); x < field.x() + field.width(); ++x) {
            // Translates the field's pixel into the drawing image's own coordinates; points
            // outside the image are skipped rather than counted as misses.
            const QPoint at(x - drawing->x(), row - drawing->y());
            if (!lines.rect().contains(at))
                continue;
            const QColor c = lines.pixelColor(at);
            // A pixel counts as a dimension line only if it is visible and its blue exceeds both
            // red and green by more than 60: (40, 80, 200) counts, while (120, 120, 170) does not
            // because 170 is not above 180, so grey outlines and faint fringes are ignored.
            if (c.alpha() > 0 && c.blue() > c.red() + 60 && c.blue() > c.green() + 60)
                return true;
        }
    }
    // No shown drawing has a blue pixel anywhere along the field's middle row.
    return false;
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function; clearing the stored settings makes each test a first start,
    // so a saved window geometry or last folder from one test cannot change the next.
    void init() { clearSettings(); }

    void firstStartWithEmptyStore()
    {
        MainWindow w;
        w.show();
        // Exact first-start size and position of the window when nothing is stored.
        QCOMPARE(w.width(), 533);
        QCOMPARE(w.height(), 611);
        QCOMPARE(w.pos(), QPoint(194, 125));
        QCOMPARE(w.windowTitle(), QStringLiteral("KORVANTE - 2D to 3D Converter"));
        // The controls show the document's first-start settings (see its test).
        const ReliefSettings& s = w.document().settings();
        // The controls are compared with the document's settings rather than with literals, so
        // this checks how settings reach the controls, not what the defaults are.
        QCOMPARE(child<QCheckBox>(w, "closedBoxCheck")->isChecked(), s.closedBox);
        QCOMPARE(child<QCheckBox>(w, "embossedCheck")->isChecked(), s.embossed);
        QCOMPARE(child<QCheckBox>(w, "ignoreWhiteCheck")->isChecked(), s.ignoreWhite);
        QCOMPARE(child<QCheckBox>(w, "mergeFlatRunsCheck")->isChecked(), s.mergeFlatRuns);
        QCOMPARE(child<QCheckBox>(w, "watertightCheck")->isChecked(), s.watertight);
        QCOMPARE(child<QCheckBox>(w, "simplifyCheck")->isChecked(), s.simplify);
        QCOMPARE(child<QDoubleSpinBox>(w, "maxErrorSpin")->value(), s.maxError);
        // The two dark buttons form a pair: exactly one of them is checked, matching darkIsHigh.
        QCOMPARE(child<QToolButton>(w, "darkHighButton")->isChecked(), s.darkIsHigh);
        QCOMPARE(child<QToolButton>(w, "darkLowButton")->isChecked(), !s.darkIsHigh);
        // The combo index comes from unitIndex, the first-start unit shows as "mm", and only two
        // units are offered.
        QCOMPARE(child<QComboBox>(w, "unitCombo")->currentIndex(), unitIndex(s.unit));
        QCOMPARE(child<QComboBox>(w, "unitCombo")->currentText(), QStringLiteral("mm"));
        QCOMPARE(child<QComboBox>(w, "unitCombo")->count(), 2);

        // At first start only the box drawing and the dark-high relief drawing are visible,
        // together with the border and total-depth fields, while the edge hint stays hidden.
        QVERIFY(!child<QLabel>(w, "boxDrawing")->isHidden());
        QVERIFY(!child<QLabel>(w, "reliefDarkHighDrawing")->isHidden());
        QVERIFY(child<QLabel>(w, "reliefDarkLowDrawing")->isHidden());
        QVERIFY(child<QLabel>(w, "embossedDarkHighDrawing")->isHidden());
        QVERIFY(child<QLabel>(w, "embossedDarkLowDrawing")->isHidden());
        QVERIFY(!child<QDoubleSpinBox>(w, "borderWidthSpin")->isHidden());
        QVERIFY(!child<QDoubleSpinBox>(w, "boxDepthSpin")->isHidden());
        QVERIFY(child<QLabel>(w, "edgeHintLabel")->isHidden());

        QCOMPARE(w.statusText(), QStringLiteral("Convert 2D images to 3D surfaces based on brightness"));
        // Every picture figure shows "-" until a picture has been loaded.
        for (QLabel* value : {child<QLabel>(w, "pictureWidthLabel"), child<QLabel>(w, "pictureHeightLabel"), child<QLabel>(w, "pixelCountLabel"), child<QLabel>(w, "minGrayLabel"), child<QLabel>(w, "maxGrayLabel"),
                              child<QLabel>(w, "grayLevelsLabel"), child<QLabel>(w, "pictureTypeLabel"), child<QLabel>(w, "surfaceCountLabel"), child<QLabel>(w, "resolutionXYLabel")})
            QCOMPARE(value->text(), QStringLiteral("-"));
        QCOMPARE(w.readout(MainWindow::Readout::GrayLevelsCaption), QStringLiteral("Grayscale"));
        // The two edge buttons stay disabled while there is no picture.
        QVERIFY(!child<QToolButton>(w, "darkEdgeButton")->isEnabled());
        QVERIFY(!child<QToolButton>(w, "brightEdgeButton")->isEnabled());
    }

    // Each length field holds what the document keeps: the same range, in
    // hundredths, and the document's value.
    void lengthFieldsHoldWhatTheDocumentKeeps_data()
    {
        // One row per length field, named by its object name.
        QTest::addColumn<QString>("name");
        QTest::newRow("depth") << "reliefDepthSpin";
        QTest::newRow("border") << "borderWidthSpin";
        QTest::newRow("total depth") << "boxDepthSpin";
        QTest::newRow("width") << "widthSpin";
    }

    void lengthFieldsHoldWhatTheDocumentKeeps()
    {
        QFETCH(QString, name);
        MainWindow w;
        w.show();
        // A separate document serves as the reference: feeding it out-of-range values and reading
        // back what it kept yields its limits, which the fields must share.
        ReliefDocument probe;
        probe.setEmbossed(true);  // keeps the total depth out of the depth's way
        // Each entry sets one length on the probe and returns what the probe kept, so kept(-1e9)
        // gives the lower limit and kept(1e9) the upper one.
        const QMap<QString, std::function<double(double)>> kept{
            {"reliefDepthSpin", [&](double v) { probe.setReliefDepth(v); return probe.settings().dimensions.reliefDepth; }},
            {"borderWidthSpin", [&](double v) { probe.setBorderWidth(v); return probe.settings().dimensions.borderWidth; }},
            {"boxDepthSpin", [&](double v) { probe.setBoxDepth(v); return probe.settings().dimensions.boxDepth; }},
            {"widthSpin", [&](double v) { probe.setWidth(v); return probe.settings().dimensions.width; }}};
        // The window's own document values, which the fields must show straight after start.
        const QMap<QString, double> shown{{"reliefDepthSpin", w.document().settings().dimensions.reliefDepth},
                                          {"borderWidthSpin", w.document().settings().dimensions.borderWidth},
                                          {"boxDepthSpin", w.document().settings().dimensions.boxDepth},
                                          {"widthSpin", w.document().settings().dimensions.width}};
        QDoubleSpinBox* spin = child<QDoubleSpinBox>(w, qPrintable(name));
        QCOMPARE(spin->value(), shown.value(name));
        QCOMPARE(spin->minimum(), kept.value(name)(-1e9));
        QCOMPARE(spin->maximum(), kept.value(name)(1e9));
        // A value 0.004 above the minimum must be stored as the minimum itself, so the document
        // keeps no more precision than the field's two decimals show.
        QCOMPARE(kept.value(name)(spin->minimum() + 0.004), spin->minimum());
        QCOMPARE(spin->decimals(), 2);
        // The arrows move the value by one whole unit.
        QCOMPARE(spin->singleStep(), 1.0);

        QSpinBox* decimals = child<QSpinBox>(w, "decimalsSpin");
        QCOMPARE(decimals->value(), w.document().settings().dimensions.decimals);
        // The decimals count is probed the same way: -100 and 100 drive the setting to its lower
        // and upper limits, and the decimals field must have the same range.
        probe.setDecimals(-100);
        QCOMPARE(decimals->minimum(), probe.settings().dimensions.decimals);
        probe.setDecimals(100);
        QCOMPARE(decimals->maximum(), probe.settings().dimensions.decimals);
    }

    void menuEntriesBeforeAPicture_data()
    {
        // Each row gives the action's object name, its caption with mnemonic ampersands, whether
        // it is enabled before a picture, whether it has an icon, and its shortcut.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hasIcon");
        // The keys every desktop program answers to.
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("open") << "openAction" << "&Open..." << true << true << QKeySequence(QKeySequence::Open);
        // In an action caption "&&" is a literal ampersand and the following "&" marks S as the
        // mnemonic, so the menu shows "Calculate&Save..." with S underlined.
        QTest::newRow("save") << "saveAction" << "Calculate&&&Save..." << false << true
                              << QKeySequence(QKeySequence::Save);
        // "recentMenu" and "empty" are not looked up as actions by name; the test resolves them
        // specially below.
        QTest::newRow("reopen") << "recentMenu" << "Reopen" << false << false << QKeySequence();
        QTest::newRow("empty") << "empty" << "empty" << false << false << QKeySequence();
        QTest::newRow("quit") << "exitAction" << "&Quit" << true << false << QKeySequence(QKeySequence::Quit);
        QTest::newRow("preview") << "previewAction" << "&3D preview..." << false << false << QKeySequence();
        QTest::newRow("tips") << "tipsAction" << "&Tips..." << true << false
                              << QKeySequence(QKeySequence::HelpContents);
        QTest::newRow("about") << "aboutAction" << "&About..." << true << false << QKeySequence();
    }

    void menuEntriesBeforeAPicture()
    {
        QFETCH(QString, entry);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QFETCH(bool, hasIcon);
        QFETCH(QKeySequence, keys);
        MainWindow w;
        w.show();
        QMenu* recent = child<QMenu>(w, "recentMenu");
        // The Reopen entry is the submenu's own menuAction, and "empty" is the first action inside
        // that submenu; value(0) returns null when the submenu has no actions, which QVERIFY then
        // reports.
        QAction* action = entry == "recentMenu" ? recent->menuAction()
                          : entry == "empty"    ? recent->actions().value(0)
                                                : child<QAction>(w, qPrintable(entry));
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->isEnabled(), enabled);
        // hasIcon is compared with the negation of icon().isNull(), so any non-null icon counts.
        QCOMPARE(!action->icon().isNull(), hasIcon);
        QCOMPARE(action->shortcut(), keys);
        // The three menu titles are checked again in every row; this costs little and keeps them
        // covered.
        QCOMPARE(child<QMenu>(w, "fileMenu")->title(), QStringLiteral("&File"));
        QCOMPARE(child<QMenu>(w, "viewMenu")->title(), QStringLiteral("&View"));
        QCOMPARE(child<QMenu>(w, "helpMenu")->title(), QStringLiteral("&Help"));
    }

    // Driven through the controls themselves, so the handlers are covered too.
    void dimensionPicturesFollowTheOptions_data()
    {
        // Each row maps the box, embossing and dark options to the one relief drawing that must be
        // visible; without the box, embossing makes no difference and only the dark option selects
        // the drawing.
        QTest::addColumn<bool>("cube");
        QTest::addColumn<bool>("embossed");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("drawing");
        QTest::newRow("cube embossed dark high") << true << true << true << "embossedDarkHighDrawing";
        QTest::newRow("cube embossed dark low") << true << true << false << "embossedDarkLowDrawing";
        QTest::newRow("cube recessed dark high") << true << false << true << "reliefDarkHighDrawing";
        QTest::newRow("cube recessed dark low") << true << false << false << "reliefDarkLowDrawing";
        QTest::newRow("no cube embossed dark high") << false << true << true << "reliefDarkHighDrawing";
        QTest::newRow("no cube embossed dark low") << false << true << false << "reliefDarkLowDrawing";
        QTest::newRow("no cube dark high") << false << false << true << "reliefDarkHighDrawing";
        QTest::newRow("no cube dark low") << false << false << false << "reliefDarkLowDrawing";
    }

    void dimensionPicturesFollowTheOptions()
    {
        QFETCH(bool, cube);
        QFETCH(bool, embossed);
        QFETCH(bool, dark);
        QFETCH(QString, drawing);
        MainWindow w;
        w.show();
        // Clicks toggle the boxes, so this relies on the first start having the box on and
        // embossing off; the compares below fail if that ever changes.
        if (!cube)
            QTest::mouseClick(child<QCheckBox>(w, "closedBoxCheck"), Qt::LeftButton);
        if (embossed)
            QTest::mouseClick(child<QCheckBox>(w, "embossedCheck"), Qt::LeftButton);
        // One dark button is clicked in every row; clicking the one that is already checked must
        // leave it checked, which the compares below also cover.
        QTest::mouseClick(dark ? child<QToolButton>(w, "darkHighButton") : child<QToolButton>(w, "darkLowButton"), Qt::LeftButton);
        QCOMPARE(child<QCheckBox>(w, "closedBoxCheck")->isChecked(), cube);
        QCOMPARE(child<QCheckBox>(w, "embossedCheck")->isChecked(), embossed);
        QCOMPARE(child<QToolButton>(w, "darkHighButton")->isChecked(), dark);
        QCOMPARE(child<QToolButton>(w, "darkLowButton")->isChecked(), !dark);

        // Exactly one of the four relief drawings is visible: the one named in the row.
        for (const char* name : {"reliefDarkHighDrawing", "reliefDarkLowDrawing", "embossedDarkHighDrawing",
                                 "embossedDarkLowDrawing"})
            QCOMPARE(!child<QLabel>(w, name)->isHidden(), drawing == QLatin1String(name));
        // The box drawing and the two box-only fields appear exactly when the box option is on.
        QCOMPARE(!child<QLabel>(w, "boxDrawing")->isHidden(), cube);
        QCOMPARE(!child<QDoubleSpinBox>(w, "borderWidthSpin")->isHidden(), cube);
        QCOMPARE(!child<QDoubleSpinBox>(w, "boxDepthSpin")->isHidden(), cube);
        // Each length shown sits on its line of the drawing shown, the depth
        // higher up where the relief stands on the box, and none covers another.
        for (const char* name : {"reliefDepthSpin", "borderWidthSpin", "boxDepthSpin", "widthSpin"}) {
            const QWidget* field = child<QDoubleSpinBox>(w, name);
            // Hidden fields are skipped, so without the box only the depth and width fields must
            // sit on a line.
            if (!field->isHidden())
                QVERIFY2(liesOnADimensionLine(*field, w), name);
        }
        // All length fields and drawings share this parent, which is the canvas whose children are
        // checked for overlaps.
        const QWidget* canvas = child<QDoubleSpinBox>(w, "reliefDepthSpin")->parentWidget();
        QCOMPARE(overlappingChildren(*canvas, kDrawings), QStringList());
    }

    void drawingsAreTransparentAndDistinct()
    {
        const DimensionDrawing all[] = {DimensionDrawing::Box, DimensionDrawing::ReliefDarkHigh,
                                         DimensionDrawing::ReliefDarkLow, DimensionDrawing::EmbossedDarkHigh,
                                         DimensionDrawing::EmbossedDarkLow};
        QList<QImage> images;
        for (DimensionDrawing d : all) {
            const QImage image = drawDimensionPicture(d).toImage();
            // Every drawing must be 300 by 110 pixels with an alpha channel.
            QCOMPARE(image.size(), QSize(300, 110));
            QVERIFY(image.hasAlphaChannel());
            // The bottom-right corner must be fully transparent, so a drawing never fills its
            // background over what lies beneath it.
            QCOMPARE(qAlpha(image.pixel(299, 109)), 0);
            // Counts the pixels that are not fully transparent.
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    drawn += qAlpha(image.pixel(x, y)) != 0;
            QVERIFY2(drawn > 1000, "a drawing is nearly empty");
            // The upper bound is three quarters of 300 x 110, which is 24750 pixels.
            QVERIFY2(drawn < 300 * 110 * 3 / 4, "a drawing covers what lies under it");
            // Each image must differ from all earlier ones, which makes ten pairwise comparisons
            // for the five drawings.
            for (const QImage& other : images)
                QVERIFY(other != image);
            images << image;
        }
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<long long>("expected");
        // Exact halves go to the even neighbour (0.5 to 0, 1.5 to 2, 2.5 to 2, -1.5 to -2), while
        // anything off the half rounds to the nearest integer (2.4999 to 2, 2.5001 to 3, -2.6 to
        // -3).
        QTest::newRow("0.5") << 0.5 << 0LL;
        QTest::newRow("1.5") << 1.5 << 2LL;
        QTest::newRow("2.5") << 2.5 << 2LL;
        QTest::newRow("3.5") << 3.5 << 4LL;
        QTest::newRow("2.4999") << 2.4999 << 2LL;
        QTest::newRow("2.5001") << 2.5001 << 3LL;
        QTest::newRow("-0.5") << -0.5 << 0LL;
        QTest::newRow("-1.5") << -1.5 << -2LL;
        QTest::newRow("-2.6") << -2.6 << -3LL;
    }

    void roundHalfEven()
    {
        QFETCH(double, v);
        QFETCH(long long, expected);
        // The name is qualified because the test slot of the same name would otherwise hide the
        // free function.
        QCOMPARE(korvante::roundHalfEven(v), expected);
    }

    // Room = panel minus the offsets on both sides: w0 = W - 2*5, h0 = H - 2*15.
    void fitPreviewSize_data()
    {
        QTest::addColumn<double>("aspect");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QSize>("expected");
        // The room is 330 by 210; a square picture is limited by the height, which gives 210 by
        // 210.
        QTest::newRow("square before a picture") << 1.0 << QSize(340, 240) << QSize(210, 210);
        // Aspect 2 over a width of 330 gives a height of 165, which fits in 210.
        QTest::newRow("wide, limited by width") << 2.0 << QSize(340, 240) << QSize(330, 165);
        // Aspect 1.2 over a width of 330 would need 275 in height, so the height of 210 limits it
        // and the width becomes 252.
        QTest::newRow("wide, limited by height") << 1.2 << QSize(340, 240) << QSize(252, 210);
        // The room is 90 by 70; 90 / 4 is 22.5, which rounds to the even 22, the same rule that
        // roundHalfEven follows.
        QTest::newRow("wide, 22.5 rounds to 22") << 4.0 << QSize(100, 100) << QSize(90, 22);
        // The room width is 94; 94 / 4 is 23.5, which rounds to the even 24.
        QTest::newRow("wide, 23.5 rounds to 24") << 4.0 << QSize(104, 100) << QSize(94, 24);
        // The room is 90 by 45; 45 x 0.5 is 22.5, which rounds to 22.
        QTest::newRow("tall, 22.5 rounds to 22") << 0.5 << QSize(100, 75) << QSize(22, 45);
        // The room height is 47; 47 x 0.5 is 23.5, which rounds to 24.
        QTest::newRow("tall, 23.5 rounds to 24") << 0.5 << QSize(100, 77) << QSize(24, 47);
        // The room is 100 by 210; 100 / 0.8 is 125, which fits in 210, so the width limits.
        QTest::newRow("tall, limited by width") << 0.8 << QSize(110, 240) << QSize(100, 125);
    }

    void fitPreviewSize()
    {
        QFETCH(double, aspect);
        QFETCH(QSize, panel);
        QFETCH(QSize, expected);
        // The offsets are 5 on the left and right and 15 at the top and bottom, as in the formula
        // above.
        QCOMPARE(korvante::fitPreviewSize(aspect, panel.width(), panel.height(), 5, 15), expected);
    }

    void previewStaysTwiceAsWideWhenResized()
    {
        QTemporaryDir dir;
        // A 40 by 20 picture, so the preview must keep an aspect of 2.
        const QString path = writeBmp(dir, "wide.bmp", grayPicture(40, 20, [](int x, int) { return x * 6; }));
        MainWindow w;
        w.show();
        QVERIFY(w.loadPicture(path));
        for (const QSize& size : {QSize(533, 611), QSize(900, 700), QSize(640, 900), QSize(1200, 620)}) {
            w.resize(size);
            // Lets the layouts settle after the resize before any sizes are read.
            QCoreApplication::processEvents();
            const QSize image = child<PreviewImage>(w, "pictureView")->size();
            // The picture keeps the margins it has in its panel on both sides.
            const QWidget* view = child<PreviewImage>(w, "pictureView");
            // The room is worked out from the view's own offset, taken as equal on both sides.
            const int roomW = child<QWidget>(w, "picturePanel")->width() - 2 * view->x();
            const int roomH = child<QWidget>(w, "picturePanel")->height() - 2 * view->y();
            // The width must be within one pixel of twice the height, allowing for rounding.
            QVERIFY2(std::abs(image.width() - 2 * image.height()) <= 1, qPrintable(QString("%1x%2").arg(image.width()).arg(image.height())));
            QVERIFY(image.width() <= roomW && image.height() <= roomH);
            // The preview fills the room in at least one direction.
            QVERIFY(image.width() == roomW || image.height() == roomH);
        }
    }

    // The figure beside the width field may be as long as "6,666.67" (a
    // picture three times as tall as wide, 10000 wide is "30,000.00"); it
    // stays readable and off every line of whichever drawing is shown.
    void heightFigureKeepsClearOfTheDrawingLines_data() { dimensionPicturesFollowTheOptions_data(); }

    void heightFigureKeepsClearOfTheDrawingLines()
    {
        QFETCH(bool, cube);
        QFETCH(bool, embossed);
        QFETCH(bool, dark);
        QTemporaryDir dir;
        // A 10 by 30 picture, so the relief is three times as tall as it is wide.
        const QString path = writeBmp(dir, "tall.bmp", grayPicture(10, 30, [](int x, int y) { return (x + y) * 8; }));
        MainWindow w;
        w.show();
        QVERIFY(w.loadPicture(path));
        child<QCheckBox>(w, "closedBoxCheck")->setChecked(cube);
        child<QCheckBox>(w, "embossedCheck")->setChecked(embossed);
        (dark ? child<QToolButton>(w, "darkHighButton") : child<QToolButton>(w, "darkLowButton"))->click();
        // A width of 10000 makes the height figure 30000, about the longest the field beside the
        // width must hold.
        child<QDoubleSpinBox>(w, "widthSpin")->setValue(10000);
        QCoreApplication::processEvents();
        // Only the leading "30" is checked, leaving room for a digit group separator.
        QVERIFY(w.readout(MainWindow::Readout::ReliefHeight).startsWith(QStringLiteral("30")));

        // textsThatDoNotFit lists every text in the group that is cut off; the list must be empty.
        QStringList clipped = textsThatDoNotFit(*child<QWidget>(w, "dimensionsGroup"));
        QCOMPARE(clipped, QStringList());
        for (const char* name : {"boxDrawing", "reliefDarkHighDrawing", "reliefDarkLowDrawing",
                                 "embossedDarkHighDrawing", "embossedDarkLowDrawing"}) {
            const QLabel* drawing = child<QLabel>(w, name);
            if (drawing->isHidden())
                continue;
            const QImage lines = drawing->pixmap().toImage();
            for (const char* figure : {"heightCaption", "reliefHeightLabel"}) {
                const QLabel* label = child<QLabel>(w, figure);
                // The rectangle the text actually occupies, placed by the label's alignment inside
                // its contents and clipped to the label.
                const QRect text = label->rect().intersected(
                    QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                        label->fontMetrics().size(0, label->text()), label->contentsRect()));
                // The text rectangle is mapped through the window into the drawing image's
                // coordinates.
                const QRect onDrawing(drawing->mapFrom(&w, label->mapTo(&w, text.topLeft())), text.size());
                // Any visible pixel of the drawing under the text fails the test, whatever its
                // colour, not only blue dimension lines.
                for (int y = onDrawing.top(); y <= onDrawing.bottom(); ++y)
                    for (int x = onDrawing.left(); x <= onDrawing.right(); ++x)
                        if (lines.rect().contains(x, y) && qAlpha(lines.pixel(x, y)) != 0)
                            QFAIL(qPrintable(QStringLiteral("%1 lies on a line of %2").arg(figure, name)));
            }
        }
    }

    // Captions, check boxes and values of "3D Area" stay side by side when
    // the window grows; the drawings keep their fields.
    void panelsKeepTheirControlsTogetherWhenTheWindowGrows()
    {
        MainWindow w;
        w.show();
        QCoreApplication::processEvents();
        const char* const names[] = {"ignoreWhiteCheck", "closedBoxCheck", "embossedCheck", "decimalsSpin",
                                     "mergeFlatRunsCheck", "surfaceCountLabel", "resolutionXYLabel",
                                     "widthSpin", "reliefDepthSpin", "unitCombo"};
        // Records each control's rectangle relative to its nearest QGroupBox ancestor, so groups
        // may move as the window grows but nothing may shift inside a group.
        const auto places = [&w, &names] {
            QList<QRect> list;
            for (const char* name : names) {
                const QWidget* control = child<QWidget>(w, name);
                const QWidget* group = control->parentWidget();
                while (!qobject_cast<const QGroupBox*>(group))
                    group = group->parentWidget();
                list << QRect(control->mapTo(group, QPoint(0, 0)), control->size());
            }
            return list;
        };
        const QList<QRect> before = places();
        // Grows well past the first-start size of 533 by 611.
        w.resize(1200, 900);
        QCoreApplication::processEvents();
        QCOMPARE(places(), before);
    }

    // Resampling: the field of the chosen way only, starting at the picture's
    // own grid; the grid it gives beside the picture's own size, the view
    // and the figures of the prepared picture.
    void thePreparedGridIsShownBesideThePicturesOwnSize()
    {
        QTemporaryDir dir;
        // A 40 by 20 picture whose grey values vary along both axes.
        const QString path = writeBmp(dir, "wide.bmp", grayPicture(40, 20, [](int x, int y) { return (x * 6 + y) % 256; }));
        MainWindow w;
        w.show();
        QVERIFY(w.loadPicture(path));
        child<QCheckBox>(w, "closedBoxCheck")->setChecked(false);
        auto* combo = child<QComboBox>(w, "resampleCombo");
        auto* pitch = child<QDoubleSpinBox>(w, "pitchSpin");
        auto* side = child<QSpinBox>(w, "maxSideSpin");
        const PreviewImage* view = child<PreviewImage>(w, "pictureView");
        QVERIFY(child<QLabel>(w, "gridSizeLabel")->isHidden());
        // With no resampling, neither field nor the grid label is shown, and the view holds the
        // picture at its own size.
        QVERIFY(pitch->isHidden() && side->isHidden());
        QCOMPARE(view->picture().size(), QSize(40, 20));

        // The combo's indices follow the values of Resampling.
        combo->setCurrentIndex(int(Resampling::LargestSide));
        QCOMPARE(w.document().resampling(), Resampling::LargestSide);
        QVERIFY(pitch->isHidden() && !side->isHidden());
        // The largest-side field starts at the picture's own largest side, 40.
        QCOMPARE(side->value(), 40);
        // 10 on the largest side gives a 10 by 5 grid, which keeps the 2:1 aspect.
        side->setValue(10);
        QCOMPARE(w.document().preparation().maxSide, 10);
        QVERIFY(!child<QLabel>(w, "gridSizeLabel")->isHidden());
        QCOMPARE(w.readout(MainWindow::Readout::GridSize), QStringLiteral("10 x 5"));
        // The picture's own figures stay as read: width 40 and pixel count 800 (40 x 20), which is
        // trimmed because of padding.
        QCOMPARE(w.readout(MainWindow::Readout::PictureWidth), QStringLiteral("40"));
        QCOMPARE(w.readout(MainWindow::Readout::PixelCount).trimmed(), QStringLiteral("800"));
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("36"));
        QCOMPARE(child<QLabel>(w, "resampleUnitLabel")->text(), QStringLiteral("px"));
        // The view shows the prepared picture, not the one that was read.
        QCOMPARE(view->picture().size(), QSize(10, 5));

        // 50 mm over 2.5 mm pitches, 25 mm down: 21 x 11 pixel centres.
        combo->setCurrentIndex(int(Resampling::Pitch));
        QVERIFY(!pitch->isHidden() && side->isHidden());
        pitch->setValue(2.5);
        QCOMPARE(w.document().preparation().pitch, 2.5);
        // Choosing the pitch clears the largest side back to 0.
        QCOMPARE(w.document().preparation().maxSide, 0);
        QCOMPARE(w.readout(MainWindow::Readout::GridSize), QStringLiteral("21 x 11"));
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("200"));
        // The XY resolution shows the pitch with four decimals.
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionXY), QStringLiteral("2.5000"));
        QCOMPARE(child<QLabel>(w, "resampleUnitLabel")->text(), QStringLiteral("mm"));
        child<QComboBox>(w, "unitCombo")->setCurrentIndex(1);
        // The resampling unit label follows whichever unit is chosen.
        QCOMPARE(child<QLabel>(w, "resampleUnitLabel")->text(), child<QComboBox>(w, "unitCombo")->currentText());
        // A wider relief at the same pitch holds more pixels.
        child<QDoubleSpinBox>(w, "widthSpin")->setValue(100);
        // 100 mm wide and 50 mm tall at a 2.5 mm pitch gives 40 + 1 and 20 + 1 pixel centres.
        QCOMPARE(w.readout(MainWindow::Readout::GridSize), QStringLiteral("41 x 21"));
        QCOMPARE(view->picture().size(), QSize(41, 21));

        combo->setCurrentIndex(int(Resampling::None));
        QVERIFY(child<QLabel>(w, "gridSizeLabel")->isHidden());
        // Back to no resampling: the grid label hides again and the view returns to 40 by 20.
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("741"));
        QCOMPARE(view->picture().size(), QSize(40, 20));
    }

    // A preparation made in the background: the view keeps the last prepared
    // picture until the next is in, the figures and the status line wait for
    // it; a new picture is shown as read at once.
    void theViewKeepsThePreparedPictureWhileTheNextIsMade()
    {
        QTemporaryDir dir;
        const QString wide = writeBmp(dir, "wide.bmp", grayPicture(40, 20, [](int x, int y) { return (x * 6 + y) % 256; }));
        const QString other = writeBmp(dir, "other.bmp", grayPicture(30, 10, [](int x, int) { return x * 8; }));
        MainWindow w;
        w.show();
        // From here on, each change is expected to leave the document Computing instead of being
        // prepared immediately.
        w.document().setPreparedAtOnce(0);
        QVERIFY(w.loadPicture(wide));
        // The status text after loading is the baseline that must come back once each preparation
        // finishes.
        const QString loaded = w.statusText();
        const PreviewImage* view = child<PreviewImage>(w, "pictureView");
        auto* side = child<QSpinBox>(w, "maxSideSpin");
        child<QComboBox>(w, "resampleCombo")->setCurrentIndex(int(Resampling::LargestSide));
        side->setValue(10);
        // QTRY_COMPARE keeps processing events until the background result arrives or the wait
        // times out.
        QTRY_COMPARE(view->picture().size(), QSize(10, 5));
        QCOMPARE(w.statusText(), loaded);

        side->setValue(20);
        QCOMPARE(w.document().preparedState(), PreparedState::Computing);
        // While the document is computing, the previous 10 by 5 picture stays in view and the
        // surface count shows "…", but the grid size already shows the new 20 by 10.
        QCOMPARE(view->picture().size(), QSize(10, 5));
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QStringLiteral("…"));
        QCOMPARE(w.readout(MainWindow::Readout::GridSize), QStringLiteral("20 x 10"));
        QVERIFY(w.statusText() != loaded);
        QTRY_COMPARE(view->picture().size(), QSize(20, 10));
        QCOMPARE(w.statusText(), loaded);
        QVERIFY(w.readout(MainWindow::Readout::Surfaces) != QStringLiteral("…"));

        QVERIFY(w.loadPicture(other));
        QCOMPARE(w.document().preparedState(), PreparedState::Computing);
        // A newly read picture appears at once at its own 30 by 10 size.
        QCOMPARE(view->picture().size(), QSize(30, 10));
        // With the largest side at 20, 30 by 10 becomes 20 by 6.67, which rounds to 7.
        QTRY_COMPARE(view->picture().size(), QSize(20, 7));
    }

    // Every other control of the preparation sets its step, and a step the
    // document sets is shown by its control.
    void eachPreparationControlSetsItsStep_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("value");
        // Each value differs from the default step; 1.0 stands for a checked box.
        QTest::newRow("smooth") << "smoothSpin" << 1.5;
        QTest::newRow("de-terrace") << "deterraceCheck" << 1.0;
        QTest::newRow("black point") << "blackPointSpin" << 0.25;
        QTest::newRow("white point") << "whitePointSpin" << 0.75;
        QTest::newRow("gamma") << "gammaSpin" << 2.2;
        QTest::newRow("invert") << "invertCheck" << 1.0;
    }

    void eachPreparationControlSetsItsStep()
    {
        QFETCH(QString, control);
        QFETCH(double, value);
        MainWindow w;
        w.show();
        const Preparation& p = w.document().preparation();
        // Reads each step back from the document's preparation as a double.
        const QMap<QString, std::function<double()>> step{
            {"smoothSpin", [&p] { return p.smoothSigma; }},
            {"deterraceCheck", [&p] { return double(p.deterrace); }},
            {"blackPointSpin", [&p] { return p.blackPoint; }},
            {"whitePointSpin", [&p] { return p.whitePoint; }},
            {"gammaSpin", [&p] { return p.gamma; }},
            {"invertCheck", [&p] { return double(p.invert); }}};
        // Reads the control as a double, trying a check box first and falling back to a spin box.
        const auto shown = [&w, &control] {
            if (auto* check = w.findChild<QCheckBox*>(control))
                return double(check->isChecked());
            return child<QDoubleSpinBox>(w, qPrintable(control))->value();
        };
        const double before = step.value(control)();
        // The new value must differ from the start value, or the compare below would prove
        // nothing.
        QVERIFY(before != value);
        // A click turns a check box on, matching 1.0; spin boxes are set directly.
        if (auto* check = w.findChild<QCheckBox*>(control))
            QTest::mouseClick(check, Qt::LeftButton);
        else
            child<QDoubleSpinBox>(w, qPrintable(control))->setValue(value);
        QCOMPARE(step.value(control)(), value);

        // Back through the document, which the control follows.
        w.document().setPreparation(Preparation());
        // Resetting the document to a default Preparation must bring the control back to its start
        // value.
        QCOMPARE(shown(), before);
    }

    // A saved message with its figures, at the default width, in full.
    void theStatusLineShowsAWholeMessage()
    {
        MainWindow w;
        w.show();
        const QString message = QStringLiteral(
            "STL Binary File /home/someone/Documents/reliefs/a-rather-long-file-name.stl saved with "
            "1234567 surfaces of 5997001 not opt. surfaces = 79.4 % reduction");
        // A long message holding a file path and several figures.
        w.setStatusText(message);
        QCoreApplication::processEvents();
        const QLabel* status = child<QLabel>(w, "statusLabel");
        QCOMPARE(status->text(), message);
        // No text in the status area may be cut off.
        QCOMPARE(textsThatDoNotFit(*status->parentWidget()), QStringList());
        // The label is at least as tall as its wrapped text needs at its current width.
        QVERIFY(status->height() >= status->heightForWidth(status->width()));
        // The tooltip carries the full message as well.
        QCOMPARE(status->toolTip(), message);
        // A short message gives the room back.
        w.setStatusText(QStringLiteral("short"));
        QCoreApplication::processEvents();
        // After a short message the label shrinks back below two lines.
        QVERIFY(status->height() < 2 * status->fontMetrics().lineSpacing());
    }

    // The open dialog starts where the last picture came from, also after a
    // restart; at first start in the working folder.
    void openDialogStartsInTheLastPicturesFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("pictures"));
        const QString picture = writeBmp(dir, "pictures/p.bmp", grayPicture(8, 6, [](int x, int) { return x * 30; }));
        {
            // FakeDialogs stands in for the file dialog: openAnswer is the path it answers, and
            // openFolderShown records the folder the dialog was opened in.
            FakeDialogs dialogs;
            MainWindow w;
            w.setUserDialogs(&dialogs);
            w.show();
            dialogs.openAnswer = picture;
            child<QAction>(w, "openAction")->trigger();
            // At first start the dialog is given an empty folder, which the comment above takes to
            // mean the working folder.
            QCOMPARE(dialogs.openFolderShown, QString());
            QVERIFY(w.document().picture().loaded());
            // With no answer the second open is cancelled; the only thing checked is the folder
            // the dialog was opened in.
            dialogs.openAnswer.reset();
            child<QAction>(w, "openAction")->trigger();
            QCOMPARE(dialogs.openFolderShown, dir.filePath("pictures"));
            w.close();
        }
        FakeDialogs dialogs;
        MainWindow again;
        again.setUserDialogs(&dialogs);
        again.show();
        child<QAction>(again, "openAction")->trigger();
        // After the restart the dialog still opens in the folder of the last picture.
        QCOMPARE(dialogs.openFolderShown, dir.filePath("pictures"));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
