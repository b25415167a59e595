#pragma once
// What the main window shows and a pass reads: the picture, its file name,
// the relief settings and the figures derived from them. The window turns
// user actions into changes of the document and shows what it holds, so no
// value is ever read back from a control.
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "relief/figures.h"
#include "relief/height_raster.h"
#include "relief/relief_settings.h"
#include "relief/settings_rules.h"

namespace korvante {

// Everything a pass reads, taken at its start: the settings normalised. The
// picture is shared and never changed in place, so the user may go on while
// the pass runs.
struct DocumentSnapshot {
    std::shared_ptr<const Picture> picture;
    ReliefSettings settings;
    QString fileName;
};

class ReliefDocument : public QObject {
    Q_OBJECT

public:
    explicit ReliefDocument(QObject* parent = nullptr);

    bool hasPicture() const { return picture_->loaded(); }
    // An empty picture until the first one is set.
    const Picture& picture() const { return *picture_; }
    const QString& fileName() const { return fileName_; }
    const ReliefSettings& settings() const { return settings_; }
    // The figures of the picture under the settings; none without a picture.
    const std::optional<Figures>& figures() const { return figures_; }
    // Width over height of the picture, 1 without one.
    double aspectRatio() const;
    // Whether the picture's one-pixel frame is all in its darkest gray (bright:
    // its brightest); false without a picture.
    bool frameIsUniform(bool bright) const;
    // A box around a frame of mixed grays gets ragged walls where the relief
    // meets it: the user is asked for an edge colour while this holds.
    bool wantsEdgeColour() const;

    DocumentSnapshot snapshot() const;

    // A new picture also raises a recessed box's total depth to the depth.
    void setPicture(Picture picture, const QString& fileName);
    // Paints the one-pixel frame of the picture in its darkest or brightest
    // gray; a pass that holds the previous picture keeps it unchanged.
    void paintEdge(bool bright);

    // Lengths are rounded to two decimals and bounded to their ranges, as
    // the fields that show them would. A change of the depth raises a
    // recessed box's total depth to it.
    void setWidth(double width);
    void setReliefDepth(double depth);
    void setBoxDepth(double depth);
    void setBorderWidth(double width);
    void setDecimals(int decimals);
    void setClosedBox(bool closed);
    void setEmbossed(bool embossed);
    void setIgnoreWhite(bool ignore);
    void setMergeFlatRuns(bool merge);
    void setWatertight(bool watertight);
    // Simplify applies to the watertight solid only (normaliseSettings); the
    // choice is kept while the solid is off.
    void setSimplify(bool simplify);
    // Rounded to the field's three decimals and bounded to 0 … the relief
    // depth; a smaller depth lowers it with it.
    void setMaxError(double error);
    void setDarkIsHigh(bool darkIsHigh);
    void setUnit(LengthUnit unit);

    // What the rules between the settings make of the user's choices, and
    // why (see normaliseSettings).
    std::vector<SettingsNote> settingsNotes() const;

signals:
    void pictureChanged();
    void settingsChanged();
    // Only the relief depth, apart from every other setting: it alone shows a
    // figure before a picture is loaded.
    void reliefDepthChanged();
    // A rule between the settings changed a value the user had set.
    void settingsNoted(const korvante::SettingsNote& note);

private:
    void settingsEdited();
    void recomputeFigures();
    void applyRules();

    std::shared_ptr<const Picture> picture_;
    QString fileName_;
    ReliefSettings settings_;
    std::optional<Figures> figures_;
};

// The field of the largest error shows this many decimals.
inline constexpr int kMaxErrorDecimals = 3;

// A length as a field with two decimals and this range holds it.
double boundedLength(double value, ValueRange range);

}  // namespace korvante
