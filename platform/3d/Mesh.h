#pragma once
// One drawable sub-mesh of a 3D model: a MeshIndexData (and the vertex data it indexes), a material
// (program state and render state), a texture drawn on unit 0 and a blend function.
//
// draw() queues the mesh's one command: in force-2D mode into the global-Z queue of the node's
// global Z, otherwise into the transparent 3D queue at its depth in the visiting camera's view or
// into the opaque 3D queue. The material's render state applies when the command runs; a
// transparent mesh writes depth only when forceDepthWrite is given (and its material writes depth).
// A mesh visited again before its command ran queues another command of its own for that visit's
// draw; those commands are kept for the next frames, so a steady frame allocates nothing.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "3d/Bundle3DData.h"
#include "base/AABB.h"
#include "base/Mat4.h"
#include "base/Ref.h"
#include "base/Vec4.h"
#include "renderer/BlendFunc.h"
#include "renderer/MeshCommand.h"

namespace fw {

class GLProgramState;
class Material;
class MeshIndexData;
class MeshSkin;
class MeshVertexData;
class Renderer;
class Texture2D;

class Mesh : public Ref {
public:
    // Autoreleased mesh of one vertex buffer (perVertexSizeInFloat floats per vertex, laid out as
    // attribs says) and one list of triangle indices; no material yet. Null with a log line when
    // the attributes do not add up to perVertexSizeInFloat, the vertices are not a whole number
    // of vertices or an index is at or beyond the vertex count.
    static Mesh* create(const std::vector<float>& vertices, int perVertexSizeInFloat,
                        const std::vector<unsigned short>& indices, const std::vector<MeshVertexAttrib>& attribs);
    // Autoreleased mesh drawing that sub-mesh (retained, with its vertex data); null without one.
    static Mesh* create(const std::string& name, MeshIndexData* indexData);
    ~Mesh() override;

    void draw(Renderer* renderer, float globalZOrder, const Mat4& transform, uint32_t flags, unsigned int lightMask,
              const Vec4& color, bool forceDepthWrite);

    void setTransparent(bool transparent) { _isTransparent = transparent; }
    bool isTransparent() const { return _isTransparent; }
    // Retained; null leaves the mesh untextured.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // Retained. The mesh's blend function carries over to the new material.
    void setMaterial(Material* material);
    Material* getMaterial() const { return _material; }
    // A new material over the state; null is ignored.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const;
    // DISABLE switches blending off in the material's render state, anything else on.
    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const { return _blend; }
    // Retained; null draws the mesh unskinned. The palette is taken from the skin at every draw.
    void setSkin(MeshSkin* skin);
    MeshSkin* getSkin() const { return _skin; }
    void setForce2DQueue(bool force2D) { _force2D = force2D; }
    bool isForce2DQueue() const { return _force2D; }

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    // In the mesh's own space.
    const AABB& getAABB() const;
    MeshIndexData* getMeshIndexData() const { return _indexData; }
    MeshVertexData* getMeshVertexData() const { return _vertexData; }
    bool hasVertexAttrib(int location) const;

private:
    Mesh() = default;
    // Fills command with this visit's draw of the mesh.
    void initCommand(MeshCommand& command, float globalZOrder, const Mat4& transform, const Vec4& color,
                     bool forceDepthWrite) const;

    std::string _name;
    MeshIndexData* _indexData = nullptr;    // retained
    MeshVertexData* _vertexData = nullptr;  // retained
    Material* _material = nullptr;          // retained
    Texture2D* _texture = nullptr;          // retained
    MeshSkin* _skin = nullptr;              // retained
    BlendFunc _blend = BlendFunc::DISABLE;
    bool _isTransparent = false;
    bool _force2D = false;
    MeshCommand _meshCommand;
    // The draws of the later visits before one render (a shadow map's pass, then the picture's), in
    // the order they were first needed; addresses stay while commands are added.
    std::list<MeshCommand> _repeatCommands;
};

}  // namespace fw
