#pragma once
// Draws one indexed triangle list of a mesh. Initialised during the visit; when it executes it binds
// its render state, applies its program state with the node's world matrix as model-view (the
// projection is the Director's PROJECTION top at that moment), sets "u_color", binds the mesh's
// texture on unit 0, sends the skin's matrix palette ("u_matrixPalette"; identity rows for a mesh
// without skin) and draws from the mesh's vertex array object.
#include <cstdint>
#include <vector>

#include "base/Mat4.h"
#include "base/Vec4.h"
#include "renderer/RenderCommand.h"
#include "renderer/RenderState.h"

namespace fw {

class GLProgramState;

class MeshCommand : public RenderCommand {
public:
    MeshCommand() { _type = Type::MESH_COMMAND; }

    // programState must outlive the frame (the mesh's material holds it). A 3D command is queued
    // by its depth in the visiting camera's view, a 2D one by globalZOrder.
    void init(float globalZOrder, GLProgramState* programState, const RenderState::StateBlock& stateBlock,
              unsigned int textureId, unsigned int vertexArray, unsigned int indexCount, const Mat4& transform,
              bool is3D);
    void setColor(const Vec4& color) { _color = color; }
    // Rows of the skin's palette as of the draw (copied); an empty list for a mesh without skin.
    void setMatrixPalette(const std::vector<Vec4>& rows) { _matrixPalette = rows; }
    void clearMatrixPalette() { _matrixPalette.clear(); }

    // False when there was nothing to draw.
    bool execute();
    unsigned int getIndexCount() const { return _indexCount; }
    GLProgramState* getGLProgramState() const { return _programState; }
    // Whether the two draw alike but for their transforms and the values their states mark as
    // shading only (the same mesh, texture, render state, colour and other values, no skin):
    // opaque, they make the same picture in either order wherever their depths differ.
    bool drawsLikeButShading(const MeshCommand& other) const;

private:
    GLProgramState* _programState = nullptr;
    RenderState::StateBlock _stateBlock;
    unsigned int _textureId = 0;
    unsigned int _vertexArray = 0;
    unsigned int _indexCount = 0;
    Mat4 _modelView;
    Vec4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Vec4> _matrixPalette;
};

}  // namespace fw
