/*
 * Keeps a lithophane's settings within what the window's fields can hold. Each number is clamped
 * to its range and rounded to its field's decimals, optional values that make no sense are
 * cleared, and the plate form and light mapping are converted to and from list rows.
 */
#include "app/lithophane_fields.h"

#include "app/relief_document.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace korvante {
namespace {

// As a field of that many decimals shows the value, within its range; a
// value that is no number takes the range's lower end.
double bounded(double value, ValueRange range, int decimals)
{
    if (!std::isfinite(value))
        value = range.min;
    // The value goes through text with the field's decimals, so the stored value equals the
    // displayed one. For example, 0.0567 with 2 decimals becomes 0.06. The range ends are rounded
    // the same way, so the clamp cannot give a value the field cannot show.
    const auto round = [decimals](double v) { return QString::number(v, 'f', decimals).toDouble(); };
    return std::clamp(round(value), round(range.min), round(range.max));
}

}  // namespace

LithophaneSettings boundedLithophane(const LithophaneSettings& settings)
{
    LithophaneSettings l = settings;
    l.arcAngle = bounded(l.arcAngle, kArcAngleRange, kArcAngleDecimals);
    l.thinnest = bounded(l.thinnest, kPlateThicknessRange, kThicknessDecimals);
    l.thickest = bounded(l.thickest, kPlateThicknessRange, kThicknessDecimals);
    l.transmittance = bounded(l.transmittance, kTransmittanceRange, kTransmittanceDecimals);
    l.frameWidth = bounded(l.frameWidth, kFrameWidthRange, kThicknessDecimals);
    l.cornerRadius = bounded(l.cornerRadius, kCornerRadiusRange, kThicknessDecimals);
    if (l.maxError)
        l.maxError = bounded(*l.maxError, kMaxErrorRange, kMaxErrorDecimals);
    if (l.bandHeight) {
        const double h = *l.bandHeight;
        // A band height that is zero, negative or not a number is cleared instead of being raised
        // to the range's lower end.
        if (std::isfinite(h) && h > 0.0)
            l.bandHeight = bounded(h, kBandHeightRange, kThicknessDecimals);
        else
            l.bandHeight.reset();
    }
    if (l.frameThickness) {
        const double t = *l.frameThickness;
        // A thickness below the range is cleared rather than clamped, which gives it the header's
        // meaning.
        if (std::isfinite(t) && t >= kPlateThicknessRange.min)
            l.frameThickness = bounded(t, kPlateThicknessRange, kThicknessDecimals);
        else
            l.frameThickness.reset();
    }
    return l;
}

// This cast is the inverse of plateFormFromIndex only while the enum's order is Flat, Arc,
// Cylinder.
int plateFormIndex(PlateForm form) { return static_cast<int>(form); }

PlateForm plateFormFromIndex(int index)
{
    // Row 1 is Arc and row 2 is Cylinder. Every other index, negative ones included, gives Flat.
    return index == 1 ? PlateForm::Arc : index == 2 ? PlateForm::Cylinder : PlateForm::Flat;
}

int lightMappingIndex(LightMapping light) { return static_cast<int>(light); }

LightMapping lightMappingFromIndex(int index)
{
    // Only row 1 gives True; any other row gives Linear.
    return index == 1 ? LightMapping::True : LightMapping::Linear;
}

}  // namespace korvante
