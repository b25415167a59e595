#pragma once
// Figures of the benchmark's own process.
#include <sys/resource.h>

// Peak resident memory of the process so far, in MB.
inline double peakRssMb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}
