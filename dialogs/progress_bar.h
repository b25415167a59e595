#pragma once
// A progress bar that counts in 64 bits. A pass over a large picture has more
// cells than QProgressBar's int range holds, so the widget shows the counts
// scaled down while the exact counts stay here.
#include <cstdint>

#include <QProgressBar>

namespace korvante {

class TProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget* parent = nullptr);

    std::int64_t Max() const { return max_; }
    std::int64_t Position() const { return position_; }
    std::int64_t Step() const { return step_; }

    // A negative maximum counts as 0; the position is kept within 0..Max.
    void SetMax(std::int64_t max);
    void SetPosition(std::int64_t position);
    void SetStep(std::int64_t step) { step_ = step; }

    // Adds delta to the position, never beyond the maximum nor below 0.
    void StepBy(std::int64_t delta);
    void StepIt() { StepBy(step_); }

private:
    void Show();

    std::int64_t max_ = 100;
    std::int64_t position_ = 0;
    std::int64_t step_ = 1;
    int shift_ = 0;  // the widget shows counts >> shift_
};

}  // namespace korvante
