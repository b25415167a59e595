#pragma once
// The preview window: the OpenGL picture with three check boxes over its
// top-left corner. It owns its scene and its GL resources and gives both up
// when it closes.
#include <QPointer>
#include <QWidget>

#include "preview/preview_view.h"
#include "preview/scene.h"

class QCheckBox;

namespace korvante {

class TFormOpenGL : public QWidget {
    Q_OBJECT
public:
    // mainWindow is enabled again when this window closes, and destroys it
    // when it goes first. Throws KorvanteError "Error initialising OpenGL"
    // when no OpenGL context can be had.
    explicit TFormOpenGL(QWidget* mainWindow = nullptr);
    ~TFormOpenGL() override;

    // Where a pass puts its pieces; fill it before the window is shown.
    TPreviewScene& Scene() { return scene_; }
    TPreviewView* View() const { return view_; }

    QCheckBox* CheckBoxSolid = nullptr;
    QCheckBox* CheckBoxTransparenz = nullptr;
    QCheckBox* CheckBoxPerspektive = nullptr;

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QCheckBox* AddCheckBox(const QString& caption, int top, bool checked, const QString& hint);
    void ApplyModes();
    void CheckBoxSolidClick();
    void CheckBoxPerspektiveClick();

    TPreviewScene scene_;
    TPreviewView* view_ = nullptr;
    QPointer<QWidget> mainWindow_;
};

}  // namespace korvante
