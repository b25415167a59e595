#pragma once
// The main window: it shows a ReliefDocument (the picture with its
// statistics, the settings of the 3D result and the derived figures) and turns
// what the user does into changes of it. Its behaviour is spread over files
// with one job each: main_window_layout (controls), main_window_intake
// (pictures), main_window_figures (settings and figures shown),
// main_window_settings (the store), main_window_recent (the "Reopen" menu),
// main_window_drop (pictures dropped on the window), main_window_preparation
// (the preparation of the picture and the prepared picture shown),
// main_window_lithophane (the lithophane's group and its backlit view),
// main_window_calibration (the calibration wedge and its photo).
#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/recent_files.h"
#include "app/relief_document.h"
#include "app/solid_count.h"
#include "writers/output_format.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSettings;
class QSpinBox;
class QTimer;
class QToolButton;
class QWidget;

namespace korvante {

struct CalibrationFit;
class PassRunner;
class ProgressDialog;
class PreviewImage;
class SpeedButtonGroup;
struct SizeText;
class UserDialogs;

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
    // does not close: one pass at a time, and no window to return to while
    // its file is being written.
    void setPassRunning(bool running);

    // What the window shows; a pass takes its snapshot from here.
    const ReliefDocument& document() const { return *document_; }
    ReliefDocument& document() { return *document_; }

    // The dialogs that ask the user; the program's own until replaced. The
    // window does not own a replacement.
    void setUserDialogs(UserDialogs* dialogs);

    int saveDialogFilterIndex() const { return saveDialogFilterIndex_; }
    void setSaveDialogFilterIndex(int index) { saveDialogFilterIndex_ = index; }
    // The name of the last save chosen in the save dialog; empty before.
    const QString& saveDialogFileName() const { return saveDialogFileName_; }
    QString statusText() const;
    void setStatusText(const QString& text);

    // Keeps the previous picture when the file cannot be read and reports
    // the error; returns whether it loaded.
    bool loadPicture(const QString& fileName);

    void saveSettings();
    void addRecentFile(const QString& path);
    QStringList recentFiles() const { return recentFiles_->paths(); }  // most recent first

    // Menu commands, also run directly.
    void calculateAndSave();
    void showPreview();
    // The picture a light behind the lithophane would show, beside the
    // picture; made anew for the settings of the moment.
    void showBacklitView();
    // The lithophane's calibration: the wedge of steps to print, and the
    // transmittance measured from a photo of it against the light.
    void saveCalibrationWedge();
    void calibrateFromPhoto();
    QWidget* backlitView() const { return backlitView_; }
    // One tick of the timer that blinks the edge hint.
    void blinkEdgeHint();

    // What a label of the window shows, as the user reads it.
    enum class Readout {
        PictureWidth,
        PictureHeight,
        PixelCount,
        MinGray,
        MaxGray,
        GrayLevelsCaption,
        GrayLevels,
        PictureType,
        GridSize,
        LevelRange,   // the levels' span under Max Z: "(0 black, 255 white)"
        Elevation,    // an elevation grid's range of heights, else hidden
        Scale,        // an elevation grid's scale at the chosen width, else hidden
        Surfaces,
        ReliefHeight,
        ResolutionXY,
        ResolutionXYUnit,
        ResolutionZ,
        ResolutionZUnit,
        PlateSize,       // a lithophane's extent: "100.00 x 75.00 x 3.00"
        PlateThickness,  // its thinnest and thickest part under the picture
    };
    // Empty for a row that is hidden.
    QString readout(Readout which) const;
    // The size estimate of a format and its unit, as shown.
    QString fileSizeReadout(FormatId format) const;
    QString fileSizeUnitReadout(FormatId format) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Each control has its member name as object name, for tests that click it.
    void nameControls();

    QWidget* leftPanel = nullptr;
    QWidget* picturePanel = nullptr;
    QWidget* bottomPanel = nullptr;
    PreviewImage* pictureView = nullptr;
    QLabel* statusLabel = nullptr;

