/*
 * Reads the calling thread's usage from the system and does the member-by-member sums and
 * differences with which callers total threads or measure an interval.
 */
#include "os/ThreadUsage.h"

#include <sys/resource.h>

namespace fw {

ThreadUsage ThreadUsage::ofCallingThread()
{
    rusage usage{};
    if (getrusage(RUSAGE_THREAD, &usage) != 0) {
        return {};
    }
    const auto milliseconds = [](const timeval& time) {
        // Whole seconds and microseconds become one figure: 2 s and 500000 us give 2000 + 500 =
        // 2500 ms.
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    return {milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime), usage.ru_minflt, usage.ru_majflt};
}

ThreadUsage& ThreadUsage::operator+=(const ThreadUsage& other)
{
    processorMs += other.processorMs;
    minorFaults += other.minorFaults;
    majorFaults += other.majorFaults;
    return *this;
}

ThreadUsage ThreadUsage::operator-(const ThreadUsage& earlier) const
{
    return {processorMs - earlier.processorMs, minorFaults - earlier.minorFaults, majorFaults - earlier.majorFaults};
}

}  // namespace fw
