/*
 * Builds a resizable, read-only page of usage notes. The constructor lays out a text view that
 * takes all spare height above a fixed sunken panel holding an OK button. fillText then joins the
 * numbered strings from tip() into one text. The OK button is placed by hand inside the panel
 * rather than by a layout, so resizeEvent re-centres it on each resize. The strings go through
 * tr(), so the page shows the language installed when fillText runs.
 */
#include "dialogs/tips_window.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextCursor>
#include <QVBoxLayout>

namespace korvante {

TipsWindow::TipsWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Tips"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tipsText = new QPlainTextEdit(this);
    tipsText->setReadOnly(true);
    tipsText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    tipsText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Stretch factor 1 gives the text view all the height that the fixed 41-pixel panel below it
    // does not take.
    layout->addWidget(tipsText, 1);

    bottomPanel = new QFrame(this);
    bottomPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bottomPanel->setFixedHeight(41);
    layout->addWidget(bottomPanel);
    // The button is a child of the panel but not of the layout, so its position is set by hand: y
    // 6 with a 25-pixel button leaves 10 pixels of panel below it, and x is set in resizeEvent.
    okButton = new QPushButton(tr("OK"), bottomPanel);
    okButton->setGeometry(0, 6, 75, 25);
    // As the default button, OK accepts the dialog on Enter.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    resize(578, 470);
    fillText();
}

// Each number maps to one translated string, with headings and their texts following each other by
// number; any number outside 1..18 gives an empty string.
QString TipsWindow::tip(int number)
{
    switch (number) {
    case 1: return tr("Function:");
    case 2: return tr("KORVANTE turns the brightness of every pixel of a picture into a height and writes "
                      "the resulting relief surface as a file: IGES for import into CAD systems, STL "
                      "(ASCII or binary) for stereolithography and 3D printing.");
    case 3: return tr("Usage:");
    case 4: return tr("Engravings, stamps and reliefs made from documents, logos, drawings or photos; "
                      "lithophanes, pictures that appear when light shines through a thin plate of "
                      "translucent material.");
    case 5: return tr("2D image:");
    case 6: return tr("Windows bitmaps (*.bmp), JPEG pictures (*.jpg, *.jpeg), PNG and TIFF pictures (*.png, "
                      "*.tif, *.tiff) and elevation grids (GeoTIFF, ESRI ASCII *.asc) are accepted. A colour picture "
                      "is turned into gray; a black and white picture gives just two levels, a flat "
                      "bottom and a flat top.");
    case 7: return tr("Border color:");
    case 8: return tr("With \"Cube\" the relief only meets the box walls with a straight edge when all "
                      "outermost pixels of the picture have one colour, the darkest or the brightest. "
                      "While they do not, \"Set edgecolor!\" blinks; the edge colour buttons paint a "
                      "one-pixel frame in the darkest or the brightest gray.");
    case 9: return tr("Reduction of area number:");
    case 10: return tr("Every group of four neighbouring pixels gives one surface: one IGES surface or two "
                       "STL triangles. \"Optimisation\" merges flat neighbours of a row into one surface. "
                       "The darkest gray of the picture sets the lowest level, the brightest the highest "
                       "(or the reverse), whatever the gray values are. To get fewer surfaces:");
    case 11: return tr("1. Remove details that are not needed from the picture.");
    case 12: return tr("2. Reduce the resolution: fewer pixels give fewer surfaces.");
    case 13: return tr("3. Reduce the number of gray levels, so that more neighbours are equal and can be "
                       "merged.");
    case 14: return tr("3D preview:");
    case 15: return tr("The preview needs an OpenGL driver or a graphics card that supports OpenGL.");
    case 16: return tr("3D output:");
    case 17: return tr("The relief is calculated when it is saved; the save dialog chooses the file type, "
                       "IGES, STL, 3MF or OBJ.");
    case 18: return tr("More information: ") + QStringLiteral("www.amektobrin.example");
    default: return {};
    }
}

void TipsWindow::fillText()
{
    // One break between a heading and its text, two between sections.
    static const int kBreaksAfter[] = {0, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 2, 1, 2, 1, 2};
    QString body;
    // Tip 1 is appended on its own and tips 2..18 as one block; appendPlainText starts a new
    // paragraph, which makes the single break after the first heading. After tip n the loop adds
    // kBreaksAfter[n - 1] newlines, so after tip 2 it adds two, leaving a blank line before
    // heading 3; nothing follows tip 18.
    for (int n = 2; n <= 18; ++n) {
        body += tip(n);
        if (n < 18)
            body += QString(kBreaksAfter[n - 1], QLatin1Char('\n'));
    }
    // Clearing first keeps a repeated call from appending a second copy of the text.
    tipsText->clear();
    tipsText->appendPlainText(tip(1));
    tipsText->appendPlainText(body);
    // Appending leaves the view at the end; the reader starts at the top.
    tipsText->moveCursor(QTextCursor::Start);
}

void TipsWindow::resizeEvent(QResizeEvent* event)
{
    // Once the base class has resized the children the panel has its new width, which equals the
    // dialog's, since the margins are 0.
    QDialog::resizeEvent(event);
    // Asks for a repaint of the text area so that its contents are drawn for the new size.
    tipsText->viewport()->update();
    // Centres the button in the panel and keeps its y: a 578-wide panel with a 75-wide button
    // gives x = (578 - 75) / 2 = 251.
    okButton->move((bottomPanel->width() - okButton->width()) / 2, okButton->y());
}

}  // namespace korvante
