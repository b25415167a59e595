#include "app/relief_document.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "image/load_picture.h"
#include "relief/mapping.h"
#include "relief/settings_rules.h"

namespace korvante {
namespace {

double roundedToHundredths(double value) { return QString::number(value, 'f', 2).toDouble(); }

double boundedMaxError(double value, double reliefDepth)
{
    const double rounded = QString::number(value, 'f', kMaxErrorDecimals).toDouble();
    return std::isfinite(rounded) ? std::clamp(rounded, 0.0, reliefDepth) : 0.0;
}

}  // namespace

double boundedLength(double value, ValueRange range)
{
    return std::clamp(roundedToHundredths(value), roundedToHundredths(range.min),
                      roundedToHundredths(range.max));
}

ReliefDocument::ReliefDocument(QObject* parent)
    : QObject(parent), picture_(std::make_shared<const Picture>())
{
}

double ReliefDocument::aspectRatio() const
{
    if (!hasPicture())
        return 1.0;
    return double(picture_->raster.width()) / double(picture_->raster.height());
}

bool ReliefDocument::frameIsUniform(bool bright) const
{
    return hasPicture() && edgeIsUniform(picture_->raster, bright ? picture_->maxGray : picture_->minGray);
}

bool ReliefDocument::wantsEdgeColour() const
{
    return hasPicture() && settings_.closedBox && !frameIsUniform(true) && !frameIsUniform(false);
}

DocumentSnapshot ReliefDocument::snapshot() const
{
    return {picture_, normaliseSettings(settings_).settings, fileName_};
}

void ReliefDocument::setPicture(Picture picture, const QString& fileName)
{
    picture_ = std::make_shared<const Picture>(std::move(picture));
    fileName_ = fileName;
    applyRules();
    recomputeFigures();
    emit pictureChanged();
}

void ReliefDocument::paintEdge(bool bright)
{
    if (!hasPicture())
        return;
    auto painted = std::make_shared<Picture>(*picture_);
    paintEdgeColour(*painted, bright);
    picture_ = std::move(painted);
    recomputeFigures();
    emit pictureChanged();
}

void ReliefDocument::setWidth(double width)
{
    const double v = boundedLength(width, kWidthRange);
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
    settings_.maxError = boundedMaxError(settings_.maxError, v);
    settingsEdited();
    emit reliefDepthChanged();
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
    recomputeFigures();
    emit settingsChanged();
}

void ReliefDocument::recomputeFigures()
{
    if (hasPicture())
        figures_ = computeFigures(*picture_, settings_);
    else
        figures_.reset();
}

}  // namespace korvante
