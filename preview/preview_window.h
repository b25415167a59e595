#pragma once
// The preview window: the openGL picture with three check boxes over its
// top-left corner. It owns its scene and its GL resources and gives both up
// when it closes.
#include <QPointer>
#include <QWidget>

#include "preview/preview_view.h"
#include "preview/scene.h"

class QCheckBox;

namespace korvante {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // mainWindow is enabled again when this window closes, and destroys it
    // when it goes first. Throws Error "error initialising openGL"
    // when no openGL context can be had.
    explicit PreviewWindow(QWidget* mainWindow = nullptr);
    // The same, showing a scene a pass has filled.
    explicit PreviewWindow(PreviewScene&& scene, QWidget* mainWindow = nullptr);
    ~PreviewWindow() override;

    // A new window over scene, shown without modality while mainWindow is
    // disabled. Throws as the constructor does; mainWindow is then left
    // enabled and no window remains.
    static QPointer<PreviewWindow> open(PreviewScene&& scene, QWidget* mainWindow,
                                        const DisplayModes& modes = {});

    // What the three check boxes show.
    DisplayModes modes() const;
    void setModes(const DisplayModes& modes);

    // Where a pass puts its pieces; fill it before the window is shown.
    PreviewScene& scene() { return scene_; }
    PreviewView* view() const { return view_; }

    QCheckBox* solidCheck = nullptr;
    QCheckBox* transparencyCheck = nullptr;
    QCheckBox* perspectiveCheck = nullptr;

signals:
    void closed();
    // The user ticked or cleared one of the check boxes.
    void modesChanged(const DisplayModes& modes);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QCheckBox* addCheckBox(const QString& caption, int top, bool checked, const QString& hint);
    void applyModes();
    void solidToggled();
    void perspectiveToggled();

    PreviewScene scene_;
    PreviewView* view_ = nullptr;
    QPointer<QWidget> mainWindow_;
};

}  // namespace korvante