    QMenu* fileMenu = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QMenu* recentMenu = nullptr;
    QAction* wedgeAction = nullptr;
    QAction* calibrateAction = nullptr;
    QAction* exitAction = nullptr;
    QMenu* viewMenu = nullptr;
    QAction* previewAction = nullptr;
    QAction* backlitAction = nullptr;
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
    QLabel* gridCaption = nullptr;
    QLabel* gridSizeLabel = nullptr;
    QLabel* levelRangeCaption = nullptr;
    QLabel* elevationCaption = nullptr;
    QLabel* elevationLabel = nullptr;
    QLabel* scaleCaption = nullptr;
    QLabel* scaleLabel = nullptr;
    QLabel* gridUnitLabel = nullptr;
    QToolButton* darkEdgeButton = nullptr;
    QToolButton* brightEdgeButton = nullptr;
    SpeedButtonGroup* edgeButtons = nullptr;

    QGroupBox* preparationGroup = nullptr;
    QComboBox* resampleCombo = nullptr;
    QDoubleSpinBox* pitchSpin = nullptr;
    QSpinBox* maxSideSpin = nullptr;
    QLabel* resampleUnitLabel = nullptr;
    QDoubleSpinBox* smoothSpin = nullptr;
    QCheckBox* deterraceCheck = nullptr;
    QCheckBox* invertCheck = nullptr;
    QDoubleSpinBox* blackPointSpin = nullptr;
    QDoubleSpinBox* whitePointSpin = nullptr;
    QDoubleSpinBox* gammaSpin = nullptr;

    // Checked: a lithophane instead of the relief, whose group then takes
    // the place of the 3D Dimensions.
    QCheckBox* lithophaneCheck = nullptr;
    QGroupBox* lithophaneGroup = nullptr;
    QDoubleSpinBox* plateWidthSpin = nullptr;
    QLabel* plateWidthUnitLabel = nullptr;
    QComboBox* plateFormCombo = nullptr;
    QLabel* arcAngleCaption = nullptr;
    QDoubleSpinBox* arcAngleSpin = nullptr;
    QCheckBox* pictureInsideCheck = nullptr;
    QDoubleSpinBox* thinnestSpin = nullptr;
    QDoubleSpinBox* thickestSpin = nullptr;
    QComboBox* lightCombo = nullptr;
    QLabel* transmittanceCaption = nullptr;
    QDoubleSpinBox* transmittanceSpin = nullptr;
    QDoubleSpinBox* frameWidthSpin = nullptr;
    QDoubleSpinBox* frameThicknessSpin = nullptr;
    QLabel* bandCaption = nullptr;
    QDoubleSpinBox* bandSpin = nullptr;
    QLabel* cornersCaption = nullptr;
    QDoubleSpinBox* cornerRadiusSpin = nullptr;
    QCheckBox* standCheck = nullptr;
    QCheckBox* hangerCheck = nullptr;
    QCheckBox* plateSimplifyCheck = nullptr;
    QDoubleSpinBox* plateMaxErrorSpin = nullptr;
    QLabel* plateSizeLabel = nullptr;
    QLabel* plateThicknessLabel = nullptr;
    QPushButton* backlitButton = nullptr;

