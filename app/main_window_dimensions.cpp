// The "3D Dimensions" group: drawings of the relief and its box with the
// fields for their lengths placed on the drawn dimension lines, the unit and
// the edge hint below them, and which drawing the options show.
#include <QComboBox>
#include <QHBoxLayout>
#include <algorithm>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/control_factory.h"
#include "app/dimension_drawings.h"
#include "app/main_window.h"
#include "app/ui_hint.h"

namespace korvante {
namespace {

using namespace controls;

// Where the drawings lie in the canvas: room above for the border width
// field and left for the total depth field.
const QPoint kDrawingOrigin(19, 33);
constexpr int kFieldHeight = 21;
constexpr int kCanvasWidth = 326;
constexpr int kCanvasHeight = 145;

QLabel* drawing(QWidget* parent, DimensionDrawing which, bool visible)
{
    auto* image = new QLabel(parent);
    image->setPixmap(drawDimensionPicture(which));
    image->setGeometry(QRect(kDrawingOrigin, QSize(kDrawingWidth, kDrawingHeight)));
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setVisible(visible);
    return image;
}

// A field wide enough for the longest value of its range, whatever the locale
// makes of it.
void fitToRange(QDoubleSpinBox* spin)
{
    spin->setFixedSize(std::max(62, spin->sizeHint().width()), kFieldHeight);
}

// Places a field with its left edge at x, centred on the line at height y of
// the drawings.
void placeOnLine(QWidget* field, int x, int y)
{
    field->move(kDrawingOrigin.x() + x, kDrawingOrigin.y() + y - kFieldHeight / 2);
}

}  // namespace

QWidget* MainWindow::buildDimensionsGroup()
{
    dimensionsGroup = new QGroupBox(tr("3D Dimensions"), bottomPanel);
    dimensionsGroup->setFixedWidth(330);
    auto* column = new QVBoxLayout(dimensionsGroup);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(7);

    // The drawings with the fields on their dimension lines: placed by the
    // drawings' own geometry, the one part of the window not in a layout.
    auto* c = new QWidget(dimensionsGroup);
    c->setFixedSize(kCanvasWidth, kCanvasHeight);
    column->addWidget(c);

    boxDrawing = drawing(c, DimensionDrawing::Box, true);
    reliefDarkHighDrawing = drawing(c, DimensionDrawing::ReliefDarkHigh, true);
    reliefDarkLowDrawing = drawing(c, DimensionDrawing::ReliefDarkLow, false);
    embossedDarkHighDrawing = drawing(c, DimensionDrawing::EmbossedDarkHigh, false);
    embossedDarkLowDrawing = drawing(c, DimensionDrawing::EmbossedDarkLow, false);

    const DimensionAnchors at = dimensionAnchors();
    reliefDepthSpin = floatSpin(c, 3, kReliefDepthRange.min, kReliefDepthRange.max,
                                tr("Maximum depth in Z direction of the 3D surfaces"));
    borderWidthSpin = floatSpin(c, 3, kBorderWidthRange.min, kBorderWidthRange.max, tr("Border width (all sides)"));
    borderWidthSpin->setVisible(false);
    boxDepthSpin = floatSpin(c, 5, kBoxDepthRange.min, kBoxDepthRange.max,
                                      tr("Total depth|must be larger than the relief depth"));
    boxDepthSpin->setVisible(false);
    widthSpin = floatSpin(c, 50, kWidthRange.min, kWidthRange.max, tr("Width of the whole relief"));
    for (QDoubleSpinBox* spin : {reliefDepthSpin, borderWidthSpin, boxDepthSpin, widthSpin})
        fitToRange(spin);
    // The depth fields sit on their vertical lines, the border width field
    // where its line runs out; the width field ends before the right arrow.
    placeOnLine(borderWidthSpin, at.borderLineEnd.x() - 7, at.borderLineEnd.y());
    placeOnLine(boxDepthSpin, at.totalDepthLine.x() - 21, at.totalDepthLine.y());
    placeOnLine(reliefDepthSpin, at.reliefDepthLine.x() - 29, at.reliefDepthLine.y());
    placeOnLine(widthSpin, at.widthArrowLeft - 1 - widthSpin->width(), at.widthLine.y());

    // "x height" right of the box outline, where no line is drawn.
    heightCaption = valueLabel(c, QString());
    heightCaption->setText(QStringLiteral("x"));
    reliefHeightLabel = valueLabel(c, QString());
    reliefHeightLabel->setText(QStringLiteral("50"));
    reliefHeightLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* height = new QWidget(c);
    auto* heightRow = new QHBoxLayout(height);
    heightRow->setContentsMargins(0, 0, 0, 0);
    heightRow->setSpacing(3);
    for (QLabel* l : {heightCaption, reliefHeightLabel}) {
        l->setParent(height);
        heightRow->addWidget(l);
        setHint(l, tr("calculated height from width with aspect ratio"));
    }
    heightRow->addStretch(1);
    height->setGeometry(kDrawingOrigin.x() + at.outlineRight + 3,
                        kDrawingOrigin.y() + at.widthLine.y() - kFieldHeight / 2,
                        kCanvasWidth - (kDrawingOrigin.x() + at.outlineRight + 3), kFieldHeight);

    auto* unitRow = new QHBoxLayout;
    unitRow->setContentsMargins(0, 0, 16, 0);
    auto* label9 = caption(dimensionsGroup, tr("All data in"));
    unitCombo = new QComboBox(dimensionsGroup);
    unitCombo->addItem(QStringLiteral("mm"));
    unitCombo->addItem(tr("inch"));
    unitCombo->setCurrentIndex(0);
    unitCombo->setMinimumSize(72, 22);
    setHint(unitCombo, tr("Only important for IGES; STL doesn't use units"));
    unitRow->addStretch(1);
    unitRow->addWidget(label9);
    unitRow->addWidget(unitCombo);
    column->addLayout(unitRow);

    edgeHintLabel = new QLabel(tr("Set edgecolor!"), dimensionsGroup);
    QFont bold = edgeHintLabel->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    edgeHintLabel->setFont(bold);
    QPalette pal = edgeHintLabel->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    edgeHintLabel->setPalette(pal);
    edgeHintLabel->setAlignment(Qt::AlignCenter);
    edgeHintLabel->setWordWrap(true);
    setHint(edgeHintLabel, tr("If necessary, set a one pixel wide edge in the image to get even edge"));
    // Its room is kept while it is hidden, so the group does not jump.
    QSizePolicy keep = edgeHintLabel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    edgeHintLabel->setSizePolicy(keep);
    edgeHintLabel->setVisible(false);
    column->addSpacing(8);
    column->addWidget(edgeHintLabel);
    column->addStretch(1);
    return dimensionsGroup;
}

void MainWindow::updateDimensionPictures()
{
    const ReliefSettings& s = document_->settings();
    const bool cube = s.closedBox;
    const bool embossed = s.embossed;
    const bool dark = s.darkIsHigh;
    borderWidthSpin->setVisible(cube);
    boxDepthSpin->setVisible(cube);
    boxDrawing->setVisible(cube);
    updateEdgeHint();

    const bool onTop = cube && embossed;
    embossedDarkHighDrawing->setVisible(onTop && dark);
    embossedDarkLowDrawing->setVisible(onTop && !dark);
    reliefDarkHighDrawing->setVisible(!onTop && dark);
    reliefDarkLowDrawing->setVisible(!onTop && !dark);
    const DimensionAnchors at = dimensionAnchors();
    const QPoint depthLine = onTop ? at.embossedDepthLine : at.reliefDepthLine;
    placeOnLine(reliefDepthSpin, depthLine.x() - 29, depthLine.y());
}

}  // namespace korvante
