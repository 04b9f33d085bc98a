/*
 * Binds a shared shader for drawing textured, tinted 2D points from client memory. A draw calls
 * ready() first, then use() and setColor(), because those two dereference the stored program
 * unchecked.
 */
#include "JXPTexturedColorProgram.h"

#include "base/Vec2.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
#include "gl/GLStateCache.h"

bool JXPTexturedColorProgram::ready()
{
    if (!program) {
        program = fw::GLProgramCache::getInstance()->getGLProgram(fw::GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR);
        // A failed lookup leaves the program null, so the next ready() asks the cache again.
        colorUniform = program ? program->getUniformLocation(fw::GLProgram::UNIFORM_NAME_COLOR) : -1;
    }
    return program != nullptr;
}

void JXPTexturedColorProgram::use(const fw::Vec2* positions, const fw::Vec2* texCoords)
{
    fw::GL::enableVertexAttribs(fw::GL::VERTEX_ATTRIB_FLAG_POSITION | fw::GL::VERTEX_ATTRIB_FLAG_TEX_COORD);
    fw::GL::useProgram(program->getProgram());
    program->setUniformsForBuiltins();
    // Stride 0 means tightly packed pairs; both arrays must stay valid until the draw call has
    // read them.
    glVertexAttribPointer(fw::GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(fw::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
}

void JXPTexturedColorProgram::setColor(float r, float g, float b, float a)
{
    program->setUniformLocationWith4f(colorUniform, r, g, b, a);
}
