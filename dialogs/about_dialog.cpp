/*
 * Builds the Info dialog with layouts instead of fixed positions, so its size follows its
 * contents. A raised panel puts a picture cell and a text column side by side, with the OK button
 * centred below. Both clickable pictures share one grid cell, and their signals go to slots that
 * show one and hide the other. The version line is filled in from kVersion. The outer layout's
 * fixed-size constraint makes the window exactly as large as its contents need, so it cannot be
 * resized.
 */
#include "dialogs/about_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "dialogs/about_pictures.h"
#include "korvante/version.h"

namespace korvante {

// The base handler runs first; then clicked is emitted on every press, whatever the button.
void ClickablePicture::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit clicked();
}

namespace {

// The text column keeps one width; each text takes the height it needs
// there, so a longer translation makes the box taller, never cut off.
constexpr int kTextWidth = 172;

// Only wrapped labels get the fixed column width, so they grow in height; single-line labels keep
// their natural width.
QLabel* textLabel(QWidget* parent, const QString& text, bool wrap = false)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (wrap)
        label->setFixedWidth(kTextWidth);
    return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Info"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    bottomPanel = new QFrame(this);
    bottomPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bottomPanel->setLineWidth(2);

    // Fixed sizes keep each pixmap at the size it was drawn for; with scaled contents the layout
    // could otherwise stretch it.
    programIcon = new ClickablePicture(bottomPanel);
    programIcon->setFixedSize(141, 191);
    programIcon->setScaledContents(true);
    programIcon->setPixmap(aboutReliefPicture(141, 191));
    secondPicture = new ClickablePicture(bottomPanel);
    secondPicture->setFixedSize(140, 177);
    secondPicture->setScaledContents(true);
    secondPicture->setPixmap(aboutGridPicture(140, 177));
    secondPicture->setVisible(false);
    connect(programIcon, &ClickablePicture::clicked, this, &AboutDialog::programIconClick);
    connect(secondPicture, &ClickablePicture::clicked, this, &AboutDialog::secondPictureClick);

    productName = textLabel(bottomPanel, QStringLiteral("KORVANTE"));
    QFont big = productName->font();
    big.setPixelSize(16);
    big.setBold(true);
    productName->setFont(big);
    QPalette navy = productName->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    productName->setPalette(navy);

    version = textLabel(bottomPanel, tr("Version %1").arg(QLatin1String(kVersion)));
    labelBit = textLabel(bottomPanel, QStringLiteral("64bit"));
    Notice = textLabel(bottomPanel, tr("Made by Amek Tobrin. Updates and news: www.amektobrin.example"), true);
    comments = textLabel(bottomPanel,
                         tr("Free to use for private and commercial work, without any warranty. ") +
                             tr("Convert 2D images to 3D surfaces in IGES, STL, 3MF or OBJ format "
                                "based on brightness information."),
                         true);

    // The two pictures take turns in one place.
    auto* pictures = new QGridLayout;
    // Both pictures sit in cell (0, 0) with top alignment, so the hidden one takes no extra room
    // and the visible one stays in the same place.
    pictures->addWidget(programIcon, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    pictures->addWidget(secondPicture, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    // The empty row below takes any extra height, so the pictures stay at the top when the text
    // column is taller.
    pictures->setRowStretch(1, 1);

    auto* versionRow = new QHBoxLayout;
    versionRow->setSpacing(4);
    versionRow->addWidget(version);
    versionRow->addWidget(labelBit);
    // The stretch keeps the version and "64bit" together at the left instead of spreading them
    // across the row.
    versionRow->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(productName);
    texts->addLayout(versionRow);
    texts->addWidget(Notice);
    texts->addWidget(comments);
    // Extra height collects below the texts, keeping them packed at the top next to the pictures.
    texts->addStretch(1);

    auto* panel = new QHBoxLayout(bottomPanel);
    panel->setContentsMargins(7, 5, 7, 7);
    panel->setSpacing(8);
    panel->addLayout(pictures);
    panel->addLayout(texts);

    okButton = new QPushButton(tr("OK"), this);
    okButton->setMinimumSize(75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(8);
    outer->addWidget(bottomPanel);
    outer->addWidget(okButton, 0, Qt::AlignHCenter);
    // The window size becomes the layout's size hint and is kept there, so a longer translation
    // makes the box bigger rather than cutting text off.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The size comes from the layouts and is known only after adjustSize; without it, rect()
        // would still hold the default size and the centring would be off.
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

// Clicking the visible relief swaps in the grid picture.
void AboutDialog::programIconClick()
{
    programIcon->setVisible(false);
    secondPicture->setVisible(true);
}

// Clicking the grid picture swaps the relief back.
void AboutDialog::secondPictureClick()
{
    programIcon->setVisible(true);
    secondPicture->setVisible(false);
}

}  // namespace korvante
