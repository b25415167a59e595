/*
 * Holds the picture, the settings and the preparation, and keeps the prepared picture and figures
 * up to date with them. Each setter bounds its input, compares it with the stored value and does
 * nothing when it is equal; otherwise settingsEdited or preparationEdited run updatePrepared,
 * recompute the figures and emit signals. updatePrepared builds a PreparationInput and compares it
 * with preparedFor_: it uses the picture itself, prepares at once on this thread when the work is
 * small, or starts the background preparation. Background results come back through takePrepared,
 * which drops them once the input has moved on. read_ is the picture as read, picture_ the same or
 * a copy with its frame painted, and prepared_ follows from them.
 */
#include "app/relief_document.h"

#include <QEventLoop>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/lithophane_fields.h"
#include "image/load_picture.h"
#include "relief/mapping.h"
#include "relief/settings_rules.h"

namespace korvante {
namespace {

// Formats with two fixed decimals and parses the text back, e.g. 3.14159 gives "3.14" and then
// 3.14, so the value equals what a two-decimal field shows.
double roundedToHundredths(double value) { return QString::number(value, 'f', 2).toDouble(); }

double rounded(double value, int decimals) { return QString::number(value, 'f', decimals).toDouble(); }

// value rounded to decimals within range; fallback for what is no number.
double boundedStep(double value, int decimals, ValueRange range, double fallback)
{
    // Rounds before clamping; NaN or infinity gives the fallback. Example: 5.678 with 2 decimals
    // in {0, 5} gives 5.68, then 5.
    return std::isfinite(value) ? std::clamp(rounded(value, decimals), range.min, range.max) : fallback;
}

// Every step within its range and the steps that exclude each other apart:
// a pitch wins over a largest side, and the black point stays below the white.
Preparation boundedPreparation(const Preparation& p)
{
    Preparation b;
    // A NaN pitch fails the > 0 test and so becomes 0.
    b.pitch = p.pitch > 0.0 ? boundedStep(p.pitch, kPitchDecimals, kPitchRange, 0.0) : 0.0;
    // A largest side is cleared whenever the bounded pitch is above 0; zero or a negative side
    // becomes 0.
    b.maxSide = b.pitch > 0.0 || p.maxSide <= 0 ? 0 : std::clamp(p.maxSide, kMaxSideMin, kMaxSideMax);
    b.smoothSigma = boundedStep(p.smoothSigma, kSmoothDecimals, kSmoothRange, 0.0);
    b.deterrace = p.deterrace;
    b.gamma = boundedStep(p.gamma, kGammaDecimals, kGammaRange, 1.0);
    // The black point stays at most 1 - kLevelStep, so the white point's range on the next line
    // always has its low end at or below 1.
    b.blackPoint = boundedStep(p.blackPoint, kLevelDecimals, {0.0, 1.0 - kLevelStep}, 0.0);
    // Example: black point 1.0 is bounded to 0.999, so the white point's range is {1.0, 1.0} and
    // it becomes 1.0.
    b.whitePoint = boundedStep(p.whitePoint, kLevelDecimals, {b.blackPoint + kLevelStep, 1.0}, 1.0);
    b.invert = p.invert;
    return b;
}

double boundedMaxError(double value, double reliefDepth)
{
    // Rounded to three decimals, then bounded to 0 … reliefDepth; NaN or infinity gives 0.
    const double rounded = QString::number(value, 'f', kMaxErrorDecimals).toDouble();
    return std::isfinite(rounded) ? std::clamp(rounded, 0.0, reliefDepth) : 0.0;
}

}  // namespace

double boundedLength(double value, ValueRange range)
{
    // The range's bounds are rounded as well, so the result is always a value a two-decimal field
    // holds.
    return std::clamp(roundedToHundredths(value), roundedToHundredths(range.min),
                      roundedToHundredths(range.max));
}

// read_, picture_ and prepared_ start as one shared empty Picture, so picture() and shownPicture()
// have something to return before a load.
ReliefDocument::ReliefDocument(QObject* parent)
    : QObject(parent),
      read_(std::make_shared<const Picture>()),
      picture_(read_),
      prepared_(read_),
      background_(new BackgroundPreparation(this))
{
    // Background results always go through takePrepared, which decides whether they still apply.
    connect(background_, &BackgroundPreparation::prepared, this,
            [this](const PreparationInput& input, const PreparationOutcome& outcome) {
                takePrepared(input, outcome);
            });
}

double ReliefDocument::aspectRatio() const
{
    if (!hasPicture())
        return 1.0;
    return double(picture_->raster.width()) / double(picture_->raster.height());
}

bool ReliefDocument::frameIsUniform(bool bright) const
{
    // The bright frame is compared with the picture's largest gray, the dark one with its
    // smallest.
    return hasPicture() && edgeIsUniform(picture_->raster, bright ? picture_->maxGray : picture_->minGray);
}

bool ReliefDocument::wantsEdgeColour() const
{
    // Asked only for a closed box whose frame is neither all brightest nor all darkest.
    return hasPicture() && settings_.closedBox && !frameIsUniform(true) && !frameIsUniform(false);
}

DocumentSnapshot ReliefDocument::snapshot() const
{
    // prepared_ is null while the preparation computes or after it failed, so the snapshot then
    // carries no picture.
    return {prepared_, normaliseSettings(settings_).settings, fileName_};
}

void ReliefDocument::awaitPrepared()
{
    // Without this return the loop would wait for a preparedChanged that never comes.
    if (preparedState_ != PreparedState::Computing)
        return;
    QEventLoop loop;
    // Each preparedChanged is checked, and the loop ends only once the state has left Computing.
    const auto ended = connect(this, &ReliefDocument::preparedChanged, &loop, [this, &loop] {
        if (preparedState_ != PreparedState::Computing)
            loop.quit();
    });
    loop.exec();
    // The connection is removed so later preparedChanged signals do not reach the destroyed loop.
    disconnect(ended);
}

Resampling ReliefDocument::resampling() const
{
    // A pitch above 0 wins over a largest side.
    if (preparation_.pitch > 0.0)
        return Resampling::Pitch;
    return preparation_.maxSide > 0 ? Resampling::LargestSide : Resampling::None;
}

PixelSize ReliefDocument::gridSize() const
{
    if (!hasPicture())
        return {};
    // Derived from the picture's size and the preparation, so it is known while the prepared
    // picture is still being computed.
    return preparedSize(picture_->raster.width(), picture_->raster.height(), preparation_,
                        settings_.dimensions.width);
}

void ReliefDocument::setPicture(Picture picture, const QString& fileName)
{
    // The new picture replaces read_, and the edge colour is cleared, so picture_ is the unpainted
    // picture.
    read_ = std::make_shared<const Picture>(std::move(picture));
    picture_ = read_;
    edgeBright_.reset();
    fileName_ = fileName;
    // applyRules may raise the box depth through setBoxDepth, which runs the whole edit path of a
    // setting.
    applyRules();
    const bool prepared = updatePrepared();
    recomputeFigures();
    emit pictureChanged();
    // preparedChanged follows pictureChanged, so listeners see the new picture first.
    if (prepared)
        emit preparedChanged();
}

void ReliefDocument::paintEdge(bool bright)
{
    if (!hasPicture())
        return;
    // The frame of the picture as read, so that the last colour chosen is
    // the one painted; a preparation paints it again after its steps.
    auto painted = std::make_shared<Picture>(*read_);
    paintEdgeColour(*painted, bright);
    // A new shared object replaces picture_, so a snapshot holding the old one keeps it unchanged.
    picture_ = std::move(painted);
    // edgeBright_ enters every PreparationInput, so updatePrepared sees a change even when no step
    // changed.
    edgeBright_ = bright;
    const bool prepared = updatePrepared();
    recomputeFigures();
    emit pictureChanged();
    if (prepared)
        emit preparedChanged();
}

void ReliefDocument::setWidth(double width)
{
    const double v = boundedLength(width, kWidthRange);
    // An equal bounded value emits nothing.
    if (v == settings_.dimensions.width)
        return;
    settings_.dimensions.width = v;
    settingsEdited();
}

void ReliefDocument::setReliefDepth(double depth)
{
    const double v = boundedLength(depth, kReliefDepthRange);
    if (v == settings_.dimensions.reliefDepth)
        return;
    settings_.dimensions.reliefDepth = v;
    // A lower depth pulls the largest error down with it, e.g. depth 3.00 lowered to 1.50 turns a
    // largest error of 2.000 into 1.5.
    settings_.maxError = boundedMaxError(settings_.maxError, v);
    settingsEdited();
    emit reliefDepthChanged();
    // Run after the signals, since the new depth may make a rule raise the box depth.
    applyRules();
}

void ReliefDocument::setBoxDepth(double depth)
{
    const double v = boundedLength(depth, kBoxDepthRange);
    if (v == settings_.dimensions.boxDepth)
        return;
    settings_.dimensions.boxDepth = v;
    settingsEdited();
}

void ReliefDocument::setBorderWidth(double width)
{
    const double v = boundedLength(width, kBorderWidthRange);
    if (v == settings_.dimensions.borderWidth)
        return;
    settings_.dimensions.borderWidth = v;
    settingsEdited();
}

void ReliefDocument::setDecimals(int decimals)
{
    const int v = std::clamp(decimals, kDecimalsMin, kDecimalsMax);
    if (v == settings_.dimensions.decimals)
        return;
    settings_.dimensions.decimals = v;
    settingsEdited();
}

void ReliefDocument::setClosedBox(bool closed)
{
    if (closed == settings_.closedBox)
        return;
    settings_.closedBox = closed;
    settingsEdited();
}

void ReliefDocument::setEmbossed(bool embossed)
{
    if (embossed == settings_.embossed)
        return;
    settings_.embossed = embossed;
    settingsEdited();
}

void ReliefDocument::setIgnoreWhite(bool ignore)
{
    if (ignore == settings_.ignoreWhite)
        return;
    settings_.ignoreWhite = ignore;
    settingsEdited();
}

void ReliefDocument::setMergeFlatRuns(bool merge)
{
    if (merge == settings_.mergeFlatRuns)
        return;
    settings_.mergeFlatRuns = merge;
    settingsEdited();
}

void ReliefDocument::setWatertight(bool watertight)
{
    if (watertight == settings_.watertight)
        return;
    settings_.watertight = watertight;
    settingsEdited();
}

void ReliefDocument::setSimplify(bool simplify)
{
    if (simplify == settings_.simplify)
        return;
    settings_.simplify = simplify;
    settingsEdited();
}

void ReliefDocument::setMaxError(double error)
{
    const double v = boundedMaxError(error, settings_.dimensions.reliefDepth);
    if (v == settings_.maxError)
        return;
    settings_.maxError = v;
    settingsEdited();
}

void ReliefDocument::setDarkIsHigh(bool darkIsHigh)
{
    if (darkIsHigh == settings_.darkIsHigh)
        return;
    settings_.darkIsHigh = darkIsHigh;
    settingsEdited();
}

void ReliefDocument::setUnit(LengthUnit unit)
{
    if (unit == settings_.unit)
        return;
    settings_.unit = unit;
    settingsEdited();
}

void ReliefDocument::setShape(ModelShape shape)
{
    if (shape == settings_.shape)
        return;
    settings_.shape = shape;
    settingsEdited();
}

void ReliefDocument::setLithophane(const LithophaneSettings& lithophane)
{
    const LithophaneSettings v = boundedLithophane(lithophane);
    if (v == settings_.lithophane)
        return;
    settings_.lithophane = v;
    settingsEdited();
}

void ReliefDocument::setPreparation(const Preparation& preparation)
{
    // Every step setter ends here, so all preparation edits are bounded the same way.
    preparationEdited(boundedPreparation(preparation));
}

void ReliefDocument::setPitch(double pitch)
{
    editPreparation([&](Preparation& p) {
        // Only a finite, positive pitch is kept; boundedPreparation then rounds it and bounds it
        // to its range.
        p.pitch = std::isfinite(pitch) && pitch > 0.0 ? pitch : 0.0;
        if (p.pitch > 0.0)
            p.maxSide = 0;
    });
}

void ReliefDocument::setMaxSide(int pixels)
{
    editPreparation([&](Preparation& p) {
        p.maxSide = std::max(pixels, 0);
        if (p.maxSide > 0)
            p.pitch = 0.0;
    });
}

void ReliefDocument::setResampling(Resampling resampling)
{
    // Choosing the current kind again keeps its value.
    if (resampling == this->resampling())
        return;
    // Without a picture: a hundred pixels across, a thousand the longer side.
    const std::int32_t w = hasPicture() ? picture_->raster.width() : 100;
    const std::int32_t longer = hasPicture() ? std::max(w, picture_->raster.height()) : 1000;
    switch (resampling) {
    // Both setters run, each through the whole preparation edit path.
    case Resampling::None: setPitch(0.0); setMaxSide(0); break;
    // Example: width 100 over 201 pixels gives pitch 100 / 200 = 0.5, the picture's own spacing; a
    // single column divides by 1.
    case Resampling::Pitch: setPitch(settings_.dimensions.width / std::max(w - 1, 1)); break;
    case Resampling::LargestSide: setMaxSide(longer); break;
    }
}

void ReliefDocument::setSmoothSigma(double sigma)
{
    editPreparation([&](Preparation& p) { p.smoothSigma = sigma; });
}

void ReliefDocument::setDeterrace(bool deterrace)
{
    editPreparation([&](Preparation& p) { p.deterrace = deterrace; });
}

void ReliefDocument::setBlackPoint(double share)
{
    editPreparation([&](Preparation& p) {
        // Held below the current white point; boundedPreparation then applies the range and
        // rounding.
        p.blackPoint = std::isfinite(share) ? std::min(share, p.whitePoint - kLevelStep) : 0.0;
    });
}

void ReliefDocument::setWhitePoint(double share)
{
    editPreparation([&](Preparation& p) {
        p.whitePoint = std::isfinite(share) ? std::max(share, p.blackPoint + kLevelStep) : 1.0;
    });
}

void ReliefDocument::setGamma(double gamma)
{
    editPreparation([&](Preparation& p) { p.gamma = gamma; });
}

void ReliefDocument::setInvert(bool invert)
{
    editPreparation([&](Preparation& p) { p.invert = invert; });
}

void ReliefDocument::editPreparation(const std::function<void(Preparation&)>& change)
{
    // A copy is changed, so preparation_ only ever holds bounded values.
    Preparation p = preparation_;
    change(p);
    setPreparation(p);
}

void ReliefDocument::preparationEdited(const Preparation& edited)
{
    // An edit that bounds to the stored values emits nothing.
    if (edited == preparation_)
        return;
    preparation_ = edited;
    emit preparationChanged();
    // The figures are recomputed only when the prepared picture or its state changed.
    if (updatePrepared()) {
        recomputeFigures();
        emit preparedChanged();
    }
}

PreparationInput ReliefDocument::preparationInput() const
{
    // Only what the steps read, so that a change of anything else keeps the
    // prepared picture.
    PreparationInput input{read_, {}, 0.0, false, edgeBright_};
    if (preparation_.any() && hasPicture()) {
        input.preparation = preparation_;
        // The model width counts only for a pitch, so changing the width while resampling to a
        // largest side keeps the prepared picture.
        input.modelWidth = preparation_.pitch > 0.0 ? settings_.dimensions.width : 0.0;
        input.ignoreWhite = settings_.ignoreWhite;
    }
    return input;
}

bool ReliefDocument::updatePrepared()
{
    const PreparationInput input = preparationInput();
    // Returns false for an unchanged input, so callers emit no preparedChanged.
    if (preparedFor_ == input)
        return false;
    preparedFor_ = input;
    // Any running background work is cancelled before a new result is decided.
    background_->cancel();
    preparationProblem_.clear();
    if (!input.preparation.any()) {
        // Without steps the prepared picture is picture_, which includes a painted edge.
        prepared_ = picture_;
        preparedState_ = PreparedState::Ready;
    } else if (preparationWork(input) <= preparedAtOnce_) {
        const PreparationOutcome outcome = prepareInput(input);
        prepared_ = outcome.picture;
        preparationProblem_ = outcome.problem;
        preparedState_ = prepared_ ? PreparedState::Ready : PreparedState::Failed;
    } else {
        // Large work leaves prepared_ null and the state Computing until takePrepared runs.
        prepared_.reset();
        preparedState_ = PreparedState::Computing;
        background_->start(input);
    }
    return true;
}

void ReliefDocument::takePrepared(const PreparationInput& input, const PreparationOutcome& outcome)
{
    // A result for an input other than the current one is dropped.
    if (preparedFor_ != input)
        return;
    prepared_ = outcome.picture;
    preparationProblem_ = outcome.problem;
    preparedState_ = prepared_ ? PreparedState::Ready : PreparedState::Failed;
    recomputeFigures();
    emit preparedChanged();
}

std::vector<SettingsNote> ReliefDocument::settingsNotes() const
{
    return normaliseSettings(settings_).notes;
}

void ReliefDocument::applyRules()
{
    // The window keeps showing the user's own choices for the rules that only
    // read a combination (simplify while the solid is off); a value the rules
    // change is changed in the document, so its field shows it, and told.
    for (const SettingsNote& note : normaliseSettings(settings_).notes)
        if (note.id == SettingsNoteId::TotalDepthRaised) {
            setBoxDepth(note.value);
            emit settingsNoted(note);
        }
}

void ReliefDocument::settingsEdited()
{
    // The prepared picture is updated before the figures, which read it; settingsChanged comes
    // before preparedChanged.
    const bool prepared = updatePrepared();
    recomputeFigures();
    emit settingsChanged();
    if (prepared)
        emit preparedChanged();
}

void ReliefDocument::recomputeFigures()
{
    // No figures while the prepared picture is computing or has failed.
    if (hasPicture() && prepared_)
        figures_ = computeFigures(*prepared_, settings_);
    else
        figures_.reset();
}

}  // namespace korvante
