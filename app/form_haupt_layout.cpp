// The controls of the main window: panels, group boxes, labels, spin edits.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dimension_drawings.h"
#include "app/form_haupt.h"
#include "app/glyphs.h"
#include "app/preview_image.h"
#include "app/speed_button_group.h"
#include "app/ui_hint.h"

namespace korvante {
namespace {

// Text colour of every value label, which sets the figures apart from the captions.
const QColor kNavy(0, 0, 128);

// Value labels show "-" until a figure is written into them and are right-aligned so numbers line
// up. They get a tooltip hint only when one is given.
QLabel* ValueLabel(QWidget* parent, const QString& hint)
{
    auto* label = new QLabel(QStringLiteral("-"), parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!hint.isEmpty())
        SetHint(label, hint);
    return label;
}

// Captions default to no hint; an empty hint leaves the label without one.
QLabel* Caption(QWidget* parent, const QString& text, const QString& hint = {})
{
    auto* label = new QLabel(text, parent);
    if (!hint.isEmpty())
        SetHint(label, hint);
    return label;
}

// Caption on the left of the box, as the form design has it.
QCheckBox* CheckBox(QWidget* parent, const QString& text, bool checked, const QString& hint)
{
    auto* box = new QCheckBox(text, parent);
    // Right-to-left direction puts the text before the check indicator.
    box->setLayoutDirection(Qt::RightToLeft);
    box->setChecked(checked);
    SetHint(box, hint);
    return box;
}

// setValue clamps to the range in force, so the range is set first and any start value inside the
// new range stands. Every spin edit shows two decimals, steps by 1 and has a fixed 62 by 21 size,
// because it is placed at fixed coordinates.
QDoubleSpinBox* FloatSpin(QWidget* parent, double value, double min, double max, const QString& hint)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setDecimals(2);
    spin->setSingleStep(1.0);
    spin->setRange(min, max);
    spin->setValue(value);
    spin->setFixedSize(62, 21);
    SetHint(spin, hint);
    return spin;
}

// All drawings share the same place at 19,33, so they are stacked and UpdateDimensionPictures
// chooses which one shows. Mouse transparency lets mouse events pass through to whatever lies
// beneath.
QLabel* Drawing(QWidget* parent, TDimensionDrawing which, bool visible)
{
    auto* image = new QLabel(parent);
    image->setPixmap(DrawDimensionPicture(which));
    image->setGeometry(19, 33, kDrawingWidth, kDrawingHeight);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setVisible(visible);
    return image;
}

// A group box whose children are placed at fixed coordinates of its inside.
QWidget* ClientArea(QGroupBox* group)
{
    // The layout fills the group box with one plain widget. Children of that widget can then be
    // placed with move and setGeometry while the group box keeps its frame and title spacing.
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* client = new QWidget(group);
    layout->addWidget(client);
    return client;
}

}  // namespace

