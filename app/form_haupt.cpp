// The main window's life: creation, first show, close, and the small
// handlers that only dispatch.
#include "app/form_haupt.h"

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

// BuildMenu and BuildPanels create the controls, so setting Label24's caption and calling
// ConnectHandlers must come after them, since both use those pointers. The 11-pixel font set on
// the window propagates to its children.
TFormHaupt::TFormHaupt(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(tr("KORVANTE - 2D to 3D Converter"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    BuildMenu();
    BuildPanels();
    Label24->setText(tr("Grayscale"));
    ConnectHandlers();
    resize(525, 587);
}

TFormHaupt::~TFormHaupt() = default;

// Both pointers are stored as given. The help handlers act only when a window turns out to be a
// QDialog, so null or other widgets leave those menu entries inert.
void TFormHaupt::SetHelpWindows(QWidget* aboutBox, QWidget* tipsWindow)
{
    AboutBox_ = aboutBox;
    FormHinweise_ = tipsWindow;
}

void TFormHaupt::BuildMenu()
{
    Datei1 = menuBar()->addMenu(tr("&File"));
    Datei1->setToolTipsVisible(true);
    Oeffnen1 = Datei1->addAction(OpenIcon(), tr("&Open..."));
    // In menu text "&&" shows a literal ampersand and the following "&S" makes S the mnemonic, so
    // the entry reads Calculate&Save.
    Speichern1 = Datei1->addAction(SaveIcon(), tr("Calculate&&&Save..."));
    Speichern1->setEnabled(false);
    SetHint(Speichern1, tr("calculate the 3D areas and save it in a IGES or STL file"));
    Neuffnen1 = Datei1->addMenu(tr("Reopen"));
    Neuffnen1->menuAction()->setEnabled(false);
    leer1 = Neuffnen1->addAction(tr("empty"));
    leer1->setEnabled(false);
    Datei1->addSeparator();
    Beenden1 = Datei1->addAction(tr("&Close"));

    Ansicht1 = menuBar()->addMenu(tr("&View"));
    Ansicht1->setToolTipsVisible(true);
    N3Dgerendert = Ansicht1->addAction(tr("&3D preview..."));
    N3Dgerendert->setEnabled(false);
    SetHint(N3Dgerendert, tr("shows 3D preview (if OpenGL installed) "));

    Hilfe1 = menuBar()->addMenu(tr("&Help"));
    Hinweise1 = Hilfe1->addAction(tr("&Tips..."));
    Ueber1 = Hilfe1->addAction(tr("&About..."));
}

void TFormHaupt::ConnectHandlers()
{
    // The handlers are plain methods, so each one is reached through a lambda. Passing this as the
    // context drops the connection when the window is destroyed.
    connect(Oeffnen1, &QAction::triggered, this, [this] { Oeffnen1Click(); });
    connect(Speichern1, &QAction::triggered, this, [this] { Speichern1Click(); });
    // Datei1Click runs every time the File menu is about to open.
    connect(Datei1, &QMenu::aboutToShow, this, [this] { Datei1Click(); });
    // Close goes through close(), so closeEvent still refuses while a pass runs and saves settings
    // otherwise.
    connect(Beenden1, &QAction::triggered, this, &QWidget::close);
    connect(N3Dgerendert, &QAction::triggered, this, [this] { N3DgerendertClick(); });
    connect(Hinweise1, &QAction::triggered, this, [this] { Hinweise1Click(); });
    connect(Ueber1, &QAction::triggered, this, [this] { Ueber1Click(); });

    // Every control that any figure depends on refreshes all figures, so no
    // count is ever left from an earlier state.
    auto refresh = [this] { RefreshAllFigures(); };
    connect(SpinEditBreite3D, &QDoubleSpinBox::valueChanged, this, refresh);
    connect(SpinEditNachkommastellen, &QSpinBox::valueChanged, this, refresh);
    connect(SpinEditRandBreite, &QDoubleSpinBox::valueChanged, this, refresh);
    connect(SpinEditGesamtTiefe3D, &QDoubleSpinBox::valueChanged, this, refresh);
    connect(CheckBoxWuerfel, &QCheckBox::toggled, this, refresh);
    connect(CheckBoxErhaben, &QCheckBox::toggled, this, refresh);
    connect(SpinEditTiefe3D, &QDoubleSpinBox::valueChanged, this, [this] {
        SpinEditTiefe3DChange();
        RefreshAllFigures();
    });
    connect(SpeedButtonSchwarzDick, &QToolButton::toggled, this, [this] {
        UpdateDimensionPictures();
        RefreshAllFigures();
    });
    // Both check boxes are connected twice. Qt runs the slots in connection order, so the figures
    // refresh before the drawings change.
    connect(CheckBoxWuerfel, &QCheckBox::toggled, this, [this] { UpdateDimensionPictures(); });
    connect(CheckBoxErhaben, &QCheckBox::toggled, this, [this] { UpdateDimensionPictures(); });
    connect(ComboBoxUnit, &QComboBox::currentIndexChanged, this, [this] { ComboBoxUnitChange(); });
    connect(EdgeButtons, &TSpeedButtonGroup::Clicked, this,
            [this](QToolButton* b) { ButtonRandSchwarzClick(b); });
    connect(TimerBlinken, &QTimer::timeout, this, [this] { TimerBlinkenTimer(); });
}

void TFormHaupt::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show resets the aspect ratio to 1, loads settings and sets the drawings;
    // later show events keep the current state.
    if (Shown_)
        return;
    Shown_ = true;
    AspectRatio_ = 1.0;
    LoadSettings();
    UpdateDimensionPictures();
}

void TFormHaupt::closeEvent(QCloseEvent* event)
{
    // A pass reads the picture until it ends; Abort ends it.
    if (PassRunning_) {
        // Ignoring the event keeps the window open. Settings are saved only when a close goes
        // ahead.
        event->ignore();
        return;
    }
    SaveSettings();
    QMainWindow::closeEvent(event);
}

bool TFormHaupt::eventFilter(QObject* watched, QEvent* event)
{
    // BuildPanels made this window PanelMitte's event filter, so each resize of that panel refits
    // the preview. The event is still passed on to the base filter.
    if (watched == PanelMitte && event->type() == QEvent::Resize)
        FitPreviewImage();
    return QMainWindow::eventFilter(watched, event);
}

// Copies the controls' current values into a new object, so later edits do not reach a pass
// holding it. SchwarzDick is the checked state of the dark-high button.
TReliefSettings TFormHaupt::ReadFromForm() const
{
    TReliefSettings s;
    s.Werte.Rand = SpinEditRandBreite->value();
    s.Werte.Breite = SpinEditBreite3D->value();
    s.Werte.Tiefe = SpinEditTiefe3D->value();
    s.Werte.Gesamttiefe = SpinEditGesamtTiefe3D->value();
    s.Werte.Stellen = SpinEditNachkommastellen->value();
    s.Wuerfel = CheckBoxWuerfel->isChecked();
    s.Erhaben = CheckBoxErhaben->isChecked();
    s.Transparent = CheckBoxTransparent->isChecked();
    s.Optimieren = CheckBoxOptimieren->isChecked();
    s.SchwarzDick = SpeedButtonSchwarzDick->isChecked();
    s.UnitIndex = ComboBoxUnit->currentIndex();
    return s;
}

QString TFormHaupt::StatusText() const { return StatusBar->text(); }

void TFormHaupt::SetStatusText(const QString& text) { StatusBar->setText(text); }

void TFormHaupt::ShowError(const QString& text)
{
    QMessageBox::critical(this, QStringLiteral("KORVANTE"), text);
}

void TFormHaupt::UpdateDimensionPictures()
{
    const bool cube = CheckBoxWuerfel->isChecked();
    const bool embossed = CheckBoxErhaben->isChecked();
    const bool dark = SpeedButtonSchwarzDick->isChecked();
    SpinEditRandBreite->setVisible(cube);
    SpinEditGesamtTiefe3D->setVisible(cube);
    Image1->setVisible(cube);
    UpdateEdgeHint();

    // Exactly one of the four relief drawings shows. Cube and Embossed checked with dark high
    // gives Image3; with Cube unchecked, Embossed is ignored and Image2 or Image2a shows. The
    // depth spin edit moves to y 46 or 72 to match.
    const bool onTop = cube && embossed;
    Image3->setVisible(onTop && dark);
    Image3a->setVisible(onTop && !dark);
    Image2->setVisible(!onTop && dark);
    Image2a->setVisible(!onTop && !dark);
    SpinEditTiefe3D->move(SpinEditTiefe3D->x(), onTop ? 46 : 72);
}

void TFormHaupt::FitPreviewImage()
{
    const QSize size = FitPreviewSize(AspectRatio_, PanelMitte->width(), PanelMitte->height(),
                                      Image->x(), Image->y());
    // Image's own x and y serve as the margins, so a panel narrower than twice them can yield a
    // negative side (width 8 with x 5 gives -2). Such a side is clamped here to 0.
    Image->resize(std::max(0, size.width()), std::max(0, size.height()));
}

void TFormHaupt::Hinweise1Click()
{
    // qobject_cast gives null for an unset window or one that is not a QDialog, and then nothing
    // opens.
    if (auto* dialog = qobject_cast<QDialog*>(FormHinweise_))
        dialog->exec();
}

void TFormHaupt::Ueber1Click()
{
    if (auto* dialog = qobject_cast<QDialog*>(AboutBox_))
        dialog->exec();
}

}  // namespace korvante
