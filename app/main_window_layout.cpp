// The controls of the main window: panels, group boxes, labels, spin edits.
#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <string_view>

#include "app/control_factory.h"
#include "app/main_window.h"
#include "app/glyphs.h"
#include "app/preview_image.h"
#include "app/speed_button_group.h"
#include "app/ui_hint.h"
#include "writers/output_format.h"

namespace korvante {

namespace {

// The object name stem of a format's size labels: "stl-ascii" gives
// stlAsciiSizeLabel and stlAsciiSizeUnitLabel.
QString sizeLabelStem(const OutputFormat& format)
{
    // Copies the format's name, dropping each hyphen and upper-casing the letter after it:
    // "stl-ascii" gives s, t, l, then the hyphen sets the flag and a becomes A, which yields
    // stlAscii.
    QString stem;
    bool upper = false;
    for (const char c : std::string_view(format.cliName)) {
        if (c == '-') {
            upper = true;
            continue;
        }
        stem += upper ? QChar::fromLatin1(c).toUpper() : QChar::fromLatin1(c);
        upper = false;
    }
    return stem;
}

}  // namespace

using namespace controls;

// Builds the window as a vertical stack: a top row with the fixed-width picture group on the left
// and, on the right, the picture, the preparation group and the lithophane switch, then the bottom
// panel of the three settings groups, then the status line. Each panel exists before the
// group-building call that parents a group to it.
void MainWindow::buildPanels()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    // No margins or spacing on the outer layouts; each panel sets its own.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    leftPanel = new QWidget(central);
    // A fixed width keeps the picture group's captions and values from spreading when the window
    // widens.
    leftPanel->setFixedWidth(185);
    leftPanel->setMinimumHeight(245);
    auto* leftLayout = new QVBoxLayout(leftPanel);
    leftLayout->setContentsMargins(4, 2, 2, 2);
    leftLayout->addWidget(buildPictureGroup());
    top->addWidget(leftPanel);

    // The picture above the steps that prepare it.
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    // The panel gets a starting size only; the right layout gives it all the height the rows below
    // leave over.
    picturePanel = new QWidget(central);
    picturePanel->resize(340, 240);
    // The panel's events go through this window's eventFilter before the panel handles them.
    picturePanel->installEventFilter(this);
    // The preview sits at a fixed place inside the panel and is not in a layout, so its size and
    // place are set by code, not by the layout.
    pictureView = new PreviewImage(picturePanel);
    pictureView->setGeometry(5, 15, 225, 216);
    setHint(pictureView, tr("The picture the relief is made of"));
    // Stretch 1 gives the picture panel any extra height, while the preparation and lithophane
    // rows keep their natural height.
    right->addWidget(picturePanel, 1);
    auto* preparationRow = new QHBoxLayout;
    preparationRow->setContentsMargins(2, 0, 4, 2);
    preparationRow->addWidget(buildPreparationGroup(central));
    right->addLayout(preparationRow);
    // Starts unchecked; showSettings later sets it from the document like the other controls.
    lithophaneCheck = checkBox(central, tr("Lithophane"), false,
                               tr("a thin plate to be lit from behind instead of the relief: bright "
                                  "pixels thin, dark ones thick"));
    auto* lithophaneRow = new QHBoxLayout;
    lithophaneRow->setContentsMargins(8, 0, 4, 2);
    lithophaneRow->addWidget(lithophaneCheck);
    lithophaneRow->addStretch(1);
    right->addLayout(lithophaneRow);
    top->addLayout(right, 1);
    outer->addLayout(top, 1);

    // Fixed height: the window grows in height only in the picture panel above.
    bottomPanel = new QWidget(central);
    bottomPanel->setFixedHeight(305);
    bottomPanel->setMinimumWidth(340);
    auto* bottom = new QHBoxLayout(bottomPanel);
    bottom->setContentsMargins(4, 0, 4, 2);
    bottom->setSpacing(4);
    // Only the area group stretches with the window's width; the dimensions and lithophane groups
    // keep their sizes.
    bottom->addWidget(buildAreaGroup(), 1);
    bottom->addWidget(buildDimensionsGroup(), 0);
    bottom->addWidget(buildLithophaneGroup(bottomPanel), 0);
    outer->addWidget(bottomPanel);

