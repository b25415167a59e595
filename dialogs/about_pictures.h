#pragma once
// The two pictures of the "info" window, drawn in code: a shaded relief of
// the letter K, and the same relief as the grid of surfaces it becomes.
#include <QPixmap>

namespace korvante {

QPixmap aboutReliefPicture(int width, int height);
QPixmap aboutGridPicture(int width, int height);

}  // namespace korvante
