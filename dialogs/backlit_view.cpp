/*
 * Shows a picture and its backlit version side by side under captions, with a wrapped note below
 * and a Close button. setImages keeps the full-size images for the getters, while the labels show
 * scaled copies.
 */
#include "dialogs/backlit_view.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace korvante {
namespace {

// Each image fits a square of this side on the screen.
constexpr int kShownSide = 360;

QPixmap shown(const QImage& image)
{
    // A null image gives an empty pixmap, which clears that label.
    if (image.isNull())
        return {};
    // Scaled to fit inside the square with the aspect ratio kept: 720 x 480 becomes 360 x 240.
    return QPixmap::fromImage(image.scaled(kShownSide, kShownSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

BacklitView::BacklitView(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Backlit view"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Picture"), this), 0, 0, Qt::AlignHCenter);
    grid->addWidget(new QLabel(tr("With a light behind the print"), this), 0, 1, Qt::AlignHCenter);
    pictureLabel_ = new QLabel(this);
    backlitLabel_ = new QLabel(this);
    for (QLabel* label : {pictureLabel_, backlitLabel_}) {
        // The minimum size keeps the dialog from shrinking while an image is missing or small.
        label->setMinimumSize(kShownSide, kShownSide);
        label->setAlignment(Qt::AlignCenter);
    }
    grid->addWidget(pictureLabel_, 1, 0);
    grid->addWidget(backlitLabel_, 1, 1);
    outer->addLayout(grid);
    noteLabel_ = new QLabel(this);
    noteLabel_->setWordWrap(true);
    outer->addWidget(noteLabel_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button reports rejected, so closing goes through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
}

void BacklitView::setImages(const QImage& picture, const QImage& backlit, const QString& note)
{
    picture_ = picture;
    backlit_ = backlit;
    pictureLabel_->setPixmap(shown(picture));
    backlitLabel_->setPixmap(shown(backlit));
    noteLabel_->setText(note);
}

// Read back from the label, so it is whatever setImages last set.
QString BacklitView::note() const { return noteLabel_->text(); }

}  // namespace korvante
