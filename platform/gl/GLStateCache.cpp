/*
 * Keeps a copy of the GL bindings the built-in drawing uses, so that asking for what is already
 * bound costs no GL call. A setter compares its argument with g_state, records the new value and
 * only then calls GL, so raw GL issued elsewhere leaves the copy stale until forgetBindings. Two
 * counters tell other code when bindings or uniform records were forgotten. The delete functions
 * also wipe the deleted id from the copy, because GL may give the same number to a new object.
 */
#include "gl/GLStateCache.h"

#include "gl/GLHeaders.h"

namespace fw::GL {

namespace {

constexpr unsigned int kMaxTextureUnits = 16;
// Marks a binding as not known, so that the next request differs and reaches GL. Zero would not
// do, since it is a real request that unbinds.
constexpr unsigned int kUnknown = 0xFFFFFFFFu;

struct StateCache {
    unsigned int program = kUnknown;
    unsigned int activeUnit = kUnknown;
    unsigned int textures[kMaxTextureUnits];
    unsigned int blendSrc = kUnknown;
    unsigned int blendDst = kUnknown;
    uint32_t attribFlags = kUnknown;
    unsigned int vao = kUnknown;

    StateCache() { forgetTextures(); }
    void forgetTextures() {
        for (unsigned int& t : textures) t = kUnknown;
    }
};

StateCache g_state;
unsigned int g_generation = 1;
unsigned int g_uniformGeneration = 1;
bool g_colourKept = true;

void activeTexture(unsigned int unit) {
    if (g_state.activeUnit != unit) {
        g_state.activeUnit = unit;
        glActiveTexture(GL_TEXTURE0 + unit);
    }
}

}  // namespace

void invalidateStateCache() {
    forgetBindings();
    forgetUniformRecords();
}

void forgetBindings() {
    g_state = StateCache();
    ++g_generation;
}

unsigned int stateGeneration() { return g_generation; }

void forgetUniformRecords() { ++g_uniformGeneration; }

unsigned int uniformGeneration() { return g_uniformGeneration; }

void useProgram(unsigned int program) {
    if (g_state.program != program) {
        g_state.program = program;
        glUseProgram(program);
    }
}

void deleteProgram(unsigned int program) {
    if (g_state.program == program) g_state.program = kUnknown;
    glDeleteProgram(program);
}

void bindTexture2D(unsigned int textureId) { bindTexture2DN(0, textureId); }

void bindTexture2DN(unsigned int textureUnit, unsigned int textureId) {
    if (textureUnit >= kMaxTextureUnits) {
        // Units from 16 up are not recorded and are bound every time. This moves the active unit
        // without activeTexture, so the record of it is dropped.
        glActiveTexture(GL_TEXTURE0 + textureUnit);
        glBindTexture(GL_TEXTURE_2D, textureId);
        g_state.activeUnit = kUnknown;
        return;
    }
    // On a match nothing is sent, not even the switch of unit, so textureUnit need not be the
    // active one afterwards.
    if (g_state.textures[textureUnit] != textureId) {
        g_state.textures[textureUnit] = textureId;
        activeTexture(textureUnit);
        glBindTexture(GL_TEXTURE_2D, textureId);
    }
}

void deleteTexture(unsigned int textureId) {
    // One texture may be bound to several units, so the search does not stop at the first match.
    for (unsigned int& t : g_state.textures) {
        if (t == textureId) t = kUnknown;
    }
    glDeleteTextures(1, &textureId);
}

void blendFunc(unsigned int sfactor, unsigned int dfactor) {
    if (g_state.blendSrc == sfactor && g_state.blendDst == dfactor) return;
    g_state.blendSrc = sfactor;
    g_state.blendDst = dfactor;
    // These factors write the source unchanged, which is what drawing without blending does.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

void enableVertexAttribs(uint32_t flags) {
    if (g_state.attribFlags == flags) return;
    g_state.attribFlags = flags;
    // For example flags 5 (binary 101) enables arrays 0 and 2 and disables 1.
    for (unsigned int i = 0; i < 3; ++i) {
        if (flags & (1u << i)) {
            glEnableVertexAttribArray(i);
        } else {
            glDisableVertexAttribArray(i);
        }
    }
}

void bindVAO(unsigned int vaoId) {
    if (g_state.vao != vaoId) {
        g_state.vao = vaoId;
        glBindVertexArray(vaoId);
    }
}

void deleteVAO(unsigned int vaoId) {
    if (g_state.vao == vaoId) g_state.vao = kUnknown;
    glDeleteVertexArrays(1, &vaoId);
}

void setColourKept(bool kept) { g_colourKept = kept; }

bool colourKept() { return g_colourKept; }

}  // namespace fw::GL
