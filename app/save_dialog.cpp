/*
 * Builds the save dialog's filter list from the output format table and maps between a filter
 * index, a stored setting and the format a save writes. It also sets up the dialog and reads the
 * user's choice back from it. A filter index always counts the full list from saveDialogFilters(),
 * with "All" last, even when the dialog shows only the filters offered for the model's kind.
 * makeSaveDialog and saveChoiceOf translate between the two lists by the filters' text.
 */
#include "app/save_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <iterator>

namespace korvante {
namespace {

// Anything outside the full list, including the 0 that indexOf's -1 plus one gives, reads as the
// first filter; the "All" index, one past the formats, stays valid.
int validIndex(int filterIndex)
{
    return filterIndex >= 1 && filterIndex <= saveDialogFilters().size() ? filterIndex : 1;
}

// A format of meshes only saves a relief as its watertight solid, so every
// format takes a relief; a mesh only those that hold meshes.
bool offered(const OutputFormat& format, ModelKind kind)
{
    return kind == ModelKind::Pieces || holds(format.holds, kind);
}

}  // namespace

// Each family is collected once, in table order; all but the last are joined with commas and the
// last is added with "or", while a single family is returned alone.
QString savedFormatList()
{
    // A family is the first word of its formats' names: "STL" of "STL ASCII"
    // and "STL binary".
    QStringList families;
    for (const OutputFormat& format : outputFormats()) {
        const QString family = QString::fromLatin1(format.name).section(QLatin1Char(' '), 0, 0);
        if (!families.contains(family))
            families << family;
    }
    const QString last = families.takeLast();
    if (families.isEmpty())
        return last;
    return QCoreApplication::translate("SaveDialog", "%1 or %2")
        .arg(families.join(QLatin1String(", ")), last);
}

// "All" comes last, so its index equals the list's size, which saveFormatOf, saveFilterName,
// saveFilterNamed and saveFilterOfStored compare against.
QStringList saveDialogFilters()
{
    QStringList filters;
    for (const OutputFormat& format : outputFormats())
        filters << QCoreApplication::translate("OutputFormat", format.dialogFilter);
    filters << QCoreApplication::translate("SaveDialog", "All (*.*)");
    return filters;
}

// Positions here differ from the full list whenever a format is left out, so only the filter texts
// match between the two.
QStringList saveDialogFilters(ModelKind kind)
{
    QStringList filters;
    for (const OutputFormat& format : outputFormats())
        if (offered(format, kind))
            filters << QCoreApplication::translate("OutputFormat", format.dialogFilter);
    filters << QCoreApplication::translate("SaveDialog", "All (*.*)");
    return filters;
}

// Under "All", or any index past the formats, saveFormatForFilter yields IGES, so the suffix is
// IGES's first extension.
QString saveDialogSuffix(int filterIndex)
{
    // The extension without its point.
    return QString::fromLatin1(outputFormat(saveFormatForFilter(filterIndex)).extensions.front() + 1);
}

// Index i stands for formats[i - 1]; the "All" index falls through to IGES.
FormatId saveFormatForFilter(int filterIndex)
{
    const auto& formats = outputFormats();
    if (filterIndex >= 1 && filterIndex <= static_cast<int>(formats.size()))
        return formats[static_cast<std::size_t>(filterIndex - 1)].id;
    return FormatId::Iges;
}

namespace {

constexpr QLatin1String kAllFilterName("all");

// The inverse of saveFormatForFilter: the table position plus one, and 1 for a format not in the
// table.
int filterOfFormat(FormatId id)
{
    const auto& formats = outputFormats();
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i].id == id)
            return static_cast<int>(i) + 1;
    return 1;
}

}  // namespace

// The filter's own extensions are tried first, so a name ending in one of them keeps the chosen
// format even if formatForExtension would name another for that extension.
FormatId saveFormatOf(const QString& fileName, int filterIndex, ModelKind kind)
{
    const int index = validIndex(filterIndex);
    const std::string extension = QFileInfo(fileName).suffix().toLower().toStdString();
    const bool all = index == saveDialogFilters().size();
    if (!all) {
        const OutputFormat& chosen = outputFormat(saveFormatForFilter(index));
        for (const char* own : chosen.extensions)
            if (extension == own + 1)
                return chosen.id;
    }
    // formatForExtension is given the whole name in the file system's encoding, not only the
    // suffix.
    if (const std::optional<FormatId> named = formatForExtension(QFile::encodeName(fileName).toStdString()))
        return *named;
    if (!all)
        return saveFormatForFilter(index);
    // For a relief's pieces every format is offered, so this is the table's first format.
    for (const OutputFormat& format : outputFormats())
        if (offered(format, kind))
            return format.id;
    // Reached only when no format is offered for the kind.
    return FormatId::Iges;
}

