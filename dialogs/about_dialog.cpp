#include "dialogs/about_dialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "dialogs/about_pictures.h"
#include "korvante/version.h"

namespace korvante {

void ClickablePicture::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit clicked();
}

namespace {

QLabel* textLabel(QWidget* parent, const QString& text, const QRect& place, bool wrap = false)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Info"));
    setFixedSize(356, 261);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    bottomPanel = new QFrame(this);
    bottomPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bottomPanel->setLineWidth(2);
    bottomPanel->setGeometry(8, 8, 337, 209);

    programIcon = new ClickablePicture(bottomPanel);
    programIcon->setGeometry(7, 5, 141, 191);
    programIcon->setScaledContents(true);
    programIcon->setPixmap(aboutReliefPicture(141, 191));
    secondPicture = new ClickablePicture(bottomPanel);
    secondPicture->setGeometry(7, 12, 140, 177);
    secondPicture->setScaledContents(true);
    secondPicture->setPixmap(aboutGridPicture(140, 177));
    secondPicture->setVisible(false);
    connect(programIcon, &ClickablePicture::clicked, this, &AboutDialog::programIconClick);
    connect(secondPicture, &ClickablePicture::clicked, this, &AboutDialog::secondPictureClick);

    productName = textLabel(bottomPanel, QStringLiteral("KORVANTE"), QRect(156, 8, 170, 22));
    QFont big = productName->font();
    big.setPixelSize(16);
    big.setBold(true);
    productName->setFont(big);
    QPalette navy = productName->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    productName->setPalette(navy);

    version = textLabel(bottomPanel, tr("Version %1").arg(QLatin1String(kVersion)), QRect(156, 34, 90, 16));
    labelBit = textLabel(bottomPanel, QStringLiteral("64bit"), QRect(250, 34, 60, 16));
    Notice = textLabel(bottomPanel, tr("Made by Amek Tobrin. Updates and news: www.amektobrin.example"),
                       QRect(156, 56, 172, 44), true);
    comments = textLabel(bottomPanel,
                         tr("Free to use for private and commercial work, without any warranty. ") +
                             tr("Convert 2D images to 3D surfaces in IGES or STL format based on "
                                "brightness information."),
                         QRect(156, 104, 172, 96), true);

    okButton = new QPushButton(tr("OK"), this);
    okButton->setGeometry((356 - 75) / 2, 225, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void AboutDialog::programIconClick()
{
    programIcon->setVisible(false);
    secondPicture->setVisible(true);
}

void AboutDialog::secondPictureClick()
{
    programIcon->setVisible(true);
    secondPicture->setVisible(false);
}

}  // namespace korvante