    // Created without a parent; adding it to the status bar reparents it there.
    statusLabel = new QLabel(tr("Convert 2D images to 3D surfaces based on brightness"));
    // A long message (a save's path and its figures) wraps onto more lines
    // instead of losing its end; the line grows for it, see fitStatusLine.
    statusLabel->setWordWrap(true);
    statusLabel->installEventFilter(this);
    // Stretch 1 lets the label take the whole width of the status bar, so wrapping starts only at
    // its right end.
    statusBar()->addWidget(statusLabel, 1);
    statusBar()->setFixedHeight(22);
    statusBar()->setSizeGripEnabled(false);

    // Parented to the window, so it is deleted with it; it starts here and runs for as long as the
    // window exists, once a second.
    blinkTimer = new QTimer(this);
    blinkTimer->setInterval(1000);
    blinkTimer->start();
}

// Lays out the picture's figures in a grid of caption, value and unit columns; each row's last
// addWidget uses row++ so the next row starts below. Needs leftPanel to exist, as its parent.
QWidget* MainWindow::buildPictureGroup()
{
    pictureGroup = new QGroupBox(tr("2D Image"), leftPanel);
    auto* grid = new QGridLayout(pictureGroup);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    QWidget* g = pictureGroup;
    int row = 0;

    grid->addWidget(caption(g, tr("Width")), row, 0);
    pictureWidthLabel = valueLabel(g, tr("Number of pixel horizontal"));
    grid->addWidget(pictureWidthLabel, row, 1);
    // The post-increment ends this row after the unit is placed in column 2.
    grid->addWidget(caption(g, tr("px")), row++, 2);

    grid->addWidget(caption(g, tr("Height")), row, 0);
    pictureHeightLabel = valueLabel(g, tr("Number of pixel vertical"));
    grid->addWidget(pictureHeightLabel, row, 1);
    grid->addWidget(caption(g, tr("px")), row++, 2);

    grid->addWidget(caption(g, tr("Pixel")), row, 0);
    pixelCountLabel = valueLabel(g, tr("Total number of pixel"));
    grid->addWidget(pixelCountLabel, row++, 1);

    // Shown while a preparation is set: the pixels the relief is made of.
    const QString gridHint = tr("Pixels of the prepared picture the relief is made of, across and down");
    // The caption and the value share one hint, so hovering either explains the grid size.
    gridCaption = caption(g, tr("Grid"), gridHint);
    grid->addWidget(gridCaption, row, 0);
    gridSizeLabel = valueLabel(g, gridHint);
    grid->addWidget(gridSizeLabel, row, 1);
    gridUnitLabel = caption(g, tr("px"));
    grid->addWidget(gridUnitLabel, row++, 2);

    grid->addWidget(caption(g, tr("Min Z"), tr("Lowest grayscale in picture -> sets bottom level")), row, 0);
    minGrayLabel = valueLabel(g, tr("lowest gray value of the image ->provides bottom level"));
    grid->addWidget(minGrayLabel, row++, 1);

    grid->addWidget(caption(g, tr("Max Z"), tr("Highest grayscale in picture ->sets top level")), row, 0);
    maxGrayLabel = valueLabel(g, tr("highest gray value of the image -> provides top-level"));
    grid->addWidget(maxGrayLabel, row++, 1);

    // Spans all three columns; the text is the 8-bit default until showLevelRange rewrites it for
    // the loaded picture.
    levelRangeCaption = caption(g, tr("(0 black, 255 white)"));
    grid->addWidget(levelRangeCaption, row++, 0, 1, 3);

    // Shown for an elevation grid: the heights it measured and the ground
    // the relief's width stands for.
    const QString elevationHint = tr("Lowest and highest height of the elevation grid, in its own unit");
    elevationCaption = caption(g, tr("Elevation"), elevationHint);
    grid->addWidget(elevationCaption, row, 0);
    elevationLabel = valueLabel(g, elevationHint);
    grid->addWidget(elevationLabel, row++, 1, 1, 2);
    const QString scaleHint = tr("Scale of the relief to the ground at the chosen width");
    scaleCaption = caption(g, tr("Scale"), scaleHint);
    grid->addWidget(scaleCaption, row, 0);
    scaleLabel = valueLabel(g, scaleHint);
    grid->addWidget(scaleLabel, row++, 1, 1, 2);
    // Hidden until a picture needs them: showLevelRange shows the elevation pair for a grid,
    // refreshAllFigures the scale pair when there is a scale.
    for (QLabel* label : {elevationCaption, elevationLabel, scaleCaption, scaleLabel})
        label->setVisible(false);

    // Created with no text; only its value column has a hint here.
    pictureTypeCaption = caption(g, QString());
    grid->addWidget(pictureTypeCaption, row, 0);
    grayLevelsLabel = valueLabel(g, tr("Number of gray levels or brightness values"));
    grid->addWidget(grayLevelsLabel, row++, 1);

    grid->addWidget(caption(g, tr("Type")), row, 0);
    pictureTypeLabel = valueLabel(g, tr("colorful, grayscale or b/w image"));
    grid->addWidget(pictureTypeLabel, row++, 1, 1, 2);

    grid->addWidget(caption(g, tr("Edgecolor")), row++, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    // The edge buttons show a swatch of their colour beside their text.
    darkEdgeButton = new QToolButton(g);
    darkEdgeButton->setText(tr("Dark"));
    darkEdgeButton->setIcon(edgeSwatch(false));
    setHint(darkEdgeButton, tr("sets all the edge pixels on the darkest color for straight edge"));
    brightEdgeButton = new QToolButton(g);
    brightEdgeButton->setText(tr("Bright"));
    brightEdgeButton->setIcon(edgeSwatch(true));
    QFont bold = brightEdgeButton->font();
    bold.setBold(true);
    brightEdgeButton->setFont(bold);
    setHint(brightEdgeButton, tr("sets all edge pixels to the brightest color for straight edge"));
    // Both start disabled; loadPicture enables them once a picture is read.
    for (QToolButton* b : {darkEdgeButton, brightEdgeButton}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    // The group is parented to the window, not to the box, and makes the two buttons behave as one
    // choice.
    edgeButtons = new SpeedButtonGroup(this);
    edgeButtons->addButton(darkEdgeButton);
    edgeButtons->addButton(brightEdgeButton);
    buttons->addStretch(1);
    grid->addLayout(buttons, row++, 0, 1, 3);
    // The empty row after the last one takes the spare height, so the rows pack at the top; column
    // 1 takes spare width, so values line up.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return pictureGroup;
}

// Builds the relief settings and their figures in one compact grid; it needs bottomPanel to exist,
// and its file-size rows fill fileSizeRows_, which refreshAllFigures later reads by index.
QWidget* MainWindow::buildAreaGroup()
{
    areaGroup = new QGroupBox(tr("3D Area"), bottomPanel);
    QGridLayout* grid = compactGrid(areaGroup);
    QWidget* g = areaGroup;
    int row = 0;

    grid->addWidget(caption(g, tr("Brightness to Z")), row, 0);
    auto* darkButtons = new QHBoxLayout;
    darkButtons->setSpacing(2);
    darkHighButton = new QToolButton(g);
    darkHighButton->setIcon(brightnessToZGlyph(true));
    setHint(darkHighButton, tr("Dark pixels shown greater Z values than bright pixels"));
    darkLowButton = new QToolButton(g);
    darkLowButton->setIcon(brightnessToZGlyph(false));
    setHint(darkLowButton, tr("Dark pixels give smaller Z values than bright pixels"));
    // The group is not stored in a member; the window owns it through its parent, and the
    // dark-high button starts down.
    auto* darkGroup = new SpeedButtonGroup(this);
    for (QToolButton* b : {darkHighButton, darkLowButton}) {
        b->setIconSize(QSize(24, 18));
        darkGroup->addButton(b);
        darkButtons->addWidget(b);
    }
    darkGroup->setDown(darkHighButton, true);
    darkButtons->addStretch(1);
    grid->addLayout(darkButtons, row++, 1, 1, 2);

    ignoreWhiteCheck = checkBox(g, tr("Ignore white pixel"), false, tr("white pixels generate no 3D face"));
    grid->addWidget(ignoreWhiteCheck, row++, 0, 1, 2, Qt::AlignLeft);
    // Cube starts checked, the other boxes unchecked, until showSettings applies the document's
    // values.
    closedBoxCheck = checkBox(g, tr("Cube"), true, tr("also created an enclosing cube"));
    grid->addWidget(closedBoxCheck, row++, 0, 1, 2, Qt::AlignLeft);
    embossedCheck = checkBox(g, tr("Embossed"), false, tr("Creates the faces recessed or embossed in the cube"));
    grid->addWidget(embossedCheck, row++, 0, 1, 2, Qt::AlignLeft);

    const QString decimalHint = tr("Digits in the IGES file, and places in STL");
    grid->addWidget(caption(g, tr("Decimal"), decimalHint), row, 0);
    decimalsSpin = new QSpinBox(g);
    // Decimals are limited to kDecimalsMin to kDecimalsMax and start at 4 before the document's
    // value is shown.
    decimalsSpin->setRange(kDecimalsMin, kDecimalsMax);
    decimalsSpin->setValue(4);
    decimalsSpin->setFixedSize(44, 21);
    setHint(decimalsSpin, decimalHint);
    grid->addWidget(decimalsSpin, row++, 1, 1, 2, Qt::AlignLeft);

    mergeFlatRunsCheck = checkBox(g, tr("Optimisation"), false,
                                  tr("is only useful when the same color space as time-consuming"));
    grid->addWidget(mergeFlatRunsCheck, row++, 0, 1, 2, Qt::AlignLeft);
    watertightCheck = checkBox(g, tr("Watertight solid"), false,
                               tr("a closed solid that slicers take as it is: walls and bottom join "
                                  "every edge corner of the relief, white holes go through"));
    grid->addWidget(watertightCheck, row++, 0, 1, 2, Qt::AlignLeft);
    simplifyCheck = checkBox(g, tr("Simplify"), false,
                             tr("the solid's top as few triangles as keep every pixel centre within "
                                "the largest error of its height"));
    grid->addWidget(simplifyCheck, row++, 0, 1, 2, Qt::AlignLeft);
    const QString maxErrorHint =
        tr("largest vertical distance of a pixel centre from the simplified top; 0 keeps "
           "every height exactly");
    grid->addWidget(caption(g, tr("Max. error"), maxErrorHint), row, 0);
    maxErrorSpin = new QDoubleSpinBox(g);
    maxErrorSpin->setDecimals(kMaxErrorDecimals);
    maxErrorSpin->setSingleStep(0.01);
    // The widest range a relief depth allows; showSettings lowers the maximum to the current depth
    // before setting the value.
    maxErrorSpin->setRange(0.0, kReliefDepthRange.max);
    setHint(maxErrorSpin, maxErrorHint);
    grid->addWidget(maxErrorSpin, row, 1);
    maxErrorUnitLabel = caption(g, QStringLiteral("mm"));
    grid->addWidget(maxErrorUnitLabel, row++, 2);

    grid->addWidget(caption(g, tr("Squares (unopt.)")), row, 0);
    surfaceCountLabel = valueLabel(g, tr("Number of 3D rectangles, twice as many triangles in STL; "
                                     "optimization does not take into account"));
    grid->addWidget(surfaceCountLabel, row++, 1);
    grid->addWidget(caption(g, tr("Triangles")), row, 0);
    triangleCountLabel = valueLabel(g, tr("Number of triangles in an STL, 3MF or OBJ file with the "
                                          "chosen settings"));
    grid->addWidget(triangleCountLabel, row++, 1);

    // Adds a caption, a value and a unit label as one row and hands the value and unit labels back
    // through the two pointers; it captures row by reference, so each call moves the shared row
    // counter on.
    auto figureRow = [&](const QString& captionText, const QString& hint, const QString& unit,
                         const QString& unitHint, QLabel** value, QLabel** unitLabel) {
        grid->addWidget(caption(g, captionText, hint), row, 0);
        *value = valueLabel(g, hint);
        grid->addWidget(*value, row, 1);
        *unitLabel = caption(g, unit, unitHint);
        grid->addWidget(*unitLabel, row++, 2);
    };
    figureRow(tr("Resolution XY"), tr("smallest X and Y dimensions of a single 3D surface"),
              QStringLiteral("mm"), QString(), &resolutionXYLabel, &resolutionXYUnitLabel);
    figureRow(tr("Resolution Z"), tr("smallest Z dimension of a single 3D surface"),
              QStringLiteral("mm"), QString(), &resolutionZLabel, &resolutionZUnitLabel);
    // One size row per output format, in outputFormats order; the row remembers its format's id so
    // showFileSize can look up the format's limit and hint.
    for (const OutputFormat& format : outputFormats()) {
        FileSizeRow sizeRow{format.id};
        figureRow(QCoreApplication::translate("OutputFormat", format.sizeCaption),
                  QCoreApplication::translate("OutputFormat", format.sizeHint), QStringLiteral("MB"),
                  tr("MegaByte"), &sizeRow.value, &sizeRow.unit);
        // Names follow the format's name, e.g. stlAsciiSizeLabel and stlAsciiSizeUnitLabel for
        // "stl-ascii", so each row can be found by name.
        sizeRow.value->setObjectName(sizeLabelStem(format) + QStringLiteral("SizeLabel"));
        sizeRow.unit->setObjectName(sizeLabelStem(format) + QStringLiteral("SizeUnitLabel"));
        fileSizeRows_.push_back(sizeRow);
    }
    grid->setRowStretch(row, 1);
    // A wider window widens the empty column on the right, so captions,
    // boxes and values stay side by side.
    grid->setColumnStretch(3, 1);
    return areaGroup;
}

// Gives every stored control its object name from a fixed table. It dereferences each pointer, so
// it must run after every build method and the menu setup have created them; the file-size rows
// are named in buildAreaGroup instead.
void MainWindow::nameControls()
{
    const std::pair<QObject*, const char*> named[] = {
        {leftPanel, "leftPanel"},
        {picturePanel, "picturePanel"},
        {bottomPanel, "bottomPanel"},
        {pictureView, "pictureView"},
        {statusLabel, "statusLabel"},
        {fileMenu, "fileMenu"},
        {openAction, "openAction"},
        {saveAction, "saveAction"},
        {recentMenu, "recentMenu"},
        {exitAction, "exitAction"},
        {viewMenu, "viewMenu"},
        {previewAction, "previewAction"},
        {helpMenu, "helpMenu"},
        {tipsAction, "tipsAction"},
        {aboutAction, "aboutAction"},
        {pictureGroup, "pictureGroup"},
        {pictureWidthLabel, "pictureWidthLabel"},
        {pictureHeightLabel, "pictureHeightLabel"},
        {pixelCountLabel, "pixelCountLabel"},
        {minGrayLabel, "minGrayLabel"},
        {maxGrayLabel, "maxGrayLabel"},
        {pictureTypeCaption, "pictureTypeCaption"},
        {grayLevelsLabel, "grayLevelsLabel"},
        {pictureTypeLabel, "pictureTypeLabel"},
        {gridCaption, "gridCaption"},
        {gridSizeLabel, "gridSizeLabel"},
        {levelRangeCaption, "levelRangeCaption"},
        {elevationLabel, "elevationLabel"},
        {scaleLabel, "scaleLabel"},
        {gridUnitLabel, "gridUnitLabel"},
        {preparationGroup, "preparationGroup"},
        {resampleCombo, "resampleCombo"},
        {pitchSpin, "pitchSpin"},
        {maxSideSpin, "maxSideSpin"},
        {resampleUnitLabel, "resampleUnitLabel"},
        {smoothSpin, "smoothSpin"},
        {deterraceCheck, "deterraceCheck"},
        {invertCheck, "invertCheck"},
        {blackPointSpin, "blackPointSpin"},
        {whitePointSpin, "whitePointSpin"},
        {gammaSpin, "gammaSpin"},
        {darkEdgeButton, "darkEdgeButton"},
        {brightEdgeButton, "brightEdgeButton"},
        {edgeButtons, "edgeButtons"},
        {backlitAction, "backlitAction"},
        {wedgeAction, "wedgeAction"},
        {calibrateAction, "calibrateAction"},
        {lithophaneCheck, "lithophaneCheck"},
        {lithophaneGroup, "lithophaneGroup"},
        {plateWidthSpin, "plateWidthSpin"},
        {plateWidthUnitLabel, "plateWidthUnitLabel"},
        {plateFormCombo, "plateFormCombo"},
        {arcAngleCaption, "arcAngleCaption"},
        {arcAngleSpin, "arcAngleSpin"},
        {pictureInsideCheck, "pictureInsideCheck"},
        {thinnestSpin, "thinnestSpin"},
        {thickestSpin, "thickestSpin"},
        {lightCombo, "lightCombo"},
        {transmittanceCaption, "transmittanceCaption"},
        {transmittanceSpin, "transmittanceSpin"},
        {frameWidthSpin, "frameWidthSpin"},
        {frameThicknessSpin, "frameThicknessSpin"},
        {bandSpin, "bandSpin"},
        {cornerRadiusSpin, "cornerRadiusSpin"},
        {standCheck, "standCheck"},
        {hangerCheck, "hangerCheck"},
        {plateSimplifyCheck, "plateSimplifyCheck"},
        {plateMaxErrorSpin, "plateMaxErrorSpin"},
        {plateSizeLabel, "plateSizeLabel"},
        {plateThicknessLabel, "plateThicknessLabel"},
        {backlitButton, "backlitButton"},
        {areaGroup, "areaGroup"},
        {darkHighButton, "darkHighButton"},
        {darkLowButton, "darkLowButton"},
        {ignoreWhiteCheck, "ignoreWhiteCheck"},
        {closedBoxCheck, "closedBoxCheck"},
        {embossedCheck, "embossedCheck"},
        {decimalsSpin, "decimalsSpin"},
        {mergeFlatRunsCheck, "mergeFlatRunsCheck"},
        {watertightCheck, "watertightCheck"},
        {simplifyCheck, "simplifyCheck"},
        {maxErrorSpin, "maxErrorSpin"},
        {maxErrorUnitLabel, "maxErrorUnitLabel"},
        {triangleCountLabel, "triangleCountLabel"},
        {surfaceCountLabel, "surfaceCountLabel"},
        {resolutionXYLabel, "resolutionXYLabel"},
        {resolutionXYUnitLabel, "resolutionXYUnitLabel"},
        {resolutionZLabel, "resolutionZLabel"},
        {resolutionZUnitLabel, "resolutionZUnitLabel"},
        {dimensionsGroup, "dimensionsGroup"},
        {boxDrawing, "boxDrawing"},
        {reliefDarkHighDrawing, "reliefDarkHighDrawing"},
        {reliefDarkLowDrawing, "reliefDarkLowDrawing"},
        {embossedDarkHighDrawing, "embossedDarkHighDrawing"},
        {embossedDarkLowDrawing, "embossedDarkLowDrawing"},
        {reliefDepthSpin, "reliefDepthSpin"},
        {borderWidthSpin, "borderWidthSpin"},
        {boxDepthSpin, "boxDepthSpin"},
        {widthSpin, "widthSpin"},
        {heightCaption, "heightCaption"},
        {reliefHeightLabel, "reliefHeightLabel"},
        {unitCombo, "unitCombo"},
        {edgeHintLabel, "edgeHintLabel"},
        {blinkTimer, "blinkTimer"},
    };
    // Each pair is a control and the name it gets; QLatin1String wraps the literal without copying
    // it.
    for (const auto& [control, name] : named)
        control->setObjectName(QLatin1String(name));
}

}  // namespace korvante
