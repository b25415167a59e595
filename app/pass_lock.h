#pragma once
// Holds the main window in its pass state for one scope, however the scope
// is left.
#include "app/main_window.h"

namespace korvante {

class PassLock {
public:
    explicit PassLock(MainWindow& window) : window_(window) { window_.setPassRunning(true); }
    ~PassLock() { window_.setPassRunning(false); }
    PassLock(const PassLock&) = delete;
    PassLock& operator=(const PassLock&) = delete;

private:
    MainWindow& window_;
};

}  // namespace korvante
