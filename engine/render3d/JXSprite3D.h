#pragma once
// The node that draws every 3D model of a 3D scene: a framework Sprite3D that adds
//  - the uniforms of the lights nearest to it, chosen at its draws outside the shadow-map pass
//    (again only when what they are chosen from changed) and set when they changed;
//  - a force-2D mode (the framework's 2D queue, depth test and write kept off through every later
//    change of texture, program, material or blending);
//  - a face-culling switch: with culling off, the meshes' own setting (the node's and its direct
//    Sprite3D children's), and in force-2D mode or on request also two render commands around
//    the node's draws that switch GL culling off and back on for what has no mesh state of its
//    own (2D sprites below the node);
//  - setters that also reach the node's direct Sprite3D children;
//  - creation from a mesh model: packed meshes through the framework's 3D sprite cache, any other
//    file through the framework's model loader;
//  - skinning from a skeleton model.
// Main thread only; the command callbacks run in the render step of the same frame.
#include <memory>
#include <utility>
#include <vector>

#include "3d/Sprite3D.h"
#include "base/AABB.h"
#include "base/Mat4.h"
#include "base/Vec3.h"
#include "renderer/CustomCommand.h"

class JXModelMesh;
class JXModelSkeleton;

namespace fw {
class GLProgramState;
class Mesh;
class Scene;
class Skeleton3D;
class Texture2D;
struct ModelData;
}  // namespace fw

class JXSprite3D : public fw::Sprite3D {
public:
    // Autoreleased; null when the framework's init fails.
    static JXSprite3D* create();
    // Autoreleased node of the mesh model's file, named after the model, its content size its box;
    // null when the file cannot be loaded. "pack_mesh" files go to initWithPackedMesh, every other
    // extension to the framework's loader.
    static fw::Sprite3D* createFromMesh(const std::shared_ptr<JXModelMesh>& mesh);
    ~JXSprite3D() override;

    // The packed mesh file of the model, from the framework's 3D sprite cache when it holds the
    // path, else read and added to it. False (the node keeps no meshes) when it cannot be read.
    bool initWithPackedMesh(const std::shared_ptr<JXModelMesh>& mesh);

    // One-way: the 2D queue, and depth test and write off on the first mesh of this node and of
    // each direct Sprite3D child.
    void setForce2DQueueNoDepth();
    bool isForce2D() const { return m_force2D; }
    void setTextureRecursively(fw::Texture2D* texture);
    // How material programs reach a node: the light uniforms are set on this state, which leaves
    // them out of the shadow map's draws (they only shade).
    void setGLProgramStateRecursively(fw::GLProgramState* state);
    // Does not change the state that receives the light uniforms.
    void setGLProgramState(fw::GLProgramState* state) override;
    void setBlendFunc(const fw::BlendFunc& blendFunc) override;
    fw::GLProgramState* getProgramState() const { return m_programState; }

    // A count that moves whenever what decides which model nodes reach the shadow map may have
    // changed: a node's blending (setBlendFunc), and what the owners of nodes report through
    // noteShadowCastingChanged (a mesh component's shadow setting, its node made or dropped).
    // Those who keep a decision made from them keep it only while the count stays. Never 0.
    static unsigned long long shadowCastingVersion();
    static void noteShadowCastingChanged();

    // The first mesh of the node and of each direct Sprite3D child, in child order.
    std::vector<fw::Mesh*> collectMeshes() const;
    // In the node's own space: the first mesh's box merged with the boxes of the direct Sprite3D
    // children (each with its own Sprite3D descendants); empty without meshes.
    fw::AABB getLocalAABB() const;

    // Releases the node's skeleton; with a model, a new skeleton from its joints skins the whole
    // subtree. An empty pointer leaves the meshes' skins as they are.
    void setSkeleton(const std::shared_ptr<JXModelSkeleton>& skeleton);
    // Every mesh of every JXSprite3D of the subtree whose model data names bones gets a new skin
    // on the skeleton; plain nodes are descended into.
    static void applySkin(fw::Node* node, fw::Skeleton3D* skeleton);
    const fw::ModelData* getSkinModelData() const { return m_skinModelData; }

