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
#include "relief/werte.h"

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

class TFortschrittDlg;
class TPreviewImage;
class TSpeedButtonGroup;
struct TFigures;

class TFormHaupt : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormHaupt(QWidget* parent = nullptr);
    ~TFormHaupt() override;

    // Windows the help menu shows; owned elsewhere, may stay unset.
    void SetHelpWindows(QWidget* aboutBox, QWidget* tipsWindow);

    // The progress dialog every pass shows; one of the window's own is made
    // when none was given.
    void SetProgressDialog(TFortschrittDlg* dialog);
    TFortschrittDlg& ProgressDialog();

    // While a pass runs the menus and panels are disabled and the window
    // does not close, so nothing can change what the pass reads.
    bool PassRunning() const { return PassRunning_; }
    void SetPassRunning(bool running);

    // The settings a pass takes as its snapshot.
    TReliefSettings ReadFromForm() const;

    // The working picture; empty until the first successful load.
    const TPicture& Picture() const { return Picture_; }
    const QString& PictureFileName() const { return PictureFileName_; }
    double AspectRatio() const { return AspectRatio_; }
    int SaveDialogFilterIndex() const { return SaveDialogFilterIndex_; }
    void SetSaveDialogFilterIndex(int index) { SaveDialogFilterIndex_ = index; }
    // The name of the last save chosen in the save dialog; empty before.
    const QString& SaveDialogFileName() const { return SaveDialogFileName_; }
    QString StatusText() const;
    void SetStatusText(const QString& text);

    // Picture intake. LoadPicture keeps the previous picture when the file
    // cannot be read and reports the error; returns whether it loaded.
    bool LoadPicture(const QString& fileName);
    void ShowPictureStatistics();
    void UpdateEdgeHint();
    bool EdgeIsUniform(std::uint8_t v) const;

    // Drawings of "3D Dimensions" and the preview size.
    void UpdateDimensionPictures();
    void FitPreviewImage();

    // Derived figures.
    void setLabelFlaechen();
    void SpinEditBreite3DChange();
    void SpinEditTiefe3DChange();
    void ComboBoxUnitChange();
    void RefreshAllFigures();

    // Settings and recent files.
    void LoadSettings();
    void SaveSettings();
    void AddRecentFile(const QString& path, QMenu* menu);
    QStringList RecentFiles() const;  // top (most recent) first

    // Menu, panel and button handlers.
    void Oeffnen1Click();
    void Speichern1Click();
    void N3DgerendertClick();
    void Datei1Click();
    void Hinweise1Click();
    void Ueber1Click();
    void RecentFileClick(QAction* entry);
    void ButtonRandSchwarzClick(QToolButton* sender);
    void TimerBlinkenTimer();

    // Controls, named as in the form design so handlers and tests read alike.
    QWidget* PanelLinks = nullptr;
    QWidget* PanelMitte = nullptr;
    QWidget* Panel1 = nullptr;
    TPreviewImage* Image = nullptr;
    QLabel* StatusBar = nullptr;

    QMenu* Datei1 = nullptr;
    QAction* Oeffnen1 = nullptr;
    QAction* Speichern1 = nullptr;
    QMenu* Neuffnen1 = nullptr;
    QAction* leer1 = nullptr;
    QAction* Beenden1 = nullptr;
    QMenu* Ansicht1 = nullptr;
    QAction* N3Dgerendert = nullptr;
    QMenu* Hilfe1 = nullptr;
    QAction* Hinweise1 = nullptr;
    QAction* Ueber1 = nullptr;

    QGroupBox* GroupBox2DBild = nullptr;
    QLabel* LabelBreite = nullptr;
    QLabel* LabelHoehe = nullptr;
    QLabel* LabelPixel = nullptr;
    QLabel* LabelminZ = nullptr;
    QLabel* LabelMaxZ = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* LabelGraustufen = nullptr;
    QLabel* LabelFarbig = nullptr;
    QToolButton* ButtonRandSchwarz = nullptr;
    QToolButton* ButtonRandWeiss = nullptr;
    TSpeedButtonGroup* EdgeButtons = nullptr;

    QGroupBox* GroupBox2 = nullptr;
    QToolButton* SpeedButtonSchwarzDick = nullptr;
    QToolButton* SpeedButtonSchwarzDuenn = nullptr;
    QCheckBox* CheckBoxTransparent = nullptr;
    QCheckBox* CheckBoxWuerfel = nullptr;
    QCheckBox* CheckBoxErhaben = nullptr;
    QSpinBox* SpinEditNachkommastellen = nullptr;
    QCheckBox* CheckBoxOptimieren = nullptr;
    QLabel* LabelFlaechen = nullptr;
    QLabel* LabelAufloesung = nullptr;
    QLabel* LabelUnitResXY = nullptr;
    QLabel* LabelAufloesungZ = nullptr;
    QLabel* LabelUnitResZ = nullptr;
    QLabel* LabelIGESDateigroesse = nullptr;
    QLabel* LabelIGESSizeUnit = nullptr;
    QLabel* LabelSTLDateigroesse = nullptr;
    QLabel* LabelSTLSizeUnit = nullptr;
    QLabel* LabelSTLBinaryDateigroesse = nullptr;
    QLabel* LabelSTLBinarySizeUnit = nullptr;

    QGroupBox* GroupBox3 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image2a = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image3a = nullptr;
    QDoubleSpinBox* SpinEditTiefe3D = nullptr;
    QDoubleSpinBox* SpinEditRandBreite = nullptr;
    QDoubleSpinBox* SpinEditGesamtTiefe3D = nullptr;
    QDoubleSpinBox* SpinEditBreite3D = nullptr;
    QLabel* Labelx = nullptr;
    QLabel* LabelHoehe3D = nullptr;
    QComboBox* ComboBoxUnit = nullptr;
    QLabel* LabelHinweisRandFarbe = nullptr;

    QTimer* TimerBlinken = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout pieces (form_haupt_layout.cpp, form_haupt_menu.cpp).
    void BuildMenu();
    void BuildPanels();
    QWidget* BuildPictureGroup();
    QWidget* BuildAreaGroup();
    QWidget* BuildDimensionsGroup();
    void ConnectHandlers();

    void ShowPictureInPreview();
    void ShowFileSize(float kilobytes, QLabel* value, QLabel* unit);
    void ShowIgesLimit(const TFigures& figures, const TReliefSettings& settings);
    void SaveRelief(const QString& fileName, int filterIndex);
    void ShowResolutionZ();
    void ShowError(const QString& text);

    TPicture Picture_;
    QString PictureFileName_;
    double AspectRatio_ = 1.0;
    int SaveDialogFilterIndex_ = 1;
    QString SaveDialogFileName_;
    QPointer<TFortschrittDlg> FortschrittDlg_;
    bool PassRunning_ = false;
    bool Shown_ = false;
    QWidget* AboutBox_ = nullptr;
    QWidget* FormHinweise_ = nullptr;
};

}  // namespace korvante
