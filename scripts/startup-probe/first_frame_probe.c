/* Preloaded into the player by scripts/measure-startup: the offscreen driver ends every frame
 * with glFinish, so the first call marks the first frame. On that call it prints
 * "first frame <seconds>" (CLOCK_MONOTONIC) on standard error, then forwards every call. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

void glFinish(void)
{
    static int seen = 0;
    static void (*next)(void) = NULL;
    if (!next) next = (void (*)(void))dlsym(RTLD_NEXT, "glFinish");
    if (next) next();
    if (!seen) {
        seen = 1;
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        fprintf(stderr, "first frame %.6f\n", (double)now.tv_sec + (double)now.tv_nsec / 1e9);
        fflush(stderr);
    }
}
