#include "preview/preview_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace korvante {

PreviewWindow::PreviewWindow(QWidget* mainWindow) : PreviewWindow(PreviewScene(), mainWindow) {}

PreviewWindow::PreviewWindow(PreviewScene&& scene, QWidget* mainWindow)
    : QWidget(nullptr), scene_(std::move(scene)), mainWindow_(mainWindow)
{
    // Before anything else, so a machine without openGL gets the message and
    // no half-built window.
    requireOpenGL();

    // Not a child of the main window: a disabled main window would disable
    // its children, this one included.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormOpenGL"));
    setWindowTitle(tr("3D Preview - Mousebutton left: rotate; right: pan; middle: zoom"));
    setToolTip(tr("Mousebutton drag: left: rotate; right: pan;middle: zoom;doubleclick: defaultview"));

    view_ = new PreviewView(scene_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    solidCheck = addCheckBox(tr("Solid"), 8, false,
                                tr("change between wire mesh and shaded solid "));
    transparencyCheck = addCheckBox(tr("Simulate transparency"), 32, false,
                                      tr("Change brightness for depth simulation"));
    perspectiveCheck =
        addCheckBox(tr("Perspective"), 56, true,
                    tr("Change between orthogonal and perspective representation"));
    solidCheck->setObjectName(QStringLiteral("CheckBoxSolid"));
    transparencyCheck->setObjectName(QStringLiteral("CheckBoxTransparenz"));
    perspectiveCheck->setObjectName(QStringLiteral("CheckBoxPerspektive"));
    connect(solidCheck, &QCheckBox::toggled, this, &PreviewWindow::solidToggled);
    connect(transparencyCheck, &QCheckBox::toggled, this, &PreviewWindow::solidToggled);
    connect(perspectiveCheck, &QCheckBox::toggled, this, &PreviewWindow::perspectiveToggled);
    applyModes();

    resize(630, 645);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    if (mainWindow)
        connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });
}

// Escape closes the preview as it closes a dialog; the view passes on the
// keys it does not use.
void PreviewWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

QPointer<PreviewWindow> PreviewWindow::open(PreviewScene&& scene, QWidget* mainWindow,
                                           const DisplayModes& modes)
{
    auto window = std::make_unique<PreviewWindow>(std::move(scene), mainWindow);
    window->setModes(modes);
    if (mainWindow)
        mainWindow->setEnabled(false);
    try {
        window->show();
    } catch (...) {
        if (mainWindow)
            mainWindow->setEnabled(true);
        throw;
    }
    return window.release();
}

PreviewWindow::~PreviewWindow()
{
    // The view reads the scene; it goes first.
    delete view_;
}

QCheckBox* PreviewWindow::addCheckBox(const QString& caption, int top, bool checked,
                                    const QString& hint)
{
    auto* box = new QCheckBox(caption, view_);
    // Silver text on the black of the view, and the box itself light, so
    // that a cleared box is as plain to see as a ticked one.
    QPalette pal = box->palette();
    // A button fills its background in the Button role, the box in Base.
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::Button, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(192, 192, 192));
    pal.setColor(QPalette::ButtonText, QColor(192, 192, 192));
    pal.setColor(QPalette::Base, QColor(230, 230, 230));
    pal.setColor(QPalette::Text, Qt::black);
    box->setPalette(pal);
    box->setAutoFillBackground(true);
    box->setToolTip(hint);
    box->setChecked(checked);
    box->adjustSize();
    box->move(8, top);
    return box;
}

DisplayModes PreviewWindow::modes() const
{
    DisplayModes m;
    m.solid = solidCheck->isChecked();
    m.transparency = transparencyCheck->isChecked();
    m.perspective = perspectiveCheck->isChecked();
    return m;
}

void PreviewWindow::setModes(const DisplayModes& modes)
{
    const QSignalBlocker solid(solidCheck);
    const QSignalBlocker transparency(transparencyCheck);
    const QSignalBlocker perspective(perspectiveCheck);
    solidCheck->setChecked(modes.solid);
    transparencyCheck->setChecked(modes.transparency);
    perspectiveCheck->setChecked(modes.perspective);
    applyModes();
    view_->redraw();
}

void PreviewWindow::applyModes()
{
    view_->setModes(modes());
}

void PreviewWindow::solidToggled()
{
    applyModes();
    view_->redraw();
    emit modesChanged(modes());
}

void PreviewWindow::perspectiveToggled()
{
    // The projection is set again for every frame, so a redraw is enough.
    applyModes();
    view_->redraw();
    emit modesChanged(modes());
}

void PreviewWindow::closeEvent(QCloseEvent* e)
{
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    view_->releaseGL();
    scene_.clear();
    e->accept();
    emit closed();
}

}  // namespace korvante
