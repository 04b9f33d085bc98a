/* The floor of start-up on this machine: a program that only makes the kind of OpenGL context
 * the player's offscreen driver makes (EGL on Mesa's surfaceless platform, OpenGL API,
 * compatibility profile 3.0, RGBA8 / depth 24 / stencil 8 config), clears a one-pixel
 * framebuffer, reads that pixel back and exits. It prints "first frame <seconds>" on standard
 * error, the CLOCK_MONOTONIC time after the read, and exits 0 (1 when there is no context). */
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <stdio.h>
#include <time.h>

/* Seconds and nanoseconds are joined into one double, so 12 s and 500000000 ns give 12.5. The
   clock's zero point is arbitrary: a reading means something only when compared with another from
   the same clock on the same boot. */
static double monotonicSeconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

int main(void)
{
    /* The lookup can give NULL, which becomes EGL_NO_DISPLAY below; the || chain then stops before
       eglInitialize. */
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    EGLDisplay display =
        getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL) : EGL_NO_DISPLAY;
    /* EGL's current API starts as OpenGL ES, so desktop OpenGL must be bound before
       eglCreateContext. */
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, NULL, NULL) || !eglBindAPI(EGL_OPENGL_API)) {
        fprintf(stderr, "bare context: no EGL surfaceless display\n");
        return 1;
    }
    /* The colour, depth and stencil sizes are minimums, and only the first match is taken. */
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                    EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8,
                                    EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = NULL;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                     EGL_NONE};
    /* With no matching config, creation is still tried with a NULL config, which works only where
       EGL allows contexts without one. */
    EGLContext context = eglCreateContext(display, count > 0 ? config : NULL, EGL_NO_CONTEXT, contextAttribs);
    /* No surface is bound, so there is no default framebuffer to draw to; the renderbuffer below
       takes its place. */
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        fprintf(stderr, "bare context: no OpenGL context\n");
        return 1;
    }
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = (PFNGLGENFRAMEBUFFERSPROC)eglGetProcAddress("glGenFramebuffers");
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = (PFNGLBINDFRAMEBUFFERPROC)eglGetProcAddress("glBindFramebuffer");
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = (PFNGLGENRENDERBUFFERSPROC)eglGetProcAddress("glGenRenderbuffers");
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = (PFNGLBINDRENDERBUFFERPROC)eglGetProcAddress("glBindRenderbuffer");
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage =
        (PFNGLRENDERBUFFERSTORAGEPROC)eglGetProcAddress("glRenderbufferStorage");
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer =
        (PFNGLFRAMEBUFFERRENDERBUFFERPROC)eglGetProcAddress("glFramebufferRenderbuffer");
    GLuint framebuffer = 0;
    GLuint color = 0;
    genFramebuffers(1, &framebuffer);
    genRenderbuffers(1, &color);
    bindRenderbuffer(GL_RENDERBUFFER, color);
    /* Storage goes to the renderbuffer bound at this moment, so the bind must come first. */
    renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
    bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glViewport(0, 0, 1, 1);
    glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {0, 0, 0, 0};
    /* Reading into client memory waits for the clear to finish, so the time printed next includes
       the drawing and not just the queuing of commands. */
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    fprintf(stderr, "first frame %.6f\n", monotonicSeconds());
    /* The context is released first, because destroying a current one is put off until it is no
       longer current. */
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    /* Blue was cleared to 1.0, which is exactly 255 in 8 bits. The array starts at zero, so a read
       that writes nothing also exits 1. */
    return pixel[2] == 255 ? 0 : 1;
}
