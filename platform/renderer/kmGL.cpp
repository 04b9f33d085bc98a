/*
 * Matrix calls that forward to the Director's matrix stacks. One file-wide mode picks the stack
 * that push, pop, load and multiply act on, so a caller sets the mode first, and it stays set for
 * later callers too. Translate, rotate and scale build a matrix and multiply it in.
 */
#include "renderer/kmGL.h"

#include "app/Director.h"

namespace fw {

namespace {

unsigned int g_mode = KM_GL_MODELVIEW;

// A value that matches neither projection nor texture selects the modelview stack.
MATRIX_STACK_TYPE stackOf(unsigned int mode) {
    switch (mode) {
        case KM_GL_PROJECTION: return MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION;
        case KM_GL_TEXTURE: return MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE;
        default: return MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;
    }
}

void multiply(const Mat4& m) { Director::getInstance()->multiplyMatrix(stackOf(g_mode), m); }

}  // namespace

void kmGLMatrixMode(unsigned int mode) { g_mode = mode; }
void kmGLPushMatrix() { Director::getInstance()->pushMatrix(stackOf(g_mode)); }
void kmGLPopMatrix() { Director::getInstance()->popMatrix(stackOf(g_mode)); }
void kmGLLoadIdentity() { Director::getInstance()->loadIdentityMatrix(stackOf(g_mode)); }

void kmGLLoadMatrix(const Mat4* matrix) {
    if (matrix) Director::getInstance()->loadMatrix(stackOf(g_mode), *matrix);
}

void kmGLMultMatrix(const Mat4* matrix) {
    if (matrix) multiply(*matrix);
}

void kmGLTranslatef(float x, float y, float z) {
    Mat4 m;
    Mat4::createTranslation(x, y, z, &m);
    multiply(m);
}

void kmGLRotatef(float angleDegrees, float x, float y, float z) {
    Vec3 axis(x, y, z);
    // Brought to unit length, so a caller may pass (0, 0, 5) for the z axis.
    axis.normalize();
    Mat4 m;
    Mat4::createRotation(axis, angleDegrees * 0.017453292f, &m);
    multiply(m);
}

void kmGLScalef(float x, float y, float z) {
    Mat4 m;
    Mat4::createScale(x, y, z, &m);
    multiply(m);
}

void kmGLGetMatrix(unsigned int mode, Mat4* matrix) {
    if (matrix) *matrix = Director::getInstance()->getMatrix(stackOf(mode));
}

}  // namespace fw