QString saveFilterName(int filterIndex)
{
    const int index = validIndex(filterIndex);
    if (index == saveDialogFilters().size())
        return kAllFilterName;
    return QString::fromLatin1(outputFormats()[static_cast<std::size_t>(index - 1)].cliName);
}

// The name is lowered before both comparisons, so "ALL" and "Stl-Binary" match too.
int saveFilterNamed(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == kAllFilterName)
        return saveDialogFilters().size();
    const std::optional<FormatId> format = formatNamed(lower.toStdString());
    return format ? filterOfFormat(*format) : 1;
}

// Example: a stored 4 returns saveDialogFilters().size(), the current "All" row however many
// formats follow, and a stored 5 returns whatever row 3MF has now.
int saveFilterOfStored(int stored)
{
    // What each number stood for in the store, fixed whatever rows the
    // dialog shows; none stands for "All".
    static const std::optional<FormatId> kNumbered[] = {
        FormatId::Iges,    FormatId::StlAscii, FormatId::StlBinary,
        std::nullopt,      FormatId::ThreeMf,  FormatId::Obj};
    if (stored < 1 || stored > static_cast<int>(std::size(kNumbered)))
        return 1;
    const std::optional<FormatId>& format = kNumbered[stored - 1];
    return format ? filterOfFormat(*format) : saveDialogFilters().size();
}

// Example: "/pics/my.photo.png" proposes "/pics/my.photo", because completeBaseName drops only the
// last suffix; a relative picture name gets an absolute folder.
QString proposedSaveName(const QString& lastSaveName, const QString& pictureFileName)
{
    if (!lastSaveName.isEmpty())
        return lastSaveName;
    if (pictureFileName.isEmpty())
        return {};
    const QFileInfo picture(pictureFileName);
    return QDir::cleanPath(picture.absoluteDir().filePath(picture.completeBaseName()));
}

// The dialog is given only the offered filters, yet filterIndex counts the full list, so the
// filter to show is found by its text.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& proposal, int filterIndex,
                                            ModelKind kind)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QCoreApplication::translate("SaveDialog", "save choose 3D format (Default: IGES)"));
    // The same dialog on every desktop, as the open dialog has.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QStringList filters = saveDialogFilters();
    const QStringList offered = saveDialogFilters(kind);
    dialog->setNameFilters(offered);
    int index = validIndex(filterIndex);
    // When the wanted filter is not offered, the first offered one's position in the full list is
    // used, so the default suffix matches the filter shown.
    if (!offered.contains(filters.at(index - 1)))
        index = filters.indexOf(offered.constFirst()) + 1;
    dialog->selectNameFilter(filters.at(index - 1));
    // The dialog adds the extension itself, so that it asks about replacing
    // the file that will really be written.
    dialog->setDefaultSuffix(saveDialogSuffix(index));
    QFileDialog* shown = dialog.get();
    // The lambda keeps its own copy of the full list; an unknown text gives indexOf -1, which
    // validIndex turns into 1.
    QObject::connect(shown, &QFileDialog::filterSelected, shown, [shown, filters](const QString& filter) {
        shown->setDefaultSuffix(saveDialogSuffix(validIndex(filters.indexOf(filter) + 1)));
    });
    if (!proposal.isEmpty())
        dialog->selectFile(proposal);
    return dialog;
}

std::optional<SaveChoice> saveChoiceOf(const QFileDialog& dialog)
{
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    SaveChoice choice;
    // Made absolute, and cleaned of "." and ".." parts.
    choice.fileName = QDir::cleanPath(QFileInfo(files.constFirst()).absoluteFilePath());
    // Looked up in the full list, so the index counts saveDialogFilters() whichever filters were
    // shown.
    choice.filterIndex = validIndex(saveDialogFilters().indexOf(dialog.selectedNameFilter()) + 1);
    return choice;
}

std::optional<SaveChoice> runSaveDialog(QWidget* parent, const QString& proposal, int filterIndex,
                                        ModelKind kind)
{
    // The unique_ptr destroys the dialog on either return.
    const std::unique_ptr<QFileDialog> dialog = makeSaveDialog(parent, proposal, filterIndex, kind);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return saveChoiceOf(*dialog);
}

}  // namespace korvante
