/*
 * Reads SOURCE_DATE_EPOCH so that written files can carry a fixed time instead of the clock's.
 */
#include "writers/source_date.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "relief/errors.h"

namespace korvante {

std::optional<std::time_t> sourceDateEpoch()
{
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch)
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // Rejected: an empty value, trailing characters ("12abc"), a value beyond long long (strtoll
    // then sets ERANGE) and a negative one.
    if (*epoch == '\0' || *end != '\0' || errno != 0 || seconds < 0)
        throw Error(Problem(ProblemId::SourceDateEpochMalformed, epoch));
    return static_cast<std::time_t>(seconds);
}

}  // namespace korvante
