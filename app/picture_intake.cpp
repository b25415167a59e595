// Picture intake in the main window: the open command, loading, statistics,
// the edge hint and the edge colour command.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <new>

#include "app/form_haupt.h"
#include "app/number_format.h"
#include "app/open_picture_dialog.h"
#include "app/preview_image.h"
#include "app/speed_button_group.h"
#include "image/load_picture.h"
#include "relief/mapping.h"

namespace korvante {
namespace {

// Restores the normal cursor however the command ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QImage ToImage(const GrayRaster& raster)
{
    QImage image(raster.Width(), raster.Height(), QImage::Format_Grayscale8);
    if (image.isNull())
        return image;
    for (int y = 0; y < raster.Height(); ++y)
        std::copy_n(raster.Row(y), raster.Width(), image.scanLine(y));
    return image;
}

const QColor kHintRed(255, 0, 0);
const QColor kHintGray(128, 128, 128);

}  // namespace

void TFormHaupt::Oeffnen1Click()
{
    const QString fileName = RunOpenPictureDialog(this);
    if (!fileName.isEmpty())
        LoadPicture(fileName);
}

bool TFormHaupt::LoadPicture(const QString& fileName)
{
    const QString shownName = QDir::toNativeSeparators(fileName);
    // The previous picture stays in place until the new one is read
    // completely, so a failed read leaves everything as it was.
    TPicture loaded;
    QString error;
    {
        WaitCursor wait;
        try {
            loaded = LoadPictureFile(QFile::encodeName(fileName).toStdString());
        } catch (const std::bad_alloc&) {
            error = tr("%1: the picture is too large for the memory available.").arg(shownName);
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
            if (!error.contains(fileName) && !error.contains(QFileInfo(fileName).fileName()))
                error = tr("%1: %2").arg(shownName, error);
        }
    }
    if (!error.isEmpty()) {
        ShowError(error);
        return false;
    }
    Picture_ = std::move(loaded);
    WaitCursor wait;
    PictureFileName_ = fileName;
    AddRecentFile(fileName, Neuffnen1);
    Neuffnen1->menuAction()->setEnabled(true);
    AspectRatio_ = double(Picture_.Raster.Width()) / double(Picture_.Raster.Height());
    FitPreviewImage();

    switch (Picture_.Type) {
    case TPictureType::Color:
        LabelFarbig->setText(tr("Color image"));
        SetStatusText(tr("Color image converted in grayscale"));
        break;
    case TPictureType::BlackWhite: LabelFarbig->setText(tr("Black/white")); break;
    case TPictureType::Grayscale: LabelFarbig->setText(tr("Grayscale")); break;
    }
    LabelMaxZ->setText(QString::number(Picture_.MaxGray));
    LabelminZ->setText(QString::number(Picture_.MinGray));

    ShowPictureInPreview();
    ShowPictureStatistics();
    SpinEditBreite3DChange();
    SpinEditTiefe3DChange();

    Speichern1->setEnabled(true);
    N3Dgerendert->setEnabled(true);
    ButtonRandSchwarz->setEnabled(true);
    ButtonRandWeiss->setEnabled(true);

    EdgeButtons->SetAllowAllUp(true);
    EdgeButtons->SetDown(ButtonRandSchwarz, EdgeIsUniform(Picture_.MinGray));
    if (EdgeIsUniform(Picture_.MaxGray))
        EdgeButtons->SetDown(ButtonRandWeiss, true);
    else
        ButtonRandWeiss->setChecked(false);

    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    SetStatusText(tr("File %1 loaded").arg(shownName));
    Image->setToolTip(tr("Preview grayscale image") + QLatin1Char('\n') + shownName);
    UpdateEdgeHint();
    return true;
}

void TFormHaupt::ShowPictureInPreview() { Image->SetPicture(ToImage(Picture_.Raster)); }

void TFormHaupt::ShowPictureStatistics()
{
    const std::int64_t w = Picture_.Raster.Width();
    const std::int64_t h = Picture_.Raster.Height();
    LabelBreite->setText(QString::number(w));
    LabelHoehe->setText(QString::number(h));
    LabelPixel->setText(FormatMinus14_0n(static_cast<double>(w * h)));
    LabelGraustufen->setText(QString::number(Picture_.GrayLevelCount));
}

bool TFormHaupt::EdgeIsUniform(std::uint8_t v) const
{
    return Picture_.Loaded() && korvante::EdgeIsUniform(Picture_.Raster, v);
}

void TFormHaupt::UpdateEdgeHint()
{
    if (!Picture_.Loaded())
        return;
    LabelHinweisRandFarbe->setVisible(CheckBoxWuerfel->isChecked() && !EdgeIsUniform(Picture_.MaxGray) &&
                                      !EdgeIsUniform(Picture_.MinGray));
}

void TFormHaupt::ButtonRandSchwarzClick(QToolButton* sender)
{
    if (!Picture_.Loaded())
        return;
    EdgeButtons->SetAllowAllUp(false);
    PaintEdgeColour(Picture_, sender == ButtonRandWeiss);
    ShowPictureInPreview();
    SetStatusText(tr("Edgecolor changed"));
    RefreshAllFigures();
    UpdateEdgeHint();
}

void TFormHaupt::TimerBlinkenTimer()
{
    // A hidden hint keeps its colour and reappears in it.
    if (LabelHinweisRandFarbe->isHidden())
        return;
    QPalette pal = LabelHinweisRandFarbe->palette();
    const bool red = pal.color(QPalette::WindowText) == kHintRed;
    pal.setColor(QPalette::WindowText, red ? kHintGray : kHintRed);
    LabelHinweisRandFarbe->setPalette(pal);
}

}  // namespace korvante
