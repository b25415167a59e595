// The "3D Dimensions" group: drawings of the relief and its box with the
// fields for their lengths placed on the drawn dimension lines, and which
// drawing the options show.
#include <QComboBox>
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

QLabel* drawing(QWidget* parent, DimensionDrawing which, bool visible)
{
    auto* image = new QLabel(parent);
    image->setPixmap(drawDimensionPicture(which));
    image->setGeometry(19, 33, kDrawingWidth, kDrawingHeight);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setVisible(visible);
    return image;
}

// A group box whose children are placed at fixed coordinates of its inside.
QWidget* clientArea(QGroupBox* group)
{
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* client = new QWidget(group);
    layout->addWidget(client);
    return client;
}

}  // namespace

QWidget* MainWindow::buildDimensionsGroup()
{
    dimensionsGroup = new QGroupBox(tr("3D Dimensions"), bottomPanel);
    dimensionsGroup->setFixedWidth(330);
    QWidget* c = clientArea(dimensionsGroup);

    boxDrawing = drawing(c, DimensionDrawing::Box, true);
    reliefDarkHighDrawing = drawing(c, DimensionDrawing::ReliefDarkHigh, true);
    reliefDarkLowDrawing = drawing(c, DimensionDrawing::ReliefDarkLow, false);
    embossedDarkHighDrawing = drawing(c, DimensionDrawing::EmbossedDarkHigh, false);
    embossedDarkLowDrawing = drawing(c, DimensionDrawing::EmbossedDarkLow, false);

    reliefDepthSpin = floatSpin(c, 3, kReliefDepthRange.min, kReliefDepthRange.max,
                                tr("Maximum depth in Z direction of the 3D surfaces"));
    reliefDepthSpin->move(246, 46);
    borderWidthSpin = floatSpin(c, 3, kBorderWidthRange.min, kBorderWidthRange.max, tr("Border width (all sides)"));
    borderWidthSpin->move(62, 29);
    borderWidthSpin->setVisible(false);
    boxDepthSpin = floatSpin(c, 5, kBoxDepthRange.min, kBoxDepthRange.max,
                                      tr("Total depth|must be larger than the depth of the structure"));
    boxDepthSpin->move(6, 93);
    boxDepthSpin->setVisible(false);
    widthSpin = floatSpin(c, 50, kWidthRange.min, kWidthRange.max, tr("Default width of the total area"));
    widthSpin->move(123, 111);

    // Opaque, so the width line under them does not run through the text.
    heightCaption = valueLabel(c, QString());
    heightCaption->setText(QStringLiteral("x"));
    heightCaption->setGeometry(188, 111, 10, 21);
    reliefHeightLabel = valueLabel(c, QString());
    reliefHeightLabel->setText(QStringLiteral("50"));
    reliefHeightLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    reliefHeightLabel->setGeometry(201, 111, 14, 21);
    for (QLabel* l : {heightCaption, reliefHeightLabel}) {
        l->setAutoFillBackground(true);
        setHint(l, tr("calculated height from width with aspect ratio"));
    }

    auto* label9 = caption(c, tr("All data in"));
    label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label9->setGeometry(60, 152, 170, 21);
    unitCombo = new QComboBox(c);
    unitCombo->addItem(QStringLiteral("mm"));
    unitCombo->addItem(tr("inch"));
    unitCombo->setCurrentIndex(0);
    unitCombo->setGeometry(236, 152, 72, 22);
    setHint(unitCombo, tr("Only important for IGES; STL doesn't use units"));

    edgeHintLabel = new QLabel(tr("Set edgecolor!"), c);
    QFont bold = edgeHintLabel->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    edgeHintLabel->setFont(bold);
    QPalette pal = edgeHintLabel->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    edgeHintLabel->setPalette(pal);
    edgeHintLabel->setAlignment(Qt::AlignCenter);
    edgeHintLabel->setGeometry(0, 190, 326, 24);
    setHint(edgeHintLabel, tr("If necessary, set a one pixel wide edge in the image to get even edge"));
    edgeHintLabel->setVisible(false);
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
    reliefDepthSpin->move(reliefDepthSpin->x(), onTop ? 46 : 72);
}

}  // namespace korvante
