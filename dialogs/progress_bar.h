#pragma once
// A progress bar that counts in 64 bits. A pass over a large picture has more
// cells than QProgressBar's int range holds, so the widget shows the counts
// scaled down while the exact counts stay here.
#include <cstdint>

#include <QProgressBar>

namespace korvante {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    std::int64_t max() const { return max_; }
    std::int64_t position() const { return position_; }
    std::int64_t step() const { return step_; }

    // A negative maximum counts as 0; the position is kept within 0..max.
    void setMax(std::int64_t max);
    void setPosition(std::int64_t position);
    void setStep(std::int64_t step) { step_ = step; }

    // Adds delta to the position, never beyond the maximum nor below 0.
    void stepBy(std::int64_t delta);

private:
    void show();

    std::int64_t max_ = 100;
    std::int64_t position_ = 0;
    std::int64_t step_ = 1;
    int shift_ = 0;  // the widget shows counts >> shift_
};

}  // namespace korvante