// Builds the top row, the fixed-height bottom panel and the status line. Each Build...Group call
// uses its panel as parent, so the panels are created before their groups.
void TFormHaupt::BuildPanels()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    PanelLinks = new QWidget(central);
    PanelLinks->setObjectName(QStringLiteral("PanelLinks"));
    // The left panel keeps a fixed width while the preview panel takes all extra width through
    // stretch 1.
    PanelLinks->setFixedWidth(185);
    PanelLinks->setMinimumHeight(245);
    auto* leftLayout = new QVBoxLayout(PanelLinks);
    leftLayout->setContentsMargins(4, 2, 2, 2);
    leftLayout->addWidget(BuildPictureGroup());
    top->addWidget(PanelLinks);

    PanelMitte = new QWidget(central);
    PanelMitte->setObjectName(QStringLiteral("PanelMitte"));
    PanelMitte->resize(340, 240);
    // With this window as the panel's event filter, each resize of the panel calls
    // FitPreviewImage.
    PanelMitte->installEventFilter(this);
    Image = new TPreviewImage(PanelMitte);
    // The starting position 5,15 matters beyond placement, because FitPreviewImage uses Image's x
    // and y as margins. A 340 by 240 panel leaves 330 by 210 of room, so at aspect 1 the preview
    // becomes 210 by 210.
    Image->setGeometry(5, 15, 225, 216);
    SetHint(Image, tr("Preview"));
    top->addWidget(PanelMitte, 1);
    outer->addLayout(top, 1);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Panel1 has a fixed height, so vertical growth of the window goes to the top row.
    Panel1->setFixedHeight(305);
    Panel1->setMinimumWidth(340);
    auto* bottom = new QHBoxLayout(Panel1);
    bottom->setContentsMargins(4, 0, 4, 2);
    bottom->setSpacing(4);
    bottom->addWidget(BuildAreaGroup(), 1);
    bottom->addWidget(BuildDimensionsGroup(), 0);
    outer->addWidget(Panel1);

    // The status text lives in this QLabel, added with stretch 1 to the window's status bar.
    // StatusText and SetStatusText read and write it.
    StatusBar = new QLabel(tr("Convert 2D images to 3D surfaces bases on brightness"));
    statusBar()->addWidget(StatusBar, 1);
    statusBar()->setFixedHeight(22);
    statusBar()->setSizeGripEnabled(false);

    // The timer starts right away and fires every 1000 ms. Its timeout reaches TimerBlinkenTimer
    // through ConnectHandlers, which runs after this.
    TimerBlinken = new QTimer(this);
    TimerBlinken->setInterval(1000);
    TimerBlinken->start();
}

