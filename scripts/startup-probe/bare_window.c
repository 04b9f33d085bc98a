/* The floor of start-up in a window on this machine: a program that only makes the kind of
 * window and OpenGL context the player's window driver makes (GLFW, OpenGL 2.1 with no profile
 * hint, RGBA8 / depth 24 / stencil 8, not resizable, 1136 x 640), clears it, swaps once and
 * exits. It prints "first frame <seconds>" on standard error, the CLOCK_MONOTONIC time after the
 * swap, and exits 0 (1 when there is no window). */
#include <GLFW/glfw3.h>
#include <stdio.h>
#include <time.h>

static double monotonicSeconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

int main(void)
{
    if (!glfwInit()) {
        fprintf(stderr, "bare window: cannot initialise GLFW (no display?)\n");
        return 1;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RED_BITS, 8);
    glfwWindowHint(GLFW_GREEN_BITS, 8);
    glfwWindowHint(GLFW_BLUE_BITS, 8);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    GLFWwindow* window = glfwCreateWindow(1136, 640, "bare window", NULL, NULL);
    if (!window) {
        fprintf(stderr, "bare window: cannot open a window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glViewport(0, 0, 1136, 640);
    glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(window);
    fprintf(stderr, "first frame %.6f\n", monotonicSeconds());
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
