#pragma once
// What a pass reads, fixed when it starts: the window may change its picture
// or settings meanwhile without reaching the pass.
#include <memory>

#include "relief/gray_raster.h"
#include "relief/relief_settings.h"

namespace korvante {

class MainWindow;

struct PassSnapshot {
    std::shared_ptr<const Picture> picture;
    ReliefSettings settings;
};

// The window's picture and the settings of its controls as they stand now.
PassSnapshot takePassSnapshot(const MainWindow& window);

}  // namespace korvante
