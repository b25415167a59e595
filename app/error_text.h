#pragma once
// How the desktop program words an error of the core, from the error's parts.
#include <QString>
#include <exception>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/settings_rules.h"

namespace korvante {

// "PATH: PROBLEM (SYSTEM REASON)": the path in the desktop's separators, the
// reason only where the system gave one (in the system's own words), no path
// for an error that concerns no file. The problem is worded from its id in
// the user's language. Translated in the context "korvante::ErrorText".
QString errorText(const Error& error);

// What the window says of a failure: an Error by its parts (errorText),
// lack of memory as outOfMemory, anything else as its own message after
// shownPath (when there is one). The one way the window words what a
// command threw.
QString failureText(const std::exception_ptr& failure, const QString& shownPath,
                    const QString& outOfMemory);

// A note of the rules between the settings as a sentence in the user's
// language, its value in the locale's numbers.
QString settingsNoteMessage(const SettingsNote& note);

// The template of a problem of the core in the user's language (context
// "korvante::Problem"; English without a translation), with the numbers and
// names of this case filled in as they are.
QString translatedProblem(ProblemId id, const std::vector<std::string>& arguments);

}  // namespace korvante
