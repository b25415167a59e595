#pragma once
// The "save choose 3D format" dialog of the save command: the proposed name,
// the format filters, and the extension a typed name gets.
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "relief/model.h"
#include "writers/output_format.h"

class QFileDialog;
class QWidget;

namespace korvante {

// Every format a relief can be saved in, by family and in table order, as
// running text: "IGES, STL, 3MF or OBJ".
QString savedFormatList();

// The filters in their order; a filter index counts them from 1.
QStringList saveDialogFilters();

// The filters the dialog offers for a model of this kind, in their order,
// then "All": every format for a relief's pieces (a format of meshes only
// saves its watertight solid), those that hold meshes for a mesh.
QStringList saveDialogFilters(ModelKind kind);

// The extension (without the point) that a name typed without one gets under
// the filter with this index: the first of its format's, "igs" under "All".
QString saveDialogSuffix(int filterIndex);

// The format a filter index stands for: the formats in their table order
// (1 IGES, 2 STL ASCII, 3 STL binary, 4 3MF, 5 OBJ), anything else ("All")
// IGES.
FormatId saveFormatForFilter(int filterIndex);

// The format a save writes: the one a known extension typed by the user
// names when it is not one of the filter's own (so "relief.stl" under the
// IGES filter writes STL, as the command line does), else the filter's; under
// "All" without a known extension, the first format offered for the model.
FormatId saveFormatOf(const QString& fileName, int filterIndex, ModelKind kind);

// The chosen filter as the settings store it, and back: the format's
// command-line name ("stl-binary"), or "all" for the "All" filter. A name
// is read in any letter case; an unknown one reads as 1.
QString saveFilterName(int filterIndex);
int saveFilterNamed(const QString& name);

// The filter of a number stored by its row, as settings written before the
// names hold it: 1 IGES, 2 STL ASCII, 3 STL binary, 4 "All" (the last row
// when only those existed), 5 3MF, 6 OBJ. Anything unknown reads as 1.
int saveFilterOfStored(int stored);

// The name the dialog proposes: the previous save's name once there was one,
// else the picture's own name without its extension, in its folder (a point
// in a folder name stays); empty without a picture.
QString proposedSaveName(const QString& lastSaveName, const QString& pictureFileName);

struct SaveChoice {
    QString fileName;     // absolute path, with the extension added if none was typed
    int filterIndex = 1;  // counts saveDialogFilters() from 1
};

// The dialog, ready to run, with the proposal, offering the filters of the
// model's kind and showing the one of filterIndex (the first offered when
// that one is not). It asks before an existing file is replaced.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& proposal, int filterIndex,
                                            ModelKind kind = ModelKind::Pieces);

// What the dialog holds as the user's choice: its first selected file and
// its filter; none without a file.
std::optional<SaveChoice> saveChoiceOf(const QFileDialog& dialog);

// Runs the dialog of makeSaveDialog; empty when the user cancels.
std::optional<SaveChoice> runSaveDialog(QWidget* parent, const QString& proposal, int filterIndex,
                                        ModelKind kind);

}  // namespace korvante
