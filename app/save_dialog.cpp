#include "app/save_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace korvante {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SaveDialog", text); }

int ValidIndex(int filterIndex)
{
    return filterIndex >= 1 && filterIndex <= SaveDialogFilters().size() ? filterIndex : 1;
}

}  // namespace

QStringList SaveDialogFilters()
{
    // Qt separates the patterns of one filter by spaces.
    return {
        Tr("IGES (*.igs *.iges)"),
        Tr("STL ASCII (*.stl)"),
        Tr("STL Binary (*.stl)"),
        Tr("All (*.*)"),
    };
}

QString SaveDialogSuffix(int filterIndex)
{
    const TOutputKind kind = SaveKindForFilter(filterIndex);
    return kind == TOutputKind::okIges ? QStringLiteral("igs") : QStringLiteral("stl");
}

TOutputKind SaveKindForFilter(int filterIndex) { return OutputKindFor(true, filterIndex); }

QString ProposedSaveName(const QString& lastSaveName, const QString& pictureFileName)
{
    if (!lastSaveName.isEmpty())
        return lastSaveName;
    if (pictureFileName.isEmpty())
        return {};
    const QFileInfo picture(pictureFileName);
    return QDir::cleanPath(picture.absoluteDir().filePath(picture.completeBaseName()));
}

std::optional<TSaveChoice> RunSaveDialog(QWidget* parent, const QString& proposal, int filterIndex)
{
    QFileDialog dialog(parent, Tr("save choose 3D format (Default: IGES)"));
    // The same dialog on every desktop, as the open dialog has.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = SaveDialogFilters();
    dialog.setNameFilters(filters);
    const int index = ValidIndex(filterIndex);
    dialog.selectNameFilter(filters.at(index - 1));
    // The dialog adds the extension itself, so that it asks about replacing
    // the file that will really be written.
    dialog.setDefaultSuffix(SaveDialogSuffix(index));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters](const QString& filter) {
                         dialog.setDefaultSuffix(SaveDialogSuffix(ValidIndex(filters.indexOf(filter) + 1)));
                     });
    if (!proposal.isEmpty())
        dialog.selectFile(proposal);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    TSaveChoice choice;
    choice.FileName = QDir::cleanPath(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
    choice.FilterIndex = ValidIndex(filters.indexOf(dialog.selectedNameFilter()) + 1);
    return choice;
}

}  // namespace korvante
