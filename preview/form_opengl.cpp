/*
 * Builds the preview window around a TPreviewView that draws scene_, with three check boxes laid
 * over the view. Each toggle reads all three boxes into a TDisplayModes, passes it to the view and
 * redraws. Closing enables the main window again, frees the view's GL resources and empties the
 * scene before the window goes.
 */
#include "preview/form_opengl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace korvante {

// mainWindow_ is a QPointer, so a main window that is already destroyed is skipped at close.
TFormOpenGL::TFormOpenGL(QWidget* mainWindow) : QWidget(nullptr), mainWindow_(mainWindow)
{
    // Before anything else, so a machine without OpenGL gets the message and
    // no half-built window.
    RequireOpenGL();

    // Not a child of the main window: a disabled main window would disable
    // its children, this one included.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormOpenGL"));
    setWindowTitle(tr("3D Preview - Mousebutton left: rotate; right: pan; middle: zoom"));
    setToolTip(tr("Mousebutton drag: left: rotate; right: pan;middle: zoom;doubleclick: defaultview"));

    // scene_ is a member, so it exists before the view that reads it.
    view_ = new TPreviewView(scene_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    // Tops of 8, 32 and 56 stack the boxes 24 pixels apart down the left edge.
    CheckBoxSolid = AddCheckBox(tr("Solid"), 8, false,
                                tr("change between wire mesh and shaded solid "));
    CheckBoxTransparenz = AddCheckBox(tr("Simulate transparency"), 32, false,
                                      tr("Change brigthness for depth simulation"));
    CheckBoxPerspektive =
        AddCheckBox(tr("Perspective"), 56, true,
                    tr("Change between orthogonal and perspective represantation"));
    CheckBoxSolid->setObjectName(QStringLiteral("CheckBoxSolid"));
    CheckBoxTransparenz->setObjectName(QStringLiteral("CheckBoxTransparenz"));
    CheckBoxPerspektive->setObjectName(QStringLiteral("CheckBoxPerspektive"));
    connect(CheckBoxSolid, &QCheckBox::toggled, this, &TFormOpenGL::CheckBoxSolidClick);
    // Transparency shares the handler, since both only apply the modes again and redraw.
    connect(CheckBoxTransparenz, &QCheckBox::toggled, this, &TFormOpenGL::CheckBoxSolidClick);
    connect(CheckBoxPerspektive, &QCheckBox::toggled, this, &TFormOpenGL::CheckBoxPerspektiveClick);
    // Gives the view the modes of the boxes' starting states before its first frame.
    ApplyModes();

    resize(630, 645);
    // Centred on the primary screen; with no screen the window keeps its place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    if (mainWindow)
        connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });
}

TFormOpenGL::~TFormOpenGL()
{
    // The view reads the scene; it goes first.
    delete view_;
}

QCheckBox* TFormOpenGL::AddCheckBox(const QString& caption, int top, bool checked,
                                    const QString& hint)
{
    // A child of the view, so the box is drawn over the picture.
    auto* box = new QCheckBox(caption, view_);
    box->setStyleSheet(QStringLiteral("QCheckBox { background-color: black; color: silver; }"));
    box->setToolTip(hint);
    box->setChecked(checked);
    box->adjustSize();
    box->move(8, top);
    return box;
}

void TFormOpenGL::ApplyModes()
{
    TDisplayModes m;
    m.Solid = CheckBoxSolid->isChecked();
    m.Transparency = CheckBoxTransparenz->isChecked();
    m.Perspective = CheckBoxPerspektive->isChecked();
    view_->SetModes(m);
}

void TFormOpenGL::CheckBoxSolidClick()
{
    ApplyModes();
    view_->Redraw();
}

void TFormOpenGL::CheckBoxPerspektiveClick()
{
    // The projection is set again for every frame, so a redraw is enough.
    ApplyModes();
    view_->Redraw();
}

void TFormOpenGL::closeEvent(QCloseEvent* e)
{
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    // GL resources go before the scene is cleared.
    view_->ReleaseGL();
    scene_.Clear();
    // Accepting lets the close go on, and WA_DeleteOnClose then deletes the window.
    e->accept();
    emit Closed();
}

}  // namespace korvante
