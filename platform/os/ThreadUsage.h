#pragma once
// The processor time, page faults and waits of one thread (getrusage RUSAGE_THREAD), or the sum of
// several threads'. A thread's figures run from its start; the difference of two readings on the
// same thread is what it did in between.
namespace fw {

struct ThreadUsage {
    // User and system time, milliseconds.
    double processorMs = 0.0;
    // Faults served without reading from disk (a first touch of a page) and with a read.
    long minorFaults = 0;
    long majorFaults = 0;
    // Times the thread gave up its processor before its time slice ended (voluntary context
    // switches): it slept for a condition, a lock or a read. Each costs a sleep and a wake-up.
    long waits = 0;

    // The calling thread's figures so far; zero when the system gives none.
    static ThreadUsage ofCallingThread();

    ThreadUsage& operator+=(const ThreadUsage& other);
    ThreadUsage operator-(const ThreadUsage& earlier) const;
};

}  // namespace fw
