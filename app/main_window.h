#pragma once
// The main window: settings of the 3D result, the loaded picture with its
// statistics and derived figures, menus and status line. Its behaviour is
// spread over files with one job each (layout, intake, figures, settings,
// recent files, drawings).
#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "relief/gray_raster.h"
#include "relief/relief_settings.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QMenu;
class QSettings;
class QSpinBox;
class QTimer;
class QToolButton;
class QWidget;

namespace korvante {

class PassRunner;
class ProgressDialog;
class PreviewImage;
class SpeedButtonGroup;
struct Figures;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Windows the help menu shows; owned elsewhere, may stay unset.
    void setHelpWindows(QWidget* aboutBox, QWidget* tipsWindow);

    // The progress dialog every pass shows; one of the window's own is made
    // when none was given.
    void setProgressDialog(ProgressDialog* dialog);
    ProgressDialog& progressDialog();
    // Runs the passes of saving and the preview, one at a time.
    PassRunner& passRunner();

    // While a pass runs the menus and panels are disabled and the window
    // does not close, so nothing can change what the pass reads.
    bool passRunning() const { return passRunning_; }
    void setPassRunning(bool running);

    // The settings a pass takes as its snapshot.
    ReliefSettings settingsFromControls() const;

    // The working picture; empty until the first successful load.
    const Picture& picture() const { return picture_; }
    const QString& pictureFileName() const { return pictureFileName_; }
    double aspectRatio() const { return aspectRatio_; }
    int saveDialogFilterIndex() const { return saveDialogFilterIndex_; }
    void setSaveDialogFilterIndex(int index) { saveDialogFilterIndex_ = index; }
    // The name of the last save chosen in the save dialog; empty before.
    const QString& saveDialogFileName() const { return saveDialogFileName_; }
    QString statusText() const;
    void setStatusText(const QString& text);

    // picture intake. loadPicture keeps the previous picture when the file
    // cannot be read and reports the error; returns whether it loaded.
    bool loadPicture(const QString& fileName);
    void showPictureStatistics();
    void updateEdgeHint();
    bool edgeIsUniform(std::uint8_t v) const;

    // Drawings of "3D Dimensions" and the preview size.
    void updateDimensionPictures();
    void fitPreviewImage();

    // Derived figures.
    void updateSurfaceCount();
    void widthChanged();
    void reliefDepthChanged();
    void unitChanged();
    void refreshAllFigures();

    // settings and recent files.
    void loadSettings();
    void saveSettings();
    void addRecentFile(const QString& path, QMenu* menu);
    QStringList recentFiles() const;  // top (most recent) first

    // Menu, panel and button handlers.
    void openPicture();
    void calculateAndSave();
    void showPreview();
    void updateRecentMenu();
    void showTips();
    void showAbout();
    void openRecentFile(QAction* entry);
    void edgeButtonClicked(QToolButton* sender);
    void blinkEdgeHint();

    // Controls, named as in the form design so handlers and tests read alike.
    QWidget* leftPanel = nullptr;
    QWidget* picturePanel = nullptr;
    QWidget* bottomPanel = nullptr;
    PreviewImage* pictureView = nullptr;
    QLabel* statusLabel = nullptr;

    QMenu* fileMenu = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QMenu* recentMenu = nullptr;
    QAction* noRecentAction = nullptr;
    QAction* exitAction = nullptr;
    QMenu* viewMenu = nullptr;
    QAction* previewAction = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* tipsAction = nullptr;
    QAction* aboutAction = nullptr;

    QGroupBox* pictureGroup = nullptr;
    QLabel* pictureWidthLabel = nullptr;
    QLabel* pictureHeightLabel = nullptr;
    QLabel* pixelCountLabel = nullptr;
    QLabel* minGrayLabel = nullptr;
    QLabel* maxGrayLabel = nullptr;
    QLabel* pictureTypeCaption = nullptr;
    QLabel* grayLevelsLabel = nullptr;
    QLabel* pictureTypeLabel = nullptr;
    QToolButton* darkEdgeButton = nullptr;
    QToolButton* brightEdgeButton = nullptr;
    SpeedButtonGroup* edgeButtons = nullptr;

    QGroupBox* areaGroup = nullptr;
    QToolButton* darkHighButton = nullptr;
    QToolButton* darkLowButton = nullptr;
    QCheckBox* ignoreWhiteCheck = nullptr;
    QCheckBox* closedBoxCheck = nullptr;
    QCheckBox* embossedCheck = nullptr;
    QSpinBox* decimalsSpin = nullptr;
    QCheckBox* mergeFlatRunsCheck = nullptr;
    QLabel* surfaceCountLabel = nullptr;
    QLabel* resolutionXYLabel = nullptr;
    QLabel* resolutionXYUnitLabel = nullptr;
    QLabel* resolutionZLabel = nullptr;
    QLabel* resolutionZUnitLabel = nullptr;
    QLabel* igesSizeLabel = nullptr;
    QLabel* igesSizeUnitLabel = nullptr;
    QLabel* stlAsciiSizeLabel = nullptr;
    QLabel* stlAsciiSizeUnitLabel = nullptr;
    QLabel* stlBinarySizeLabel = nullptr;
    QLabel* stlBinarySizeUnitLabel = nullptr;

    QGroupBox* dimensionsGroup = nullptr;
    QLabel* boxDrawing = nullptr;
    QLabel* reliefDarkHighDrawing = nullptr;
    QLabel* reliefDarkLowDrawing = nullptr;
    QLabel* embossedDarkHighDrawing = nullptr;
    QLabel* embossedDarkLowDrawing = nullptr;
    QDoubleSpinBox* reliefDepthSpin = nullptr;
    QDoubleSpinBox* borderWidthSpin = nullptr;
    QDoubleSpinBox* boxDepthSpin = nullptr;
    QDoubleSpinBox* widthSpin = nullptr;
    QLabel* heightCaption = nullptr;
    QLabel* reliefHeightLabel = nullptr;
    QComboBox* unitCombo = nullptr;
    QLabel* edgeHintLabel = nullptr;

    QTimer* blinkTimer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout pieces (main_window_layout.cpp, main_window_menu.cpp).
    void buildMenu();
    void buildPanels();
    QWidget* buildPictureGroup();
    QWidget* buildAreaGroup();
    QWidget* buildDimensionsGroup();
    void connectHandlers();

    void showPictureInPreview();
    void showFileSize(float kilobytes, QLabel* value, QLabel* unit);
    void showIgesLimit(const Figures& figures, const ReliefSettings& settings);
    void saveRelief(const QString& fileName, int filterIndex);
    void showResolutionZ();
    void showError(const QString& text);

    Picture picture_;
    QString pictureFileName_;
    double aspectRatio_ = 1.0;
    int saveDialogFilterIndex_ = 1;
    QString saveDialogFileName_;
    QPointer<ProgressDialog> progressDialog_;
    QPointer<PassRunner> passRunner_;
    bool passRunning_ = false;
    bool shown_ = false;
    QWidget* aboutDialog_ = nullptr;
    QWidget* tipsWindow_ = nullptr;
};

}  // namespace korvante
