// The main window's life: creation, first show, close, and the small
// handlers that only dispatch.
#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "app/fit_preview.h"
#include "app/glyphs.h"
#include "app/preview_image.h"
#include "app/speed_button_group.h"
#include "app/ui_hint.h"

namespace korvante {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(tr("KORVANTE - 2D to 3D Converter"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    buildMenu();
    buildPanels();
    pictureTypeCaption->setText(tr("Grayscale"));
    connectHandlers();
    resize(525, 587);
}

MainWindow::~MainWindow() = default;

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
    saveAction = fileMenu->addAction(saveIcon(), tr("Calculate&&&Save..."));
    saveAction->setEnabled(false);
    setHint(saveAction, tr("calculate the 3D areas and save it in a IGES or STL file"));
    recentMenu = fileMenu->addMenu(tr("Reopen"));
    recentMenu->menuAction()->setEnabled(false);
    noRecentAction = recentMenu->addAction(tr("empty"));
    noRecentAction->setEnabled(false);
    fileMenu->addSeparator();
    exitAction = fileMenu->addAction(tr("&Close"));

    viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->setToolTipsVisible(true);
    previewAction = viewMenu->addAction(tr("&3D preview..."));
    previewAction->setEnabled(false);
    setHint(previewAction, tr("shows 3D preview (if OpenGL installed) "));

    helpMenu = menuBar()->addMenu(tr("&Help"));
    tipsAction = helpMenu->addAction(tr("&Tips..."));
    aboutAction = helpMenu->addAction(tr("&About..."));
}

void MainWindow::connectHandlers()
{
    connect(openAction, &QAction::triggered, this, [this] { openPicture(); });
    connect(saveAction, &QAction::triggered, this, [this] { calculateAndSave(); });
    connect(fileMenu, &QMenu::aboutToShow, this, [this] { updateRecentMenu(); });
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    connect(previewAction, &QAction::triggered, this, [this] { showPreview(); });
    connect(tipsAction, &QAction::triggered, this, [this] { showTips(); });
    connect(aboutAction, &QAction::triggered, this, [this] { showAbout(); });

    // Every control that any figure depends on refreshes all figures, so no
    // count is ever left from an earlier state.
    auto refresh = [this] { refreshAllFigures(); };
    connect(widthSpin, &QDoubleSpinBox::valueChanged, this, refresh);
    connect(decimalsSpin, &QSpinBox::valueChanged, this, refresh);
    connect(borderWidthSpin, &QDoubleSpinBox::valueChanged, this, refresh);
    connect(boxDepthSpin, &QDoubleSpinBox::valueChanged, this, refresh);
    connect(closedBoxCheck, &QCheckBox::toggled, this, refresh);
    connect(embossedCheck, &QCheckBox::toggled, this, refresh);
    connect(reliefDepthSpin, &QDoubleSpinBox::valueChanged, this, [this] {
        reliefDepthChanged();
        refreshAllFigures();
    });
    connect(darkHighButton, &QToolButton::toggled, this, [this] {
        updateDimensionPictures();
        refreshAllFigures();
    });
    connect(closedBoxCheck, &QCheckBox::toggled, this, [this] { updateDimensionPictures(); });
    connect(embossedCheck, &QCheckBox::toggled, this, [this] { updateDimensionPictures(); });
    connect(unitCombo, &QComboBox::currentIndexChanged, this, [this] { unitChanged(); });
    connect(edgeButtons, &SpeedButtonGroup::clicked, this,
            [this](QToolButton* b) { edgeButtonClicked(b); });
    connect(blinkTimer, &QTimer::timeout, this, [this] { blinkEdgeHint(); });
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    aspectRatio_ = 1.0;
    loadSettings();
    updateDimensionPictures();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A pass reads the picture until it ends; Abort ends it.
    if (passRunning_) {
        event->ignore();
        return;
    }
    saveSettings();
    QMainWindow::closeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picturePanel && event->type() == QEvent::Resize)
        fitPreviewImage();
    return QMainWindow::eventFilter(watched, event);
}

ReliefSettings MainWindow::settingsFromControls() const
{
    ReliefSettings s;
    s.dimensions.borderWidth = borderWidthSpin->value();
    s.dimensions.width = widthSpin->value();
    s.dimensions.reliefDepth = reliefDepthSpin->value();
    s.dimensions.boxDepth = boxDepthSpin->value();
    s.dimensions.decimals = decimalsSpin->value();
    s.closedBox = closedBoxCheck->isChecked();
    s.embossed = embossedCheck->isChecked();
    s.ignoreWhite = ignoreWhiteCheck->isChecked();
    s.mergeFlatRuns = mergeFlatRunsCheck->isChecked();
    s.darkIsHigh = darkHighButton->isChecked();
    s.unitIndex = unitCombo->currentIndex();
    return s;
}

QString MainWindow::statusText() const { return statusLabel->text(); }

void MainWindow::setStatusText(const QString& text) { statusLabel->setText(text); }

void MainWindow::showError(const QString& text)
{
    QMessageBox::critical(this, QStringLiteral("KORVANTE"), text);
}

void MainWindow::updateDimensionPictures()
{
    const bool cube = closedBoxCheck->isChecked();
    const bool embossed = embossedCheck->isChecked();
    const bool dark = darkHighButton->isChecked();
    borderWidthSpin->setVisible(cube);
    boxDepthSpin->setVisible(cube);
    boxDrawing->setVisible(cube);
    updateEdgeHint();

    const bool onTop = cube && embossed;
    embossedDarkHighDrawing->setVisible(onTop && dark);
    embossedDarkLowDrawing->setVisible(onTop && !dark);
    reliefDarkHighDrawing->setVisible(!onTop && dark);
    reliefDarkLowDrawing->setVisible(!onTop && !dark);
    reliefDepthSpin->move(reliefDepthSpin->x(), onTop ? 46 : 72);
}

void MainWindow::fitPreviewImage()
{
    const QSize size = fitPreviewSize(aspectRatio_, picturePanel->width(), picturePanel->height(),
                                      pictureView->x(), pictureView->y());
    pictureView->resize(std::max(0, size.width()), std::max(0, size.height()));
}

void MainWindow::showTips()
{
    if (auto* dialog = qobject_cast<QDialog*>(tipsWindow_))
        dialog->exec();
}

void MainWindow::showAbout()
{
    if (auto* dialog = qobject_cast<QDialog*>(aboutDialog_))
        dialog->exec();
}

}  // namespace korvante
