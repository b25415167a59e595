// The lithophane's calibration in the main window: the test print of steps
// saved for the settings of the moment, and the transmittance read from a
// photo of it, which then becomes the lithophane's light-true transmittance.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <exception>

#include "app/error_text.h"
#include "app/lithophane_fields.h"
#include "app/main_window.h"
#include "app/pass_lock.h"
#include "app/save_dialog.h"
#include "app/user_dialogs.h"
#include "image/load_picture.h"
#include "relief/errors.h"
#include "relief/lithophane/calibration_photo.h"
#include "relief/lithophane/calibration_wedge.h"
#include "writers/export.h"

namespace korvante {
namespace {

// The STL binary filter, which any slicer opens.
constexpr int kWedgeFilter = 3;

}  // namespace

void MainWindow::saveCalibrationWedge()
{
    const std::optional<SaveChoice> choice =
        dialogs_->chooseSaveFile(this, QStringLiteral("wedge.stl"), kWedgeFilter, ModelKind::Mesh);
    if (!choice)
        return;
    // The absolute path is used both for choosing the format and, with native separators, for the
    // writer and for every message, so all of them name the same file.
    const QString path = QFileInfo(choice->fileName).absoluteFilePath();
    const std::string file = QDir::toNativeSeparators(path).toStdString();
    // The format comes from the path together with the filter the user picked, limited to mesh
    // formats, so a name typed without the STL extension can still resolve to a mesh writer.
    const FormatId format = saveFormatOf(path, choice->filterIndex, ModelKind::Mesh);
    const ReliefSettings& settings = document_->settings();
    try {
        // Scoped to the try block, so the lock ends whether the export returns or throws, before
        // any error box or status text is shown.
        PassLock lock(*this);
        // The wedge is its own picture and its own settings derived from the document's current
        // ones; the document's picture and settings are only read, not replaced.
        exportRelief(wedgePicture(), wedgeSettings(settings), {format, file, file});
    } catch (...) {
        // Every exception, a memory failure included, becomes one message naming the file; the
        // return keeps the status line from claiming a save that did not happen.
        showError(failureText(std::current_exception(), QDir::toNativeSeparators(path),
                              tr("%1: not enough memory to save this relief").arg(QDir::toNativeSeparators(path))));
        return;
    }
    // The default locale gives the thicknesses the user's decimal separator, to kThicknessDecimals
    // places; they are the document's thinnest and thickest values, which the wedge's step range
    // is reported as.
    const QLocale locale;
    setStatusText(tr("File %1 saved as a calibration wedge of %2 steps, %3 to %4 mm thick")
                      .arg(QDir::toNativeSeparators(path))
                      .arg(kWedgeSteps)
                      .arg(locale.toString(settings.lithophane.thinnest, 'f', kThicknessDecimals),
                           locale.toString(settings.lithophane.thickest, 'f', kThicknessDecimals)));
}

void MainWindow::calibrateFromPhoto()
{
    const std::optional<QString> chosen = dialogs_->chooseOpenFile(this, openFolder_);
    if (!chosen)
        return;
    const QString shown = QDir::toNativeSeparators(QFileInfo(*chosen).absoluteFilePath());
    WedgePhotoReading reading;
    try {
        PassLock lock(*this);
        // Loading the file and reading the wedge share one try, so a file that cannot be decoded
        // and a photo with no usable wedge reach the same handlers and leave the settings
        // untouched.
        reading = readWedgePhoto(loadPictureFile(chosen->toStdString()).raster, document_->settings());
    } catch (const Error& e) {
        // A photo that shows no usable wedge is named as a file that cannot be read is.
        showError(e.path().empty() ? tr("%1: %2").arg(shown, errorText(e)) : errorText(e));
        return;
    } catch (...) {
        // Anything other than an Error, such as a failed allocation for a large photo, gets the
        // memory wording with the file's name.
        showError(failureText(std::current_exception(), shown,
                              tr("%1: the picture is too large for the memory available.").arg(shown)));
        return;
    }
    // A copy of the current lithophane settings with only the light mapping and transmittance
    // changed, handed back in one call, so the other plate settings stay as they were.
    LithophaneSettings l = document_->settings().lithophane;
    l.light = LightMapping::True;
    l.transmittance = reading.fit.transmittance;
    document_->setLithophane(l);
    const QLocale locale;
    // Transmittance and residual are shown to three decimals, with the number of wedge steps the
    // fit actually used.
    setStatusText(tr("Calibrated from %1: 1 mm lets through %2 of the light (%3 steps, residual %4); "
                     "light-true lithophanes use it")
                      .arg(shown, locale.toString(reading.fit.transmittance, 'f', 3))
                      .arg(reading.fit.stepsUsed)
                      .arg(locale.toString(reading.fit.residual, 'f', 3)));
}

}  // namespace korvante
