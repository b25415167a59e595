// The main window's life: creation, first show, close, and the small
// handlers that only dispatch.
#include "app/main_window.h"
#include "app/error_text.h"

#include <algorithm>

#include <QAction>
#include <QStatusBar>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "app/fit_preview.h"
#include "app/glyphs.h"
#include "app/preview_image.h"
#include "app/save_dialog.h"
#include "app/speed_button_group.h"
#include "app/ui_hint.h"
#include "app/user_dialogs.h"
#include "app/solid_count.h"

namespace korvante {

// The document, recent files and solid count have the window as parent and are freed with it. The
// default dialogs belong to ownDialogs_, and dialogs_ points to them until setUserDialogs replaces
// them.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      document_(new ReliefDocument(this)),
      recentFiles_(new RecentFiles(this)),
      solidCount_(new SolidCount(this)),
      ownDialogs_(std::make_unique<QtUserDialogs>()),
      dialogs_(ownDialogs_.get())
{
    setWindowTitle(tr("KORVANTE - 2D to 3D Converter"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    // The controls must exist before nameControls and the connect calls, which use their pointers.
    // The prepared picture and the Reopen menu are shown only once everything is wired.
    buildMenu();
    buildPanels();
    pictureTypeCaption->setText(tr("Grayscale"));
    nameControls();
    connectHandlers();
    connectPreparation();
    connectLithophane();
    connectDocument();
    showPreparation();
    rebuildRecentMenu();
    resize(525, 587);
    setAcceptDrops(true);
}

MainWindow::~MainWindow() = default;

void MainWindow::setUserDialogs(UserDialogs* dialogs)
{
    // A null argument restores the window's own dialogs, so dialogs_ is never null.
    dialogs_ = dialogs ? dialogs : ownDialogs_.get();
}

void MainWindow::setHelpWindows(QWidget* aboutBox, QWidget* tipsWindow)
{
    aboutDialog_ = aboutBox;
    tipsWindow_ = tipsWindow;
}

void MainWindow::buildMenu()
{
    fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->setToolTipsVisible(true);
    openAction = fileMenu->addAction(openIcon(), tr("&Open..."));
    openAction->setShortcut(QKeySequence::Open);
    // "&&" is a literal ampersand, and the following "&S" makes S the mnemonic, so the menu reads
    // "Calculate&Save".
    saveAction = fileMenu->addAction(saveIcon(), tr("Calculate&&&Save..."));
    saveAction->setShortcut(QKeySequence::Save);
    // Saving, the 3D preview and the backlit view start disabled. The Reopen menu starts disabled
    // too.
    saveAction->setEnabled(false);
    setHint(saveAction, tr("calculate the 3D areas and save them as %1").arg(savedFormatList()));
    recentMenu = fileMenu->addMenu(tr("Reopen"));
    recentMenu->menuAction()->setEnabled(false);
    fileMenu->addSeparator();
    wedgeAction = fileMenu->addAction(tr("Calibration &wedge..."));
    setHint(wedgeAction, tr("saves a test print of steps from the thinnest to the thickest thickness, to "
                            "measure how much light the material lets through"));
    calibrateAction = fileMenu->addAction(tr("&Calibrate from photo..."));
    setHint(calibrateAction, tr("reads a photo of the printed wedge against the light and sets the "
                                "lithophane's transmittance from it"));
    fileMenu->addSeparator();
    exitAction = fileMenu->addAction(tr("&Quit"));
    exitAction->setShortcut(QKeySequence::Quit);

    viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->setToolTipsVisible(true);
    previewAction = viewMenu->addAction(tr("&3D preview..."));
    previewAction->setEnabled(false);
    setHint(previewAction, tr("shows 3D preview (if OpenGL installed) "));
    backlitAction = viewMenu->addAction(tr("&Backlit view..."));
    backlitAction->setEnabled(false);
    setHint(backlitAction, tr("shows what the lithophane will look like with a light behind it"));

    helpMenu = menuBar()->addMenu(tr("&Help"));
    tipsAction = helpMenu->addAction(tr("&Tips..."));
    tipsAction->setShortcut(QKeySequence::HelpContents);
    aboutAction = helpMenu->addAction(tr("&About..."));
}

void MainWindow::connectHandlers()
{
    connect(openAction, &QAction::triggered, this, [this] { openPicture(); });
    connect(saveAction, &QAction::triggered, this, [this] { calculateAndSave(); });
    // The Reopen entries are brought up to date each time the File menu opens.
    connect(fileMenu, &QMenu::aboutToShow, this, [this] { updateRecentMenu(); });
    // Quit goes through close(), so closeEvent can refuse it during a pass and saves the settings
    // otherwise.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    connect(wedgeAction, &QAction::triggered, this, [this] { saveCalibrationWedge(); });
    connect(calibrateAction, &QAction::triggered, this, [this] { calibrateFromPhoto(); });
    connect(previewAction, &QAction::triggered, this, [this] { showPreview(); });
    connect(backlitAction, &QAction::triggered, this, [this] { showBacklitView(); });
    connect(tipsAction, &QAction::triggered, this, [this] { showTips(); });
    connect(aboutAction, &QAction::triggered, this, [this] { showAbout(); });

    // Each control writes straight into the document's setter. The window shows the results only
    // through the document's signals, which connectDocument connects.
    ReliefDocument& d = *document_;
    connect(widthSpin, &QDoubleSpinBox::valueChanged, &d, &ReliefDocument::setWidth);
    connect(decimalsSpin, &QSpinBox::valueChanged, &d, &ReliefDocument::setDecimals);
    connect(borderWidthSpin, &QDoubleSpinBox::valueChanged, &d, &ReliefDocument::setBorderWidth);
    connect(boxDepthSpin, &QDoubleSpinBox::valueChanged, &d, &ReliefDocument::setBoxDepth);
    connect(reliefDepthSpin, &QDoubleSpinBox::valueChanged, &d, &ReliefDocument::setReliefDepth);
    connect(closedBoxCheck, &QCheckBox::toggled, &d, &ReliefDocument::setClosedBox);
    connect(embossedCheck, &QCheckBox::toggled, &d, &ReliefDocument::setEmbossed);
    connect(ignoreWhiteCheck, &QCheckBox::toggled, &d, &ReliefDocument::setIgnoreWhite);
    connect(mergeFlatRunsCheck, &QCheckBox::toggled, &d, &ReliefDocument::setMergeFlatRuns);
    connect(watertightCheck, &QCheckBox::toggled, &d, &ReliefDocument::setWatertight);
    connect(simplifyCheck, &QCheckBox::toggled, &d, &ReliefDocument::setSimplify);
    connect(maxErrorSpin, &QDoubleSpinBox::valueChanged, &d, &ReliefDocument::setMaxError);
    connect(darkHighButton, &QToolButton::toggled, &d, &ReliefDocument::setDarkIsHigh);
    connect(unitCombo, &QComboBox::currentIndexChanged, &d,
            [&d](int index) { d.setUnit(unitFromIndex(index)); });
    connect(edgeButtons, &SpeedButtonGroup::clicked, this,
            [this](QToolButton* b) { edgeButtonClicked(b); });
    connect(blinkTimer, &QTimer::timeout, this, [this] { blinkEdgeHint(); });
}

void MainWindow::connectDocument()
{
    // First, so that the figures shown next know their count is outdated.
    connect(document_, &ReliefDocument::settingsChanged, this, [this] { restartSolidCount(); });
    connect(document_, &ReliefDocument::pictureChanged, this, [this] { restartSolidCount(); });
    // The counts arrive in the background. They are kept and every figure is shown again with
    // them.
    connect(solidCount_, &SolidCount::counted, this, [this](const SolidCounts& counts) {
        countedSolid_ = counts;
        refreshAllFigures();
    });
    // Qt calls slots on one signal in the order they were connected, so this runs after the
    // restart above.
    connect(document_, &ReliefDocument::settingsChanged, this, [this] { showSettings(); });
    connect(document_, &ReliefDocument::reliefDepthChanged, this, [this] { showResolutionZ(); });
    connect(document_, &ReliefDocument::settingsNoted, this,
            [this](const SettingsNote& note) { setStatusText(settingsNoteMessage(note)); });
    connect(document_, &ReliefDocument::pictureChanged, this, [this] { showPicture(); });
    connect(recentFiles_, &RecentFiles::changed, this, [this] { rebuildRecentMenu(); });
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Settings are loaded only on the first show. A later show, for example after the window was
    // hidden, keeps what the user changed.
    if (shown_)
        return;
    shown_ = true;
    loadSettings();
    updateDimensionPictures();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A pass reads the picture until it ends; Abort ends it.
    if (passRunning_) {
        // Ignoring the event keeps the window open, and the settings are not saved.
        event->ignore();
        return;
    }
    // Settings are written only when the close goes ahead.
    saveSettings();
    QMainWindow::closeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Both resize checks apply only when this window was installed as the event filter of these
    // widgets. The event is still passed on to the base class, so it is not swallowed.
    if (watched == picturePanel && event->type() == QEvent::Resize)
        fitPreviewImage();
    if (watched == statusLabel && event->type() == QEvent::Resize)
        fitStatusLine();
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::readout(Readout which) const
{
    // The switch maps each Readout to the label that shows it.
    const QLabel* label = nullptr;
    switch (which) {
    case Readout::PictureWidth: label = pictureWidthLabel; break;
    case Readout::PictureHeight: label = pictureHeightLabel; break;
    case Readout::PixelCount: label = pixelCountLabel; break;
    case Readout::MinGray: label = minGrayLabel; break;
    case Readout::MaxGray: label = maxGrayLabel; break;
    case Readout::GrayLevelsCaption: label = pictureTypeCaption; break;
    case Readout::GrayLevels: label = grayLevelsLabel; break;
    case Readout::PictureType: label = pictureTypeLabel; break;
    case Readout::GridSize: label = gridSizeLabel; break;
    case Readout::LevelRange: label = levelRangeCaption; break;
    case Readout::Elevation: label = elevationLabel; break;
    case Readout::Scale: label = scaleLabel; break;
    case Readout::Surfaces: label = surfaceCountLabel; break;
    case Readout::ReliefHeight: label = reliefHeightLabel; break;
    case Readout::ResolutionXY: label = resolutionXYLabel; break;
    case Readout::ResolutionXYUnit: label = resolutionXYUnitLabel; break;
    case Readout::ResolutionZ: label = resolutionZLabel; break;
    case Readout::ResolutionZUnit: label = resolutionZUnitLabel; break;
    case Readout::PlateSize: label = plateSizeLabel; break;
    case Readout::PlateThickness: label = plateThicknessLabel; break;
    }
    // A row shown only for some pictures reads as empty while it is hidden.
    return label->isHidden() ? QString() : label->text();
}

QString MainWindow::fileSizeReadout(FormatId format) const
{
    // The first row with the format wins. A format with no row gives empty text.
    for (const FileSizeRow& row : fileSizeRows_)
        if (row.format == format)
            return row.value->text();
    return {};
}

QString MainWindow::fileSizeUnitReadout(FormatId format) const
{
    for (const FileSizeRow& row : fileSizeRows_)
        if (row.format == format)
            return row.unit->text();
    return {};
}

QString MainWindow::statusText() const { return statusLabel->text(); }

void MainWindow::setStatusText(const QString& text)
{
    statusLabel->setText(text);
    statusLabel->setToolTip(text);
    fitStatusLine();
}

void MainWindow::fitStatusLine()
{
    // heightForWidth gives the height the wrapped message needs at the label's width. The margins
    // are the bar's height minus the label's, never below 0. For example, a need of 30 with bar 26
    // and label 20 gives 30 + 6 = 36. The bar is never lower than 22.
    const int needed = statusLabel->heightForWidth(statusLabel->width());
    const int margins = statusBar()->height() - statusLabel->height();
    statusBar()->setFixedHeight(std::max(22, needed + std::max(0, margins)));
}

void MainWindow::showError(const QString& text) { dialogs_->showError(this, text); }

void MainWindow::fitPreviewImage()
{
    // The view keeps the picture's aspect ratio inside the panel, measured from the view's own
    // position. Negative sizes are raised to 0.
    const QSize size = fitPreviewSize(document_->aspectRatio(), picturePanel->width(), picturePanel->height(),
                                      pictureView->x(), pictureView->y());
    pictureView->resize(std::max(0, size.width()), std::max(0, size.height()));
}

void MainWindow::showTips()
{
    // qobject_cast gives null when no window was set or it is no QDialog, and then nothing is
    // shown. exec() blocks until the dialog closes.
    if (auto* dialog = qobject_cast<QDialog*>(tipsWindow_))
        dialog->exec();
}

void MainWindow::showAbout()
{
    if (auto* dialog = qobject_cast<QDialog*>(aboutDialog_))
        dialog->exec();
}

}  // namespace korvante
