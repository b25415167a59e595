/*
 * Builds the text of the IGES global section and the date stamps it carries. igesGlobalText lays
 * out the 25 parameters in order, strings as Hollerith strings, and records where each parameter's
 * delimiter falls, so the line splitter never cuts inside a string; igesUnitName and the stamp
 * functions supply the unit name and dates.
 */
#include "writers/iges/iges_global.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "relief/errors.h"
#include "writers/iges/iges_format.h"
#include "writers/source_date.h"

namespace korvante {

const char* igesUnitName(int unitFlag)
{
    switch (unitFlag) {
    case 2: return "MM";
    case 4: return "FT";
    case 5: return "MI";
    case 6: return "M";
    case 7: return "KM";
    case 8: return "MIL";
    case 9: return "UM";
    case 10: return "CM";
    case 11: return "UIN";
    // Any flag not listed, including 1, falls back to INCH.
    default: return "INCH";
    }
}

std::string igesDateStamp(std::time_t t, bool utc)
{
    std::tm tm{};
#ifdef _WIN32
    const bool ok = (utc ? gmtime_s(&tm, &t) : localtime_s(&tm, &t)) == 0;
#else
    const bool ok = (utc ? gmtime_r(&t, &tm) : localtime_r(&t, &tm)) != nullptr;
#endif
    // A time the C library cannot convert is an Error carrying t rather than an empty stamp.
    if (!ok)
        throw Error(Problem(ProblemId::IgesDateUnwritable, static_cast<long long>(t)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d.%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string igesDateStampNow()
{
    // A set SOURCE_DATE_EPOCH is rendered in UTC so the stamp does not depend on the machine's
    // zone; otherwise the local clock in local time.
    if (const std::optional<std::time_t> epoch = sourceDateEpoch())
        return igesDateStamp(*epoch, true);
    return igesDateStamp(std::time(nullptr), false);
}

IgesGlobalText igesGlobalText(const std::string& sourceName, const std::string& fileName,
                               int unitFlag, const std::string& stamp18,
                               const std::string& stamp25)
{
    const std::string organisation = std::string("A. Tobrin Morvaux ") + kIgesMakerAddress;
    const std::string parameters[25] = {
        "",
        "",
        igesHollerith(sourceName),
        igesHollerith(fileName),
        igesHollerith("KORVANTE Release 1.4a"),
        igesHollerith("IGES Unit Tobrin Januar 2017"),
        "32",
        "38",
        "6",
        "99",
        "15",
        igesHollerith("Vuvavivezadu"),
        "1.0D0",
        std::to_string(unitFlag),
        igesHollerith(igesUnitName(unitFlag)),
        "211",
        "2.11D0",
        igesHollerith(stamp18),
        "2.39573759287792D-7",
        "239.573759287792D0",
        igesHollerith("A. Tobrin"),
        igesHollerith(organisation),
        "11",
        "0",
        igesHollerith(stamp25),
    };
    IgesGlobalText g;
    for (int i = 0; i < 25; ++i) {
        g.text += parameters[i];
        // The position recorded is that of the delimiter about to follow: the two leading empty
        // parameters give ",," with ends 0 and 1.
        g.parameterEnds.push_back(g.text.size());
        g.text += i == 24 ? ';' : ',';
    }
    return g;
}

}  // namespace korvante
