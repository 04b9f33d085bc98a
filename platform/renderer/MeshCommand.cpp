/*
 * Captures a mesh draw during the visit and replays it later, moving from render state to texture,
 * program values and finally the indexed draw.
 */
#include "renderer/MeshCommand.h"

#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"
#include "gl/GLStateCache.h"
#include "scene/Camera.h"

namespace fw {

// The render state is copied, so later changes to the material miss this draw. Colour and palette
// are left alone: a reused command keeps its old ones until they are set.
void MeshCommand::init(float globalZOrder, GLProgramState* programState, const RenderState::StateBlock& stateBlock,
                       unsigned int textureId, unsigned int vertexArray, unsigned int indexCount,
                       const Mat4& transform, bool is3D) {
    _globalOrder = globalZOrder;
    set3D(is3D);
    const Camera* camera = Camera::getVisitingCamera();
    _depth = is3D && camera ? camera->getDepthInView(transform) : 0.0f;
    _programState = programState;
    _stateBlock = stateBlock;
    _textureId = textureId;
    _vertexArray = vertexArray;
    _indexCount = indexCount;
    _modelView = transform;
}

// Commands without a program state match nothing, and a skinned one matches nothing even when the
// palettes are equal.
bool MeshCommand::drawsLikeButShading(const MeshCommand& other) const {
    return _programState && other._programState && _vertexArray == other._vertexArray &&
           _indexCount == other._indexCount && _textureId == other._textureId && _color == other._color &&
           _matrixPalette.empty() && other._matrixPalette.empty() && _stateBlock == other._stateBlock &&
           _programState->sendsAlikeButShading(*other._programState);
}

bool MeshCommand::execute() {
    if (!_programState || !_vertexArray || _indexCount == 0) return false;
    _stateBlock.bind();
    // The mesh's texture first: a texture stored in the program state under CC_Texture0 wins.
    GL::bindTexture2DN(0, _textureId);
    _programState->apply(_modelView);
    GLProgram* program = _programState->getGLProgram();
    program->setUniformColor(_color);
    program->setUniformMatrixPalette(_matrixPalette.data(), static_cast<unsigned int>(_matrixPalette.size()));
    GL::bindVAO(_vertexArray);
    // The null pointer means offset 0 in the index buffer recorded by the vertex array; 16-bit
    // indices reach vertices 0 to 65535.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indexCount), GL_UNSIGNED_SHORT, nullptr);
    return true;
}

}  // namespace fw
