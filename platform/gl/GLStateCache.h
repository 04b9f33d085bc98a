#pragma once
// Small GL state cache for the built-in drawing (sprites, labels, immediate drawing). Game code may
// issue raw GL between commands, so the renderer forgets everything after each custom command.
#include <cstdint>

namespace fw::GL {

enum : uint32_t {
    VERTEX_ATTRIB_FLAG_NONE = 0,
    VERTEX_ATTRIB_FLAG_POSITION = 1 << 0,
    VERTEX_ATTRIB_FLAG_COLOR = 1 << 1,
    VERTEX_ATTRIB_FLAG_TEX_COORD = 1 << 2,
    VERTEX_ATTRIB_FLAG_POS_COLOR_TEX = VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD,
};

// Forgets every cached binding and what programs record of their uniforms (forgetBindings, then
// forgetUniformRecords): for code that may have issued any GL.
void invalidateStateCache();
// Forgets every cached binding; the next call of each setter reaches GL. What programs record of
// their uniforms stays: binding, blending and frame buffer changes leave a program's uniforms as
// they are.
void forgetBindings();
// Changes with every forgetBindings() (values worked out once per such generation, as for each
// pass of the renderer).
unsigned int stateGeneration();
// Forgets what every program records of the values its uniforms hold: for code that may have set
// a uniform with raw GL, behind the programs' backs.
void forgetUniformRecords();
// Changes with every forgetUniformRecords(): a program trusts its records of its uniforms only
// within one generation.
unsigned int uniformGeneration();
void useProgram(unsigned int program);
void deleteProgram(unsigned int program);
void bindTexture2D(unsigned int textureId);
void bindTexture2DN(unsigned int textureUnit, unsigned int textureId);
void deleteTexture(unsigned int textureId);
// Enables blending unless the function is (ONE, ZERO).
void blendFunc(unsigned int sfactor, unsigned int dfactor);
// Enables exactly the position (0), colour (1) and texture-coordinate (2) arrays named by flags.
void enableVertexAttribs(uint32_t flags);
void bindVAO(unsigned int vaoId);
// Deletes the vertex array object and forgets it as the bound one.
void deleteVAO(unsigned int vaoId);
// Whether the frame buffer drawn into keeps colour: true unless the code that binds a target
// without colour (a depth map) says otherwise while it is bound. Program states leave out the
// values that only shade while it is false. Not part of the cached bindings: forgetting them
// keeps it.
void setColourKept(bool kept);
bool colourKept();

}  // namespace fw::GL
