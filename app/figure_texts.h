#pragma once
// The figures of the "3D Area" group as the window words them: the counts,
// lengths and size estimates of a document in the user's numbers, and which
// estimate warns and why. Worked out from the document and the background
// count alone, so what the labels say follows from what the document holds.
#include <QString>
#include <optional>
#include <vector>

#include "app/relief_document.h"
#include "app/solid_count.h"
#include "writers/output_format.h"

namespace korvante {

// One size estimate as its row shows it.
struct SizeText {
    FormatId format = FormatId::Iges;
    QString value;
    // "kB" or "MB" and its hint; empty while the solid is being counted,
    // when the row keeps the unit it had.
    QString unit;
    QString unitHint;
    // Shown in red: above 2000 MB, or more surfaces than the format holds.
    bool warns = false;
    // Why the format cannot hold the surfaces (surfaceLimitProblem).
    std::optional<QString> limitProblem;
};

struct FigureTexts {
    QString surfaces;
    QString triangles;     // "computing…" until the background count is in
    QString reliefHeight;
    QString resolutionXY;  // "-" for a picture without cells
    std::vector<SizeText> sizes;  // in the order of the format table
    // "1:25,000" in the user's digits: the ground the relief's width stands
    // for, for an elevation grid with a cell size; empty otherwise.
    QString scale;
};

// None without a picture. counted is the background count of the document's
// mesh, none while it runs (see countedInBackground). While the prepared
// picture is computed every figure is an ellipsis; when it cannot be made,
// "-".
std::optional<FigureTexts> figureTexts(const ReliefDocument& document,
                                       const std::optional<SolidCounts>& counted);

// Resolution Z, the one figure that follows the depth before a picture is
// loaded: "0" until there are two gray levels of the prepared picture to
// share the depth.
QString resolutionZText(const ReliefDocument& document);

// "1:25,000", or "4:1" for a model larger than its ground, the thousands set
// apart as the user's locale does.
QString scaleText(double denominator);

}  // namespace korvante
