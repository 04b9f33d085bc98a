#pragma once
// The processor time and page faults of one thread (getrusage RUSAGE_THREAD), or the sum of
// several threads'. A thread's figures run from its start; the difference of two readings on the
// same thread is what it did in between.
namespace fw {

struct ThreadUsage {
    // User and system time, milliseconds.
    double processorMs = 0.0;
    // Faults served without reading from disk (a first touch of a page) and with a read.
    long minorFaults = 0;
    long majorFaults = 0;

    // The calling thread's figures so far; zero when the system gives none.
    static ThreadUsage ofCallingThread();

    ThreadUsage& operator+=(const ThreadUsage& other);
    ThreadUsage operator-(const ThreadUsage& earlier) const;
};

}  // namespace fw
