#pragma once
// Matrix-stack helpers in the style of the fixed-function GL calls: they act on the Director's
// stack of the current mode (MODELVIEW at start); each operation multiplies on the right
// (top := top x M). Angles in degrees, counter-clockwise about the axis.
#include "base/Mat4.h"

namespace fw {

constexpr unsigned int KM_GL_MODELVIEW = 0x1700;
constexpr unsigned int KM_GL_PROJECTION = 0x1701;
constexpr unsigned int KM_GL_TEXTURE = 0x1702;

void kmGLMatrixMode(unsigned int mode);
void kmGLPushMatrix();
void kmGLPopMatrix();
void kmGLLoadIdentity();
void kmGLLoadMatrix(const Mat4* matrix);
void kmGLMultMatrix(const Mat4* matrix);
void kmGLTranslatef(float x, float y, float z);
void kmGLRotatef(float angleDegrees, float x, float y, float z);
void kmGLScalef(float x, float y, float z);
// Top of the given mode's stack.
void kmGLGetMatrix(unsigned int mode, Mat4* matrix);

}  // namespace fw
