/*
 * Builds drawable meshes and turns each visit into a queued MeshCommand. Raw vertices go through
 * MeshVertexData, which checks and uploads them, and the mesh then holds a reference to both the
 * sub-mesh and its vertex data. The setters swap retained objects, and the blend function is kept
 * in the mesh as well as written into the material, so it survives a change of material. At draw,
 * initCommand gathers program, render state, texture, vertex array and palette into a command; a
 * mesh without a material queues nothing.
 */
#include "3d/Mesh.h"

#include "3d/MeshIndexData.h"
#include "3d/MeshSkin.h"
#include "3d/MeshVertexData.h"
#include "os/DebugOutput.h"
#include "renderer/Material.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace fw {

Mesh* Mesh::create(const std::vector<float>& vertices, int perVertexSizeInFloat,
                   const std::vector<unsigned short>& indices, const std::vector<MeshVertexAttrib>& attribs) {
    MeshData data;
    data.vertex = vertices;
    data.vertexSizeInFloat = static_cast<int>(vertices.size());
    data.attribs = attribs;
    data.attribCount = static_cast<int>(attribs.size());
    // Compared in bytes: attributes of 3 and 2 floats give 20 bytes, which fits only a
    // perVertexSizeInFloat of 5.
    if (data.getPerVertexSize() != perVertexSizeInFloat * static_cast<int>(sizeof(float))) {
        outputDebugLine(("[Mesh] vertex attributes of " + std::to_string(data.getPerVertexSize()) +
                         " bytes for vertices of " + std::to_string(perVertexSizeInFloat) + " floats")
                            .c_str());
        return nullptr;
    }
    data.subMeshIndices.push_back(indices);
    data.subMeshIds.emplace_back();
    // Counts index lists, not indices: there is one sub-mesh here. Its box is left out of data, so
    // MeshVertexData computes it from the vertices.
    data.numIndex = 1;
    MeshVertexData* vertexData = MeshVertexData::create(data);
    return vertexData ? create("", vertexData->getMeshIndexDataByIndex(0)) : nullptr;
}

Mesh* Mesh::create(const std::string& name, MeshIndexData* indexData) {
    if (!indexData) return nullptr;
    auto* mesh = new Mesh();
    mesh->_name = name;
    mesh->_indexData = indexData;
    indexData->retain();
    mesh->_vertexData = indexData->getMeshVertexData();
    // The sub-mesh points back to its vertex data without retaining it, so the mesh must hold both
    // or that pointer could dangle.
    mesh->_vertexData->retain();
    mesh->autorelease();
    return mesh;
}

Mesh::~Mesh() {
    safeRelease(_skin);
    safeRelease(_texture);
    safeRelease(_material);
    safeRelease(_indexData);
    safeRelease(_vertexData);
}

void Mesh::setTexture(Texture2D* texture) {
    // Retain comes before release: if the same texture is set again and this mesh holds the last
    // reference, releasing first would destroy it.
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

void Mesh::setSkin(MeshSkin* skin) {
    safeRetain(skin);
    safeRelease(_skin);
    _skin = skin;
}

void Mesh::setMaterial(Material* material) {
    if (material == _material) return;
    safeRetain(material);
    safeRelease(_material);
    _material = material;
    // Must follow the assignment, because setBlendFunc writes into the current _material. With a
    // null material it only stores the value for the next one.
    setBlendFunc(_blend);
}

void Mesh::setGLProgramState(GLProgramState* state) {
    if (Material* material = Material::createWithGLStateProgram(state)) setMaterial(material);
}

GLProgramState* Mesh::getGLProgramState() const { return _material ? _material->getGLProgramState() : nullptr; }

void Mesh::setBlendFunc(const BlendFunc& blendFunc) {
    _blend = blendFunc;
    if (!_material) return;
    RenderState::StateBlock* state = _material->getStateBlock();
    state->setBlend(blendFunc != BlendFunc::DISABLE);
    state->setBlendFunc(blendFunc);
}

const AABB& Mesh::getAABB() const { return _indexData->getAABB(); }

bool Mesh::hasVertexAttrib(int location) const { return _vertexData->hasVertexAttrib(location); }

void Mesh::draw(Renderer* renderer, float globalZOrder, const Mat4& transform, uint32_t flags,
                unsigned int lightMask, const Vec4& color, bool forceDepthWrite) {
    (void)flags;
    (void)lightMask;  // the platform has no lights of its own: programs get theirs from the game
    if (!_material) return;
    // Visited again before its command ran (a shadow map's pass, a capture into a render texture):
    // the queued command keeps what the first visit saw, and this visit's draw goes in the first
    // repeat command not queued yet.
    if (renderer->isQueued(&_meshCommand)) {
        // The list holds the commands themselves, so the accessor returns its argument.
        MeshCommand& repeat = renderer->firstUnqueued(_repeatCommands, [](MeshCommand& command) -> MeshCommand& {
            return command;
        });
        initCommand(repeat, globalZOrder, transform, color, forceDepthWrite);
        renderer->addCommand(&repeat);
        return;
    }
    initCommand(_meshCommand, globalZOrder, transform, color, forceDepthWrite);
    renderer->addCommand(&_meshCommand);
}

void Mesh::initCommand(MeshCommand& command, float globalZOrder, const Mat4& transform, const Vec4& color,
                       bool forceDepthWrite) const {
    // Works on a copy, so switching depth writing off for this draw does not change the material's
    // own state block.
    RenderState::StateBlock state = *_material->getStateBlock();
    if (_isTransparent) state.setDepthWrite(state.isDepthWriteEnabled() && forceDepthWrite);
    // Texture name 0 stands for an untextured mesh. getVertexArray may create the vertex array
    // here, so the first draw needs the GL context.
    command.init(globalZOrder, _material->getGLProgramState(), state, _texture ? _texture->getName() : 0u,
                 _indexData->getVertexArray(), _indexData->getIndexCount(), transform, !_force2D);
    command.setTransparent(_isTransparent);
    command.setColor(color);
    if (_skin) {
        // The palette is recomputed by this call from the bones' world matrices, so the skeleton
        // must be updated before the mesh is drawn.
        command.setMatrixPalette(_skin->getMatrixPalette());
    } else {
        // Commands are reused between frames; without this, a mesh whose skin was removed would
        // keep the palette of an earlier draw.
        command.clearMatrixPalette();
    }
}

}  // namespace fw
