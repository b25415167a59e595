#pragma once
// Holds the main window in its pass state for one scope, however the scope
// is left.
#include "app/form_haupt.h"

namespace korvante {

class TPassLock {
public:
    explicit TPassLock(TFormHaupt& window) : window_(window) { window_.SetPassRunning(true); }
    ~TPassLock() { window_.SetPassRunning(false); }
    TPassLock(const TPassLock&) = delete;
    TPassLock& operator=(const TPassLock&) = delete;

private:
    TFormHaupt& window_;
};

}  // namespace korvante