    QGroupBox* areaGroup = nullptr;
    QToolButton* darkHighButton = nullptr;
    QToolButton* darkLowButton = nullptr;
    QCheckBox* ignoreWhiteCheck = nullptr;
    QCheckBox* closedBoxCheck = nullptr;
    QCheckBox* embossedCheck = nullptr;
    QSpinBox* decimalsSpin = nullptr;
    QCheckBox* mergeFlatRunsCheck = nullptr;
    QCheckBox* watertightCheck = nullptr;
    QCheckBox* simplifyCheck = nullptr;
    QDoubleSpinBox* maxErrorSpin = nullptr;
    QLabel* maxErrorUnitLabel = nullptr;
    QLabel* triangleCountLabel = nullptr;
    QLabel* surfaceCountLabel = nullptr;
    QLabel* resolutionXYLabel = nullptr;
    QLabel* resolutionXYUnitLabel = nullptr;
    QLabel* resolutionZLabel = nullptr;
    QLabel* resolutionZUnitLabel = nullptr;
    // One size estimate per output format, in the order of the format table.
    struct FileSizeRow {
        FormatId format;
        QLabel* value = nullptr;
        QLabel* unit = nullptr;
    };
    std::vector<FileSizeRow> fileSizeRows_;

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

    void buildMenu();
    void buildPanels();
    QWidget* buildPictureGroup();
    QWidget* buildPreparationGroup(QWidget* parent);
    QWidget* buildLithophaneGroup(QWidget* parent);
    void connectLithophane();
    void showLithophane();
    // A flat panel's corners, stand and hanger, a cylinder's bands.
    void showPlateExtras(const LithophaneSettings& lithophane);
    void showLithophaneFigures();
    QWidget* buildAreaGroup();
    QWidget* buildDimensionsGroup();
    void connectHandlers();
    void connectPreparation();
    void connectDocument();
    void loadSettings();
    void openPicture();
    void updateRecentMenu();
    void showTips();
    void showAbout();

    // Showing the document.
    void showSettings();
    void showPicture();
    void showPictureStatistics();
    void showLevelRange();
    void showPreparation();
    // The prepared picture in the view, its grid, and why it cannot be made.
    void showPrepared();
    // Waits for the prepared picture a pass reads; false, with the reason
    // told, when there is none.
    bool preparedForPass();
    void updateEdgeHint();
    void updateDimensionPictures();
    void fitPreviewImage();
    // The status line as tall as its message needs at the window's width.
    void fitStatusLine();
    void refreshAllFigures();
    void restartSolidCount();
    void showFileSize(const FileSizeRow& row, const SizeText& size);
    void showResolutionZ();
    void showUnit();
    void rebuildRecentMenu();

    void edgeButtonClicked(QToolButton* sender);
    void openRecentFile(const QString& path);
    void saveRelief(const QString& fileName, int filterIndex);
    void showError(const QString& text);
    // Asks for a name and keeps the fit under it in the light profiles;
    // the name, or none when the user gave none or it could not be kept.
    std::optional<QString> saveAsLightProfile(const CalibrationFit& fit, const QString& photo);

    ReliefDocument* document_ = nullptr;
    RecentFiles* recentFiles_ = nullptr;
    // The simplified (or exactly merged) solid's triangles and vertices, once
    // counted in the background for the settings shown; none meanwhile.
    SolidCount* solidCount_ = nullptr;
    std::optional<SolidCounts> countedSolid_;
    // The picture the view was last given, so that it is converted once, and
    // whether it was one of the document's present picture.
    std::weak_ptr<const Picture> shownPicture_;
    bool viewShowsThisPicture_ = false;
    // What the status line shows of the preparation (that it is computed,
    // or why it cannot be), and what it showed before.
    QString shownNotice_;
    QString statusBeforeNotice_;
    std::unique_ptr<UserDialogs> ownDialogs_;
    UserDialogs* dialogs_ = nullptr;
    int saveDialogFilterIndex_ = 1;
    // The filter last chosen for each kind of model in this session.
    std::map<ModelKind, int> filterOfKind_;
    QString saveDialogFileName_;
    // Where the open dialog starts: the folder of the last picture opened.
    QString openFolder_;
    QPointer<ProgressDialog> progressDialog_;
    QPointer<PassRunner> passRunner_;
    bool passRunning_ = false;
    bool shown_ = false;
    QPointer<QWidget> backlitView_;
    QWidget* aboutDialog_ = nullptr;
    QWidget* tipsWindow_ = nullptr;
};

}  // namespace korvante
