#pragma once
// How the desktop program words an error of the core, from the error's parts.
#include <QString>

#include "relief/errors.h"

namespace korvante {

// "PATH: PROBLEM (SYSTEM REASON)": the path in the desktop's separators, the
// reason only where the system gave one, no path for an error that concerns
// no file. Translated in the context "korvante::ErrorText".
QString errorText(const Error& error);

}  // namespace korvante