    // What a node reads of one light it receives: the position is the translation of the light's
    // node-to-world transform, the range in model units, the cut-off angle in degrees.
    struct Light {
        int type;
        fw::Vec3 worldPosition;
        fw::Vec3 color;
        float intensity;
        fw::Vec3 direction;
        float cutOffAngle;
        float range;
    };
    // Picks the lights of one node at its draw: when what it picks from changed since its last
    // selection for the node, it empties the node's light lists and hands each light to addLight,
    // in order; else it leaves the lists as they are.
    using LightSelection = void (*)(JXSprite3D* node);
    // Installed by the scene's lights when the first light is made: without a light a node
    // receives none.
    static void installLightSelection(LightSelection selection);

    // Appends one entry to each light list; called by the nearest-light selection during draw.
    void addLight(const Light& light);
    size_t getLightCount() const { return m_lightTypes.size(); }
    // Empties the light lists and forgets what they were selected from.
    void clearLights();
    // What the node's light lists were selected from, as the selection records it: a count of the
    // changes of the lights it picks from (0: nothing recorded), the node's scene, its light mask
    // and its world position. Emptied by clearLights.
    struct LightSelectionInputs {
        unsigned long long lightsVersion = 0;
        const fw::Scene* scene = nullptr;
        unsigned int mask = 0;
        fw::Vec3 position;
    };
    LightSelectionInputs& lightSelectionInputs() { return m_lightSelectionInputs; }
    // World positions of the lights of the last draw outside the shadow map, in the order they
    // were added.
    const std::vector<fw::Vec3>& getLightPositions() const { return m_lightPositions; }

    // The node-to-world transform of the subtree's node deepest in the visiting camera's view (the
    // first of equal depth).
    static std::pair<fw::Mat4, float> findDeepestTransform(const fw::Node* node);

    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override;
    void visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags) override;

    // Back faces are culled; creators write it after making the node.
    bool cullFaceEnabled = true;
    // With culling off, switch GL culling off through the two commands also outside force-2D.
    bool cullFaceByCommands = false;

protected:
    JXSprite3D() = default;

    void applyLightUniforms();
    void onCullFaceOff();
    void onCullFaceRestore();

private:
    // Culling off in the render state of every mesh of the node and of its direct Sprite3D
    // children.
    void meshCullingOff();
    // Depth test and write off on every mesh of the node, while force-2D is set.
    void depthOffWhileForce2D(fw::Sprite3D* sprite) const;
    template <class Visit>
    void forEachSprite3DChild(Visit visit) const;
    fw::AABB boxWithDescendants() const;

    fw::GLProgramState* m_programState = nullptr;  // not retained
    bool m_force2D = false;
    bool m_cullFaceWasOn = true;  // the first restore switches culling on even when it was off
    std::vector<float> m_lightTypes;
    std::vector<fw::Vec3> m_lightPositions;
    std::vector<fw::Vec3> m_lightColors;
    std::vector<float> m_lightIntensities;
    std::vector<fw::Vec3> m_lightDirections;
    std::vector<float> m_lightCutOffAngles;
    std::vector<float> m_lightInvertedRanges;
    LightSelectionInputs m_lightSelectionInputs;
    // The id of the state the light lists were last set on (0: none) and its version just after:
    // while both hold and the lists are unchanged, setting them again would change nothing.
    unsigned long long m_lightsSetOn = 0;
    unsigned long long m_lightsSetVersion = 0;
    fw::CustomCommand m_cullOffCommand;
    fw::CustomCommand m_cullRestoreCommand;
    const fw::ModelData* m_skinModelData = nullptr;  // owned by the 3D sprite cache's node data
};
