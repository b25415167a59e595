#pragma once
// How the window shows a file size estimate.
namespace korvante {

// Above 100 kB the figure switches to MB; above 2000 MB it is shown in red.
struct SizeDisplay {
    float value = 0.0f;
    bool megabytes = false;
    bool huge = false;
};

SizeDisplay sizeForDisplay(float kilobytes);

}  // namespace korvante
