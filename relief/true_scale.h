#pragma once
// A relief of an elevation grid at true scale: its width fixes how many of
// the model's units one cell spans, and the same scale applied to the
// grid's range of heights gives the depth, exaggerated as the user asks.
#include <optional>
#include <string>

#include "relief/height_raster.h"
#include "relief/relief_settings.h"

namespace korvante {

// The model's units for one of the grid's: a relief of width units spans
// the centres of the grid's columns, (columns - 1) cell sizes apart. None
// for a picture, a grid without a cell size or one column wide.
std::optional<double> horizontalScale(const Picture& picture, double width);

// N of the scale 1:N the settings' width gives, the grid's unit taken for
// the metre; none where horizontalScale is none.
std::optional<double> scaleDenominator(const Picture& picture, const ReliefSettings& settings);

// The settings with the relief depth that shows the grid's range of heights
// at horizontalScale times exaggeration, the rules between the fields
// applied again. Throws Error naming the picture's file when the grid has
// no cell size, or when the depth falls outside the relief depth's range
// (a flat grid has none).
ReliefSettings trueScaleSettings(const Picture& picture, const ReliefSettings& settings,
                                 double exaggeration);

// "1:25,000": N rounded to a whole number, its thousands set apart; "4:1"
// for a model larger than the ground.
std::string scaleText(double denominator);

}  // namespace korvante
