/*
 * Draws simple shapes at once: the public calls build or pass on a point list, and drawArrays
 * sends it to GL in a single colour. Lines and outlines use the colour last set through
 * ccDrawColor4F or ccDrawColor4B, which all callers share; the solid shapes take theirs as an
 * argument and leave the shared one alone.
 */
#include "renderer/DrawPrimitives.h"

#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
#include "gl/GLStateCache.h"

namespace fw {

namespace {

static_assert(sizeof(Vec2) == 2 * sizeof(float), "client arrays read Vec2 as two floats");

Color4F g_color(1.0f, 1.0f, 1.0f, 1.0f);

void drawArrays(GLenum mode, const Vec2* points, unsigned int count, const Color4F& color) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    if (!program || !points || count == 0) return;
    // Comes before the uniforms, since glUniform calls act on the program in use.
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(program->getUniformLocation("u_color"), color.r, color.g, color.b, color.a);
    program->setUniformLocationWith1f(program->getUniformLocation("u_pointSize"), 1.0f);
    GL::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With no buffer bound, GL reads points as an address in client memory; with one bound it
    // would be an offset into that buffer.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, points);
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
}

}  // namespace

void ccDrawColor4F(float r, float g, float b, float a) { g_color = Color4F(r, g, b, a); }

void ccDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    g_color = Color4F(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void ccDrawLine(const Vec2& origin, const Vec2& destination) {
    const Vec2 points[2] = {origin, destination};
    drawArrays(GL_LINES, points, 2, g_color);
}

void ccDrawRect(const Vec2& origin, const Vec2& destination) {
    const Vec2 points[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawArrays(GL_LINE_LOOP, points, 4, g_color);
}

void ccDrawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners run around the rectangle, so the fan's two triangles fill it without
    // overlapping.
    const Vec2 points[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawArrays(GL_TRIANGLE_FAN, points, 4, color);
}

void ccDrawPoly(const Vec2* points, unsigned int numberOfPoints, bool closePolygon) {
    drawArrays(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, points, numberOfPoints, g_color);
}

// The fan joins every edge to the first point, which suits convex polygons; a concave one can be
// filled beyond its outline.
void ccDrawSolidPoly(const Vec2* points, unsigned int numberOfPoints, const Color4F& color) {
    drawArrays(GL_TRIANGLE_FAN, points, numberOfPoints, color);
}

}  // namespace fw
