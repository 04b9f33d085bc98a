/* Preloaded by scripts/measure-frame3d into the player, or into Godot 3, drawing in a window: times
 * their frames from outside. A frame ends when the buffer swap returns (glfwSwapBuffers, or
 * glXSwapBuffers called directly); its busy time is the time since the previous frame ended less
 * the main thread's sleeps in between (the player paces itself to 60 frames a second). A frame
 * counts once it issues at least JX_PROBE_MIN_DRAWS glDrawElements calls (default 1; 0 counts every
 * frame), which tells the game's scene from its loading screen. After JX_PROBE_SKIP such frames
 * (default 60) the next JX_PROBE_FRAMES (default 300) are measured; then the probe prints one line
 * on standard error and asks the process to close with SIGTERM:
 *   frame probe: frames F draws D busy_median_ms M busy_mean_ms A cpu_ms_per_frame C sleep_median_ms S
 * D is the draws of the last frame, C the processor time of the whole process (every thread, user
 * and system) over the measured frames, per frame, and S the median of the main thread's sleeps
 * before each measured frame (the rest a paced program takes between frames). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

typedef unsigned int GLenum;
typedef int GLsizei;

enum { kMaxFrames = 100000 };

static double g_busy[kMaxFrames];
static double g_slept[kMaxFrames];
static pthread_t g_mainThread;
static int g_mainKnown = 0;
static __thread int t_inSwap = 0;
static double g_sleptMs = 0.0;
static long g_draws = 0;
static double g_lastEnd = -1.0;
static int g_counted = 0;
static int g_measured = 0;
static double g_cpuStart = 0.0;
static int g_done = 0;

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static double processorMs(void)
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

static int setting(const char* name, int fallback)
{
    const char* value = getenv(name);
    return value && *value ? atoi(value) : fallback;
}

static int byValue(const void* a, const void* b)
{
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static int onMainThread(void) { return g_mainKnown && pthread_equal(pthread_self(), g_mainThread); }

static void frameEnded(void)
{
    static int minDraws = -1, skip = 0, frames = 0;
    if (minDraws < 0) {
        minDraws = setting("JX_PROBE_MIN_DRAWS", 1);
        skip = setting("JX_PROBE_SKIP", 60);
        frames = setting("JX_PROBE_FRAMES", 300);
        if (frames < 1) frames = 1;
        if (frames > kMaxFrames) frames = kMaxFrames;
        g_mainThread = pthread_self();
        g_mainKnown = 1;
    }
    const double end = nowMs();
    const double busy = g_lastEnd < 0.0 ? 0.0 : end - g_lastEnd - g_sleptMs;
    const double slept = g_sleptMs;
    const long draws = g_draws;
    g_lastEnd = end;
    g_sleptMs = 0.0;
    g_draws = 0;
    if (g_done || draws < minDraws) return;
    ++g_counted;
    if (g_counted <= skip) {
        if (g_counted == skip) g_cpuStart = processorMs();
        return;
    }
    if (skip == 0 && g_measured == 0) g_cpuStart = processorMs();
    g_slept[g_measured] = slept;
    g_busy[g_measured++] = busy;
    if (g_measured < frames) return;
    const double cpu = (processorMs() - g_cpuStart) / frames;
    double sum = 0.0;
    for (int i = 0; i < frames; ++i) sum += g_busy[i];
    qsort(g_busy, (size_t)frames, sizeof(double), byValue);
    qsort(g_slept, (size_t)frames, sizeof(double), byValue);
    fprintf(stderr,
            "frame probe: frames %d draws %ld busy_median_ms %.3f busy_mean_ms %.3f cpu_ms_per_frame %.3f "
            "sleep_median_ms %.3f\n",
            frames, draws, g_busy[frames / 2], sum / frames, cpu, g_slept[frames / 2]);
    fflush(stderr);
    g_done = 1;
    kill(getpid(), SIGTERM);
}

void glfwSwapBuffers(void* window)
{
    static void (*next)(void*) = NULL;
    if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    t_inSwap = 1;
    next(window);
    t_inSwap = 0;
    frameEnded();
}

void glXSwapBuffers(void* display, unsigned long drawable)
{
    static void (*next)(void*, unsigned long) = NULL;
    if (!next) next = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
    next(display, drawable);
    if (!t_inSwap) frameEnded();
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    static void (*next)(GLenum, GLsizei, GLenum, const void*) = NULL;
    if (!next) next = (void (*)(GLenum, GLsizei, GLenum, const void*))dlsym(RTLD_NEXT, "glDrawElements");
    ++g_draws;
    next(mode, count, type, indices);
}

int nanosleep(const struct timespec* request, struct timespec* remaining)
{
    static int (*next)(const struct timespec*, struct timespec*) = NULL;
    if (!next) next = (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
    if (!onMainThread()) return next(request, remaining);
    const double start = nowMs();
    const int result = next(request, remaining);
    g_sleptMs += nowMs() - start;
    return result;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request, struct timespec* remaining)
{
    static int (*next)(clockid_t, int, const struct timespec*, struct timespec*) = NULL;
    if (!next) {
        next = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "clock_nanosleep");
    }
    if (!onMainThread()) return next(clock, flags, request, remaining);
    const double start = nowMs();
    const int result = next(clock, flags, request, remaining);
    g_sleptMs += nowMs() - start;
    return result;
}
