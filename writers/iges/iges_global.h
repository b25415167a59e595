#pragma once
// The start and global sections of an IGES file: the 25 global parameters
// and the date stamps they carry.
#include <ctime>
#include <cstddef>
#include <string>
#include <vector>

namespace korvante {

// Parameter 22 ends with the maker's address; a fixed text of the program.
inline constexpr const char* kIgesMakerAddress = "korvante.example";

// The unit name of parameter 15 for a unit flag; "INCH" for unknown flags.
const char* igesUnitName(int unitFlag);

// "YYYYMMDD.hhmmss" of t, in UTC or in local time.
std::string igesDateStamp(std::time_t t, bool utc);

// The stamp for a file made now: from SOURCE_DATE_EPOCH (seconds since 1970,
// written in UTC so that every machine makes the same bytes) when that
// variable is set, else the local clock. A set but malformed variable is an
// error rather than a silent fall back to the clock.
std::string igesDateStampNow();

// The parameter text of the global section and the positions of the
// delimiters that end its parameters.
struct IgesGlobalText {
    std::string text;
    std::vector<std::size_t> parameterEnds;
};

// stamp18 and stamp25 are the two date stamps, in the order they were read.
IgesGlobalText igesGlobalText(const std::string& sourceName, const std::string& fileName,
                               int unitFlag, const std::string& stamp18,
                               const std::string& stamp25);

}  // namespace korvante
