#pragma once
// The moment a file says it was made. Build systems and archives set
// SOURCE_DATE_EPOCH so that the same input gives the same bytes on every
// machine and at every hour; without it, files carry the clock's time.
#include <ctime>
#include <optional>

namespace korvante {

// SOURCE_DATE_EPOCH in seconds since 1970, or none when it is not set. A set
// but malformed value throws Error rather than silently falling back to the
// clock.
std::optional<std::time_t> sourceDateEpoch();

}  // namespace korvante
