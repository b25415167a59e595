#pragma once
// What the main window shows and a pass reads: the picture, its file name,
// the relief settings, the preparation of the picture and the figures derived
// from them. The window turns user actions into changes of the document and
// shows what it holds, so no value is ever read back from a control.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/picture_preparation.h"
#include "relief/figures.h"
#include "relief/height_raster.h"
#include "relief/prepare/preparation.h"
#include "relief/relief_settings.h"
#include "relief/settings_rules.h"

namespace korvante {

// Everything a pass reads, taken at its start: the settings normalised and
// the prepared picture. The picture is shared and never changed in place, so
// the user may go on while the pass runs.
struct DocumentSnapshot {
    std::shared_ptr<const Picture> picture;
    ReliefSettings settings;
    QString fileName;
};

// Where the picture the relief is made of stands.
enum class PreparedState {
    Ready,      // made (the picture itself without a preparation)
    Computing,  // being prepared in the background
    Failed,     // cannot be prepared; preparationProblem() tells why
};

// How the picture is resampled: not, to a pitch, or to a largest side.
enum class Resampling { None, Pitch, LargestSide };

class ReliefDocument : public QObject {
    Q_OBJECT

public:
    explicit ReliefDocument(QObject* parent = nullptr);

    bool hasPicture() const { return picture_->loaded(); }
    // An empty picture until the first one is set.
    const Picture& picture() const { return *picture_; }
    const QString& fileName() const { return fileName_; }
    const ReliefSettings& settings() const { return settings_; }
    // The figures of the prepared picture under the settings; none without a
    // picture or while there is no prepared one.
    const std::optional<Figures>& figures() const { return figures_; }

    const Preparation& preparation() const { return preparation_; }
    Resampling resampling() const;
    // The picture the relief is made of: the picture itself without a
    // preparation, null while it is computed or when it failed.
    const std::shared_ptr<const Picture>& prepared() const { return prepared_; }
    PreparedState preparedState() const { return preparedState_; }
    // What the window shows of the picture: the prepared one, the picture
    // itself until that is made or when it cannot be.
    std::shared_ptr<const Picture> shownPicture() const { return prepared_ ? prepared_ : picture_; }
    // Why the picture cannot be prepared, in the user's words; empty unless
    // it failed.
    const QString& preparationProblem() const { return preparationProblem_; }
    // The size of the relief's grid, known before the picture is prepared;
    // the picture's own without a preparation, 0 x 0 without a picture.
    PixelSize gridSize() const;
    // Width over height of the picture, 1 without one.
    double aspectRatio() const;
    // Whether the picture's one-pixel frame is all in its darkest gray (bright:
    // its brightest); false without a picture.
    bool frameIsUniform(bool bright) const;
    // A box around a frame of mixed grays gets ragged walls where the relief
    // meets it: the user is asked for an edge colour while this holds.
    bool wantsEdgeColour() const;

    // The picture a pass reads is the prepared one, null unless it is ready.
    DocumentSnapshot snapshot() const;
    // Returns once the prepared picture is ready or has failed, handling
    // events meanwhile.
    void awaitPrepared();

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
    // A lithophane instead of the relief; each keeps its own settings.
    void setShape(ModelShape shape);
    // Every field bounded to its range and rounded as its field shows it
    // (boundedLithophane).
    void setLithophane(const LithophaneSettings& lithophane);

    // The steps of the preparation, each bounded to its range and rounded
    // to its field's decimals. A pitch and a largest side exclude each
    // other: setting one above 0 turns the other off, 0 turns it off.
    void setPreparation(const Preparation& preparation);
    void setPitch(double pitch);
    void setMaxSide(int pixels);
    // A resampling chosen without its value starts at the picture's own
    // pitch or longer side, so the grid stays as it was until changed.
    void setResampling(Resampling resampling);
    void setSmoothSigma(double sigma);
    void setDeterrace(bool deterrace);
    // The black point stays below the white point by a step of its field.
    void setBlackPoint(double share);
    void setWhitePoint(double share);
    void setGamma(double gamma);
    void setInvert(bool invert);

    // Work up to this much is prepared at once on the calling thread, more
    // in the background (see preparationWork).
    void setPreparedAtOnce(std::int64_t work) { preparedAtOnce_ = work; }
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
    // A step of the preparation changed.
    void preparationChanged();
    // The prepared picture or its state changed; the figures with it.
    void preparedChanged();

private:
    void settingsEdited();
    // The preparation with one change, bounded.
    void editPreparation(const std::function<void(Preparation&)>& change);
    void preparationEdited(const Preparation& edited);
    void recomputeFigures();
    void applyRules();
    PreparationInput preparationInput() const;
    // Makes or starts the prepared picture when what it follows changed;
    // whether the prepared picture or its state changed.
    bool updatePrepared();
    void takePrepared(const PreparationInput& input, const PreparationOutcome& outcome);

    // As read; picture_ is it with the edge colour painted.
    std::shared_ptr<const Picture> read_;
    std::optional<bool> edgeBright_;
    std::shared_ptr<const Picture> picture_;
    QString fileName_;
    ReliefSettings settings_;
    Preparation preparation_;
    std::optional<Figures> figures_;

    std::shared_ptr<const Picture> prepared_;
    std::optional<PreparationInput> preparedFor_;
    PreparedState preparedState_ = PreparedState::Ready;
    QString preparationProblem_;
    BackgroundPreparation* background_;
    std::int64_t preparedAtOnce_ = kPreparedAtOnce;
};

// The fields of the preparation show this many decimals.
inline constexpr int kPitchDecimals = 3;
inline constexpr int kLevelDecimals = 3;
// The black point keeps this far below the white point.
inline constexpr double kLevelStep = 0.001;
inline constexpr int kSmoothDecimals = 2;
inline constexpr int kGammaDecimals = 2;

// The field of the largest error shows this many decimals.
inline constexpr int kMaxErrorDecimals = 3;

// A length as a field with two decimals and this range holds it.
double boundedLength(double value, ValueRange range);

}  // namespace korvante
