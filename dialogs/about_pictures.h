#pragma once
// The two pictures of the "Info" window, drawn in code: a shaded relief of
// the letter K, and the same relief as the grid of surfaces it becomes.
#include <QPixmap>

namespace korvante {

QPixmap AboutReliefPicture(int width, int height);
QPixmap AboutGridPicture(int width, int height);

}  // namespace korvante