QWidget* TFormHaupt::BuildPictureGroup()
{
    GroupBox2DBild = new QGroupBox(tr("2D Image"), PanelLinks);
    auto* grid = new QGridLayout(GroupBox2DBild);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    QWidget* g = GroupBox2DBild;
    // row advances with row++ on the last cell of each line, so every field lands on its own grid
    // row.
    int row = 0;

    grid->addWidget(Caption(g, tr("Width")), row, 0);
    LabelBreite = ValueLabel(g, tr("Number of pixel horizontal"));
    grid->addWidget(LabelBreite, row, 1);
    grid->addWidget(Caption(g, tr("px")), row++, 2);

    grid->addWidget(Caption(g, tr("Height")), row, 0);
    LabelHoehe = ValueLabel(g, tr("Number of pixel vertical"));
    grid->addWidget(LabelHoehe, row, 1);
    grid->addWidget(Caption(g, tr("px")), row++, 2);

    grid->addWidget(Caption(g, tr("Pixel")), row, 0);
    LabelPixel = ValueLabel(g, tr("Total number of pixel"));
    grid->addWidget(LabelPixel, row++, 1);

    grid->addWidget(Caption(g, tr("Min Z"), tr("Lowest grayscale in picture -> set's bottom level")), row, 0);
    LabelminZ = ValueLabel(g, tr("lowest gray value of the image ->provides bottom level"));
    grid->addWidget(LabelminZ, row++, 1);

    grid->addWidget(Caption(g, tr("Max Z"), tr("Highest grayscale in picture ->set's top level")), row, 0);
    LabelMaxZ = ValueLabel(g, tr("highest gray value of the image -> provides top-level"));
    grid->addWidget(LabelMaxZ, row++, 1);

    grid->addWidget(Caption(g, tr("(0 black, 255 white)")), row++, 0, 1, 3);

    // Label24 is created without text; the constructor sets its caption after BuildPanels.
    Label24 = Caption(g, QString());
    grid->addWidget(Label24, row, 0);
    LabelGraustufen = ValueLabel(g, tr("Number of gray levels or brightness values"));
    grid->addWidget(LabelGraustufen, row++, 1);

    grid->addWidget(Caption(g, tr("Type")), row, 0);
    LabelFarbig = ValueLabel(g, tr("colorful, grayscale or b/w image"));
    grid->addWidget(LabelFarbig, row++, 1, 1, 2);

    grid->addWidget(Caption(g, tr("Edgecolor")), row++, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    ButtonRandSchwarz = new QToolButton(g);
    ButtonRandSchwarz->setText(tr("Dark"));
    ButtonRandSchwarz->setIcon(EdgeSwatch(false));
    SetHint(ButtonRandSchwarz, tr("sets all the edge pixels on the darkest color for straight edge"));
    ButtonRandWeiss = new QToolButton(g);
    ButtonRandWeiss->setText(tr("Bright"));
    ButtonRandWeiss->setIcon(EdgeSwatch(true));
    QFont bold = ButtonRandWeiss->font();
    bold.setBold(true);
    ButtonRandWeiss->setFont(bold);
    SetHint(ButtonRandWeiss, tr("sets all edge pixels to the brightest color for straight edge"));
    // Both edge buttons show text beside the icon, start disabled and sit in one row followed by a
    // stretch.
    for (QToolButton* b : {ButtonRandSchwarz, ButtonRandWeiss}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    // The edge button group is parented to the window. Its Clicked signal carries the pressed
    // button and is connected to ButtonRandSchwarzClick in ConnectHandlers.
    EdgeButtons = new TSpeedButtonGroup(this);
    EdgeButtons->AddButton(ButtonRandSchwarz);
    EdgeButtons->AddButton(ButtonRandWeiss);
    buttons->addStretch(1);
    grid->addLayout(buttons, row++, 0, 1, 3);
    // The empty row after the last one takes the spare height, keeping the rows packed at the top.
    // Column 1, the values, takes the spare width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return GroupBox2DBild;
}

QWidget* TFormHaupt::BuildAreaGroup()
{
    GroupBox2 = new QGroupBox(tr("3D Area"), Panel1);
    auto* grid = new QGridLayout(GroupBox2);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(4);
    QWidget* g = GroupBox2;
    int row = 0;

    grid->addWidget(Caption(g, tr("Brightness to Z")), row, 0);
    auto* darkButtons = new QHBoxLayout;
    darkButtons->setSpacing(2);
    SpeedButtonSchwarzDick = new QToolButton(g);
    SpeedButtonSchwarzDick->setIcon(BrightnessToZGlyph(true));
    SetHint(SpeedButtonSchwarzDick, tr("Dark pixels shown greater Z values than bright pixels"));
    SpeedButtonSchwarzDuenn = new QToolButton(g);
    SpeedButtonSchwarzDuenn->setIcon(BrightnessToZGlyph(false));
    SetHint(SpeedButtonSchwarzDuenn, tr("Dark pixels resulting smaller Z values than bright pixels"));
    // This group is held only through its parent, the window. The dark-high button starts down,
    // which is the state ReadFromForm reports as SchwarzDick.
    auto* darkGroup = new TSpeedButtonGroup(this);
    for (QToolButton* b : {SpeedButtonSchwarzDick, SpeedButtonSchwarzDuenn}) {
        b->setIconSize(QSize(24, 18));
        darkGroup->AddButton(b);
        darkButtons->addWidget(b);
    }
    darkGroup->SetDown(SpeedButtonSchwarzDick, true);
    darkButtons->addStretch(1);
    grid->addLayout(darkButtons, row++, 1, 1, 2);

    CheckBoxTransparent = CheckBox(g, tr("Ignore white pixel"), false, tr("white pixels generate no 3D face"));
    grid->addWidget(CheckBoxTransparent, row++, 0, 1, 2, Qt::AlignLeft);
    CheckBoxWuerfel = CheckBox(g, tr("Cube"), true, tr("also created an enclosing cube"));
    grid->addWidget(CheckBoxWuerfel, row++, 0, 1, 2, Qt::AlignLeft);
    CheckBoxErhaben = CheckBox(g, tr("Embossed"), false, tr("Creates the faces recessed or embossed in the cube"));
    grid->addWidget(CheckBoxErhaben, row++, 0, 1, 2, Qt::AlignLeft);

    const QString decimalHint = tr("Digits in the IGES file, and places in STL");
    grid->addWidget(Caption(g, tr("Decimal"), decimalHint), row, 0);
    SpinEditNachkommastellen = new QSpinBox(g);
    // The range from kStellenMin to kStellenMax is set before the start value 4, so only the final
    // range can clamp it.
    SpinEditNachkommastellen->setRange(kStellenMin, kStellenMax);
    SpinEditNachkommastellen->setValue(4);
    SpinEditNachkommastellen->setFixedSize(44, 21);
    SetHint(SpinEditNachkommastellen, decimalHint);
    grid->addWidget(SpinEditNachkommastellen, row++, 1, 1, 2, Qt::AlignLeft);

    CheckBoxOptimieren = CheckBox(g, tr("Optimisation"), false,
                                  tr("is only useful when the same color space as time-consuming"));
    grid->addWidget(CheckBoxOptimieren, row++, 0, 1, 2, Qt::AlignLeft);

    grid->addWidget(Caption(g, tr("Squares (unopt.)")), row, 0);
    LabelFlaechen = ValueLabel(g, tr("Number of 3D rectangles, twice as many triangles in STL; "
                                     "optimization does not take into account"));
    grid->addWidget(LabelFlaechen, row++, 1);

    // The lambda captures grid, g and row by reference, so each call fills one row and advances
    // the shared row counter. The created value and unit labels are written back into the window's
    // members through the pointer-to-pointer arguments.
    auto figureRow = [&](const QString& caption, const QString& hint, const QString& unit,
                         const QString& unitHint, QLabel** value, QLabel** unitLabel) {
        grid->addWidget(Caption(g, caption, hint), row, 0);
        *value = ValueLabel(g, hint);
        grid->addWidget(*value, row, 1);
        *unitLabel = Caption(g, unit, unitHint);
        grid->addWidget(*unitLabel, row++, 2);
    };
    figureRow(tr("Resolution XY"), tr("smallest X and Y dimensions of a single 3D surface"),
              QStringLiteral("mm"), QString(), &LabelAufloesung, &LabelUnitResXY);
    figureRow(tr("Resolution Z"), tr("smallest Z dimension of a single 3D surface"),
              QStringLiteral("mm"), QString(), &LabelAufloesungZ, &LabelUnitResZ);
    figureRow(tr("IGES about"), tr("estimated size of the IGES file to be stored"),
              QStringLiteral("MB"), tr("MegaByte"), &LabelIGESDateigroesse, &LabelIGESSizeUnit);
    figureRow(tr("STL ASCII about"), tr("estimated size of the STL ASCII file to be stored"),
              QStringLiteral("MB"), tr("MegaByte"), &LabelSTLDateigroesse, &LabelSTLSizeUnit);
    figureRow(tr("STL Binary about"), tr("estimated size of the STL Binary file to be stored"),
              QStringLiteral("MB"), tr("MegaByte"), &LabelSTLBinaryDateigroesse,
              &LabelSTLBinarySizeUnit);
    // Spare height goes to the row after the last figure, and spare width goes to the value
    // column.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return GroupBox2;
}

QWidget* TFormHaupt::BuildDimensionsGroup()
{
    GroupBox3 = new QGroupBox(tr("3D Dimensions"), Panel1);
    // The width is fixed because the client area's children sit at absolute coordinates reaching
    // to x 308, and no layout would resize them.
    GroupBox3->setFixedWidth(330);
    QWidget* c = ClientArea(GroupBox3);

    // Only Image1 and Image2 start visible; UpdateDimensionPictures sets the real combination on
    // first show.
    Image1 = Drawing(c, TDimensionDrawing::Box, true);
    Image2 = Drawing(c, TDimensionDrawing::ReliefDarkHigh, true);
    Image2a = Drawing(c, TDimensionDrawing::ReliefDarkLow, false);
    Image3 = Drawing(c, TDimensionDrawing::EmbossedDarkHigh, false);
    Image3a = Drawing(c, TDimensionDrawing::EmbossedDarkLow, false);

    // The ranges come from kTiefeRange, kRandRange, kGesamttiefeRange and kBreiteRange. The start
    // values are 3 for depth, 3 for border, 5 for total depth and 50 for width.
    SpinEditTiefe3D = FloatSpin(c, 3, kTiefeRange.Min, kTiefeRange.Max,
                                tr("Maximum depth in Z direction of the 3D surfaces"));
    SpinEditTiefe3D->move(246, 46);
    SpinEditRandBreite = FloatSpin(c, 3, kRandRange.Min, kRandRange.Max, tr("Border width (all sides)"));
    SpinEditRandBreite->move(62, 29);
    // Border width and total depth start hidden although Cube starts checked.
    // UpdateDimensionPictures on first show makes them visible whenever Cube is checked.
    SpinEditRandBreite->setVisible(false);
    SpinEditGesamtTiefe3D = FloatSpin(c, 5, kGesamttiefeRange.Min, kGesamttiefeRange.Max,
                                      tr("Total depth|must be larger than the depth of the structure"));
    SpinEditGesamtTiefe3D->move(6, 93);
    SpinEditGesamtTiefe3D->setVisible(false);
    SpinEditBreite3D = FloatSpin(c, 50, kBreiteRange.Min, kBreiteRange.Max, tr("Default width of the total area"));
    SpinEditBreite3D->move(123, 111);

    // Opaque, so the width line under them does not run through the text.
    Labelx = ValueLabel(c, QString());
    Labelx->setText(QStringLiteral("x"));
    Labelx->setGeometry(188, 111, 10, 21);
    LabelHoehe3D = ValueLabel(c, QString());
    // Shows 50, the height for the starting width of 50 at the starting aspect ratio of 1.
    LabelHoehe3D->setText(QStringLiteral("50"));
    LabelHoehe3D->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelHoehe3D->setGeometry(201, 111, 14, 21);
    for (QLabel* l : {Labelx, LabelHoehe3D}) {
        l->setAutoFillBackground(true);
        SetHint(l, tr("calculated height from width with aspect ratio"));
    }

    auto* label9 = Caption(c, tr("All data in"));
    label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label9->setGeometry(60, 152, 170, 21);
    // Index 0 is mm and index 1 is inch; ReadFromForm stores this index as UnitIndex.
    ComboBoxUnit = new QComboBox(c);
    ComboBoxUnit->addItem(QStringLiteral("mm"));
    ComboBoxUnit->addItem(tr("inch"));
    ComboBoxUnit->setCurrentIndex(0);
    ComboBoxUnit->setGeometry(236, 152, 72, 22);
    SetHint(ComboBoxUnit, tr("Only important for IGES; STL don't use units"));

    // The edge colour hint is red, bold and 14 px, centred across the whole 326-pixel width, and
    // it starts hidden.
    LabelHinweisRandFarbe = new QLabel(tr("Set edgecolor!"), c);
    QFont bold = LabelHinweisRandFarbe->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    LabelHinweisRandFarbe->setFont(bold);
    QPalette pal = LabelHinweisRandFarbe->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    LabelHinweisRandFarbe->setPalette(pal);
    LabelHinweisRandFarbe->setAlignment(Qt::AlignCenter);
    LabelHinweisRandFarbe->setGeometry(0, 190, 326, 24);
    SetHint(LabelHinweisRandFarbe, tr("If necessary, set a one pixel wide edge in the image to get even edge"));
    LabelHinweisRandFarbe->setVisible(false);
    return GroupBox3;
}

}  // namespace korvante
