#pragma once
// How the desktop program words an error of the core, from the error's parts.
#include <QString>

#include "relief/errors.h"

namespace korvante {

// "PATH: PROBLEM (SYSTEM REASON)": the path in the desktop's separators, the
// reason only where the system gave one (in the system's own words), no path
// for an error that concerns no file. The problem is shown in the user's
// language when it is one of the core's known problems (see error_text.cpp),
// else as the core worded it. Translated in the context "korvante::ErrorText".
QString errorText(const Error& error);

// The core's problem text in the user's language, its numbers and names kept.
QString translatedProblem(const std::string& problem);

}  // namespace korvante
