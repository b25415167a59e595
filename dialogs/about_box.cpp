/*
 * Builds the Info dialog with fixed pixel positions throughout. A raised panel holds two clickable
 * pictures that overlap in one spot, with only one visible at a time, beside text labels; the OK
 * button below accepts the dialog. Each picture's Clicked signal goes to a slot that hides it and
 * shows the other, so clicks make them take turns.
 */
#include "dialogs/about_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "dialogs/about_pictures.h"

namespace korvante {

// The base handler runs first, keeping QLabel's own press handling; then Clicked is emitted on
// every press, whatever the button.
void TClickablePicture::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit Clicked();
}

namespace {

// Places a top-left aligned label in a fixed rectangle; the long texts are wrapped and must fit
// the rectangle's height, since nothing grows it.
QLabel* TextLabel(QWidget* parent, const QString& text, const QRect& place, bool wrap = false)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Info"));
    // 356 x 261 holds the panel (8 + 209 = 217 down) and the OK button (225 + 25 = 250) with a
    // margin below.
    setFixedSize(356, 261);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(8, 8, 337, 209);

    ProgramIcon = new TClickablePicture(Panel1);
    ProgramIcon->setGeometry(7, 5, 141, 191);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(AboutReliefPicture(141, 191));
    // Slightly smaller and 7 px lower than the icon, so it lies over the same spot; it starts
    // hidden so the relief shows first.
    SecondPicture = new TClickablePicture(Panel1);
    SecondPicture->setGeometry(7, 12, 140, 177);
    SecondPicture->setScaledContents(true);
    SecondPicture->setPixmap(AboutGridPicture(140, 177));
    SecondPicture->setVisible(false);
    connect(ProgramIcon, &TClickablePicture::Clicked, this, &TAboutBox::ProgramIconClick);
    connect(SecondPicture, &TClickablePicture::Clicked, this, &TAboutBox::SecondPictureClick);

    ProductName = TextLabel(Panel1, QStringLiteral("KORVANTE"), QRect(156, 8, 170, 22));
    QFont big = ProductName->font();
    big.setPixelSize(16);
    big.setBold(true);
    ProductName->setFont(big);
    QPalette navy = ProductName->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    ProductName->setPalette(navy);

    Version = TextLabel(Panel1, tr("Version 1.4c"), QRect(156, 34, 90, 16));
    LabelBit = TextLabel(Panel1, QStringLiteral("64bit"), QRect(250, 34, 60, 16));
    Notice = TextLabel(Panel1, tr("Made by Amek Tobrin. Updates and news: www.amektobrin.example"),
                       QRect(156, 56, 172, 44), true);
    Comments = TextLabel(Panel1,
                         tr("Free to use for private and commercial work, without any warranty. ") +
                             tr("Convert 2D images to 3D surfaces in IGES or STL format based on "
                                "brigthness informations."),
                         QRect(156, 104, 172, 96), true);

    OKButton = new QPushButton(tr("OK"), this);
    // (356 - 75) / 2 = 140 centres the 75 px button across the dialog.
    OKButton->setGeometry((356 - 75) / 2, 225, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // With no primary screen the dialog keeps the position the window system gives it; the size is
    // already fixed, so rect() is final here.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Clicking the visible relief swaps in the grid picture.
void TAboutBox::ProgramIconClick()
{
    ProgramIcon->setVisible(false);
    SecondPicture->setVisible(true);
}

// Clicking the grid picture swaps the relief back.
void TAboutBox::SecondPictureClick()
{
    ProgramIcon->setVisible(true);
    SecondPicture->setVisible(false);
}

}  // namespace korvante
