#pragma once
// Ctrl-C and SIGTERM ask the running conversions to stop after their current
// row, so that every target stays as it was and no temporary file is left.
namespace korvante::cli {

// Installs handlers for SIGINT and SIGTERM that only record the signal.
void installStopHandlers();

// Whether a stop signal has arrived; safe from any thread.
bool stopRequested();

// The signal that asked to stop, 0 if none.
int stopSignal();

}  // namespace korvante::cli
