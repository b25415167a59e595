#include "dialogs/progress_bar.h"

#include <algorithm>
#include <limits>

namespace korvante {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    show();
}

void ProgressBar::setMax(std::int64_t max)
{
    max_ = std::max<std::int64_t>(max, 0);
    shift_ = 0;
    while ((max_ >> shift_) > std::numeric_limits<int>::max())
        ++shift_;
    position_ = std::clamp<std::int64_t>(position_, 0, max_);
    show();
}

void ProgressBar::setPosition(std::int64_t position)
{
    position_ = std::clamp<std::int64_t>(position, 0, max_);
    show();
}

void ProgressBar::stepBy(std::int64_t delta)
{
    // Saturating: a huge delta must not wrap past the maximum.
    if (delta > max_ - position_)
        position_ = max_;
    else if (delta < -position_)
        position_ = 0;
    else
        position_ += delta;
    show();
}

void ProgressBar::show()
{
    // QProgressBar turns a 0..0 range into a busy animation; an empty pass
    // should look empty instead.
    if (max_ == 0) {
        setRange(0, 1);
        setValue(0);
        return;
    }
    const int shownMax = static_cast<int>(max_ >> shift_);
    int shown = static_cast<int>(position_ >> shift_);
    // Scaled down, a nearly finished pass must not already look finished.
    if (position_ < max_ && shown == shownMax)
        --shown;
    setRange(0, shownMax);
    setValue(shown);
}

}  // namespace korvante
