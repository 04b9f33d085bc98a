/* Preloaded into the player by scripts/measure-startup: the offscreen driver ends every frame
 * with glFinish and the window driver with glfwSwapBuffers, and neither driver calls the other
 * function, so the first call of either marks the first frame. After that call returns it prints
 * "first frame <seconds>" (CLOCK_MONOTONIC) on standard error, once; every call is forwarded. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static void stampFirstFrame(void)
{
    static int seen = 0;
    if (seen) return;
    seen = 1;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(stderr, "first frame %.6f\n", (double)now.tv_sec + (double)now.tv_nsec / 1e9);
    fflush(stderr);
}

void glFinish(void)
{
    static void (*next)(void) = NULL;
    if (!next) next = (void (*)(void))dlsym(RTLD_NEXT, "glFinish");
    if (next) next();
    stampFirstFrame();
}

void glfwSwapBuffers(void* window)
{
    static void (*next)(void*) = NULL;
    if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    if (next) next(window);
    stampFirstFrame();
}
