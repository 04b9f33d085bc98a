/*
 * Builds model nodes from mesh files and keeps their materials, depth state, culling and light
 * uniforms right from draw to draw. The setters replace materials or their state, so each of them
 * switches depth off again in force-2D mode. A visit first settles culling, then lets the
 * framework visit the node; a draw outside the shadow pass selects lights, sends the changed lists
 * to the program state and then queues the meshes. The light lists run in parallel, and an id and
 * version pair remembers what was last sent. Two file-level values, the light selection and the
 * shadow-casting count, are shared by all nodes.
 */
#include "JXSprite3D.h"

#include "3d/Mesh.h"
#include "3d/MeshSkin.h"
#include "3d/MeshVertexData.h"
#include "3d/Skeleton3D.h"
#include "3d/Sprite3DCache.h"
#include "JXBaseModelMesh.h"
#include "JXBaseRenderPass.h"
#include "JXModelMesh.h"
#include "JXModelSkeleton.h"
#include "JXPackedMesh.h"
#include "JXSceneRenderAccess.h"
#include "JXShadowmapPass.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgramState.h"
#include "renderer/Material.h"
#include "renderer/RenderState.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"

namespace {

JXSprite3D::LightSelection g_lightSelection = nullptr;
// Starts at 1 and only goes up, so a keeper of an old count can use 0 for "nothing decided yet".
unsigned long long g_shadowCastingVersion = 1;

// The uniforms applyLightUniforms sets: the count, then one array per light list, in this order.
enum class LightUniform { Count, Type, Position, Color, Intensity, Direction, CutOffAngle, InvertedRange };
// Indexed by LightUniform, so both lists must keep the same order. setGLProgramStateRecursively
// also walks this array, so a name added here is left out of the shadow map's draws as well.
constexpr const char* kLightUniforms[] = {"lightCount",     "lightType",      "lightPosition",    "lightColor",
                                          "lightIntensity", "lightDirection", "lightCutOffAngle", "lightInvertedRange"};

constexpr const char* lightUniformName(LightUniform uniform) { return kLightUniforms[static_cast<int>(uniform)]; }

// The running 3D screen is drawing its shadow map.
bool inShadowPass()
{
    const JXSceneRenderAccess* screen = JXSceneRenderAccess::current();
    // Without a running screen or a current pass this counts as an ordinary colour draw.
    const JXBaseRenderPass* pass = screen ? screen->getCurrentPass() : nullptr;
    return pass && pass->typeId() == JXShadowmapPass::staticTypeId();
}

void depthOff(fw::Mesh* mesh)
{
    // A missing mesh or material is passed over. The switch sits in the material's state block, so
    // it is lost when the material is replaced and has to be set again.
    if (fw::Material* material = mesh ? mesh->getMaterial() : nullptr) {
        material->getStateBlock()->setDepthTest(false);
        material->getStateBlock()->setDepthWrite(false);
    }
}

// The meshes' boxes of a node and of every Sprite3D below it (through plain nodes too), in the
// node's own space.
fw::AABB subtreeBox(const fw::Node* node)
{
    fw::AABB box;
    if (const auto* sprite = dynamic_cast<const fw::Sprite3D*>(node)) {
        for (const fw::Mesh* mesh : sprite->getMeshes()) box.merge(mesh->getAABB());
    }
    for (const fw::Node* child : node->getChildren()) {
        fw::AABB childBox = subtreeBox(child);
        // Each level moves its child's box into its own space before merging, so nested transforms
        // add up on the way back. A box spanning x 0 to 1, in a node shifted by 5 under a node
        // shifted by 10, becomes 5 to 6 and then 15 to 16.
        childBox.transform(child->getNodeToParentTransform());
        box.merge(childBox);
    }
    return box;
}

const fw::ModelData* firstModelData(const fw::NodeDatas* nodeDatas)
{
    // Each level is tested before front() is called, which is undefined on an empty vector. The
    // result points into the node data and is valid only as long as that data lives.
    if (!nodeDatas || nodeDatas->nodes.empty() || nodeDatas->nodes.front()->modelNodeDatas.empty()) return nullptr;
    return nodeDatas->nodes.front()->modelNodeDatas.front().get();
}

}  // namespace

JXSprite3D* JXSprite3D::create()
{
    auto* sprite = new JXSprite3D();
    if (!sprite->init()) {
        // Not yet autoreleased at this point, so a failed node is deleted directly.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

fw::Sprite3D* JXSprite3D::createFromMesh(const std::shared_ptr<JXModelMesh>& mesh)
{
    if (!mesh) return nullptr;
    auto* sprite = new JXSprite3D();
    const bool loaded = mesh->getExtension() == "pack_mesh" ? sprite->initWithPackedMesh(mesh)
                                                              : sprite->initWithFile(mesh->getPath());
    if (!loaded) {
        delete sprite;
        return nullptr;
    }
    // Set here for both loaders: initWithPackedMesh returns from its cache route before it reaches
    // its own setContentSize.
    sprite->setContentSize(sprite->getBoundingBox().size);
    sprite->setName(mesh->getName());
    sprite->autorelease();
    return sprite;
}

JXSprite3D::~JXSprite3D() = default;

bool JXSprite3D::initWithPackedMesh(const std::shared_ptr<JXModelMesh>& mesh)
{
    // Drops whatever an earlier load left (box, meshes, skeleton, attachments), so that the node
    // can be filled anew.
    _aabbDirty = true;
    releaseMeshes();
    fw::Sprite3D::setSkeleton(nullptr);
    removeAllAttachNode();

    const std::string path = mesh->getPath();
    if (loadFromCache(path)) {
        // On a cache hit the bones come from the record's node data, since nothing is read from
        // the file here.
        m_skinModelData = firstModelData(fw::Sprite3DCache::getInstance()->getSpriteData(path)->nodedatas);
        return true;
    }

    std::unique_ptr<fw::NodeDatas> nodeDatas;
    std::unique_ptr<fw::MeshDatas> meshDatas;
    std::unique_ptr<fw::MaterialDatas> materialDatas;
    // The order matters: initFrom dereferences the three pointers, which are filled only once
    // readPackedMesh has succeeded.
    if (!readPackedMesh(mesh, nodeDatas, meshDatas, materialDatas) || !initFrom(*nodeDatas, *meshDatas, *materialDatas)) {
        // initFrom may have stopped halfway, so meshes and children made so far are removed again.
        releaseMeshes();
        removeAllChildren();
        return false;
    }
    m_skinModelData = firstModelData(nodeDatas.get());

    auto record = std::make_unique<fw::Sprite3DCache::Sprite3DData>();
    for (fw::MeshVertexData* vertexData : _meshVertexDatas) {
        // The record and this node share the vertex data, so the record takes a reference of its
        // own.
        vertexData->retain();
        record->meshVertexDatas.push_back(vertexData);
    }
    for (fw::Mesh* each : _meshes) {
        fw::GLProgramState* state = each->getGLProgramState();
        fw::safeRetain(state);
        // A mesh without a state still adds a null entry, which keeps the states in step with the
        // meshes by index.
        record->glProgramStates.push_back(state);
    }
    record->nodedatas = nodeDatas.release();
    record->materialdatas = materialDatas.release();
    if (fw::Sprite3DCache::getInstance()->addSprite3DData(path, record.get())) record.release();

    setContentSize(getBoundingBox().size);
    return true;
}

// Force 2D and the setters that reach the children ------------------------------------------

void JXSprite3D::depthOffWhileForce2D(fw::Sprite3D* sprite) const
{
    if (!m_force2D) return;
    for (fw::Mesh* mesh : sprite->getMeshes()) depthOff(mesh);
}

template <class Visit>
void JXSprite3D::forEachSprite3DChild(Visit visit) const
{
    // Goes one level down only. Children that are not Sprite3D nodes are skipped, and so are any
    // models below them.
    for (fw::Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<fw::Sprite3D*>(child)) visit(sprite);
    }
}

void JXSprite3D::setForce2DQueueNoDepth()
{
    // The flag outlasts this call: the setters below read it to switch depth off again after each
    // change.
    m_force2D = true;
    setForce2DQueue(true);
    depthOff(getMesh());
    forEachSprite3DChild([](fw::Sprite3D* child) { depthOff(child->getMesh()); });
}

void JXSprite3D::setTextureRecursively(fw::Texture2D* texture)
{
    setTexture(texture);
    // Has to follow setTexture, since the change may bring back depth settings that force-2D mode
    // must not have.
    depthOffWhileForce2D(this);
    forEachSprite3DChild([&](fw::Sprite3D* child) {
        child->setTexture(texture);
        depthOffWhileForce2D(child);
    });
}

void JXSprite3D::setGLProgramStateRecursively(fw::GLProgramState* state)
{
    // Stored even when null: applyLightUniforms then does nothing, while the meshes keep their
    // present materials.
    m_programState = state;
    // Forgets what was sent, so the next colour draw puts the light lists on the new state.
    m_lightsSetOn = 0;
    if (!state) return;
    // The node's lights differ from the next node's: sent into the shadow map too, they would
    // change the fragment program's values at nearly every draw there, for a picture that keeps
    // depth only.
    for (const char* name : kLightUniforms) state->setShadingOnly(name);
    setMaterial(fw::Material::createWithGLStateProgram(state));
    depthOffWhileForce2D(this);
    forEachSprite3DChild([&](fw::Sprite3D* child) {
        // Each child gets its own material, made from the same state as the node's.
        child->setMaterial(fw::Material::createWithGLStateProgram(state));
        depthOffWhileForce2D(child);
    });
}

void JXSprite3D::setGLProgramState(fw::GLProgramState* state)
{
    fw::Sprite3D::setGLProgramState(state);
    depthOffWhileForce2D(this);
    forEachSprite3DChild([&](fw::Sprite3D* child) {
        // A virtual call: a child that is itself a JXSprite3D runs this override and passes the
        // state on to its own Sprite3D children.
        child->setGLProgramState(state);
        depthOffWhileForce2D(child);
    });
}

void JXSprite3D::setBlendFunc(const fw::BlendFunc& blendFunc)
{
    noteShadowCastingChanged();  // a node that blends stays out of the shadow map
    fw::Sprite3D::setBlendFunc(blendFunc);
    depthOffWhileForce2D(this);
    forEachSprite3DChild([&](fw::Sprite3D* child) {
        static_cast<fw::BlendProtocol*>(child)->setBlendFunc(blendFunc);
        depthOffWhileForce2D(child);
    });
}

unsigned long long JXSprite3D::shadowCastingVersion() { return g_shadowCastingVersion; }

void JXSprite3D::noteShadowCastingChanged() { ++g_shadowCastingVersion; }

// Meshes and boxes ----------------------------------------------------------------------------

std::vector<fw::Mesh*> JXSprite3D::collectMeshes() const
{
    std::vector<fw::Mesh*> meshes;
    if (fw::Mesh* mesh = getMesh()) meshes.push_back(mesh);
    forEachSprite3DChild([&](fw::Sprite3D* child) {
        if (fw::Mesh* mesh = child->getMesh()) meshes.push_back(mesh);
    });
    return meshes;
}

fw::AABB JXSprite3D::getLocalAABB() const
{
    fw::AABB box;
    if (const fw::Mesh* mesh = getMesh()) box.merge(mesh->getAABB());
    forEachSprite3DChild([&](fw::Sprite3D* child) {
        // subtreeBox answers in the child's own space, hence the child's transform before the
        // merge. Unlike collectMeshes, this takes in every mesh of the child and its descendants.
        fw::AABB childBox = subtreeBox(child);
        childBox.transform(child->getNodeToParentTransform());
        box.merge(childBox);
    });
    return box;
}

// Skinning ------------------------------------------------------------------------------------

void JXSprite3D::setSkeleton(const std::shared_ptr<JXModelSkeleton>& skeleton)
{
    // Done before the test, so an empty pointer still takes the old skeleton off the node.
    fw::Sprite3D::setSkeleton(nullptr);
    if (!skeleton) return;
    fw::Skeleton3D* created = fw::Skeleton3D::create(skeleton->getNodes());
    fw::Sprite3D::setSkeleton(created);
    applySkin(this, created);
}

void JXSprite3D::applySkin(fw::Node* node, fw::Skeleton3D* skeleton)
{
    if (auto* sprite = dynamic_cast<JXSprite3D*>(node)) {
        // Set only by initWithPackedMesh, so nodes loaded in another way are not given a skin
        // here, though their children are still searched.
        const fw::ModelData* model = sprite->m_skinModelData;
        if (model && !model->bones.empty()) {
            for (fw::Mesh* mesh : sprite->getMeshes()) {
                mesh->setSkin(fw::MeshSkin::create(skeleton, model->bones, model->invBindPose));
            }
        }
    }
    for (fw::Node* child : node->getChildren()) applySkin(child, skeleton);
}

// Lights --------------------------------------------------------------------------------------

void JXSprite3D::clearLights()
{
    // One index stands for the same light in all seven lists, so they are emptied together, just
    // as addLight extends them together.
    m_lightTypes.clear();
    m_lightPositions.clear();
    m_lightColors.clear();
    m_lightIntensities.clear();
    m_lightDirections.clear();
    m_lightCutOffAngles.clear();
    m_lightInvertedRanges.clear();
    // With the record back at version 0, the next selection cannot take the emptied lists for
    // current ones.
    m_lightSelectionInputs = LightSelectionInputs();
    m_lightsSetOn = 0;
}

void JXSprite3D::installLightSelection(LightSelection selection) { g_lightSelection = selection; }

void JXSprite3D::addLight(const Light& light)
{
    m_lightTypes.push_back(static_cast<float>(light.type));
    m_lightPositions.push_back(light.worldPosition);
    m_lightColors.push_back(light.color);
    m_lightIntensities.push_back(light.intensity);
    m_lightDirections.push_back(light.direction);
    m_lightCutOffAngles.push_back(light.cutOffAngle);
    // The range is in model units, positions in scene points (50 a unit).
    m_lightInvertedRanges.push_back(1.0f / (light.range * 50.0f));
    m_lightsSetOn = 0;
}

void JXSprite3D::applyLightUniforms()
{
    if (!m_programState) return;
    // A node whose lights stay put sets the same lists at every draw: skipped while nothing
    // changed the state's values since they were last set.
    if (m_programState->getId() == m_lightsSetOn && m_programState->getVersion() == m_lightsSetVersion) return;
    fw::GLProgramState& state = *m_programState;
    const size_t count = m_lightTypes.size();
    // The count is sent even at 0, which is how a node that lost its lights tells the shader. The
    // arrays then keep their old values on the state.
    state.setUniformInt(lightUniformName(LightUniform::Count), static_cast<int>(count));
    if (count > 0) {
        state.setUniformFloatv(lightUniformName(LightUniform::Type), count, m_lightTypes.data());
        state.setUniformVec3v(lightUniformName(LightUniform::Position), count, m_lightPositions.data());
        state.setUniformVec3v(lightUniformName(LightUniform::Color), count, m_lightColors.data());
        state.setUniformFloatv(lightUniformName(LightUniform::Intensity), count, m_lightIntensities.data());
        state.setUniformVec3v(lightUniformName(LightUniform::Direction), count, m_lightDirections.data());
        state.setUniformFloatv(lightUniformName(LightUniform::CutOffAngle), count, m_lightCutOffAngles.data());
        state.setUniformFloatv(lightUniformName(LightUniform::InvertedRange), count, m_lightInvertedRanges.data());
    }
    m_lightsSetOn = state.getId();
    // Read after the sets, so that version changes they cause themselves do not force another
    // round at the next draw.
    m_lightsSetVersion = state.getVersion();
}

void JXSprite3D::draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    // The shadow map leaves the lights out of its draws (they only shade): there the node keeps
    // those of its last colour draw, which its next colour draw then finds already stored.
    if (!inShadowPass()) {
        if (g_lightSelection) {
            g_lightSelection(this);
        } else if (!m_lightTypes.empty()) {
            // Reached only while lists are filled. Clearing at every draw would reset
            // m_lightsSetOn and send the count again each time.
            clearLights();
        }
        // Comes after the selection, which may have just rebuilt the lists.
        applyLightUniforms();
    }
    fw::Sprite3D::draw(renderer, transform, flags);
}

// Visit and face culling ----------------------------------------------------------------------

std::pair<fw::Mat4, float> JXSprite3D::findDeepestTransform(const fw::Node* node)
{
    std::pair<fw::Mat4, float> deepest(node->getNodeToWorldTransform(), 0.0f);
    if (const fw::Camera* camera = fw::Camera::getVisitingCamera()) deepest.second = camera->getDepthInView(deepest.first);
    for (const fw::Node* child : node->getChildren()) {
        std::pair<fw::Mat4, float> candidate = findDeepestTransform(child);
        // Strictly greater, so the earlier node wins a tie: depths 10, 30 and 30 give the first
        // 30. Without a visiting camera all depths are 0 and the node's own transform is returned.
        if (candidate.second > deepest.second) deepest = candidate;
    }
    return deepest;
}

void JXSprite3D::visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags)
{
    if (!isVisible()) return;
    // Every mesh draw binds its material's culling over whatever GL holds, so the meshes' own
    // state must say "both faces" on the command path too. Materials are replaced by the setters
    // (each new one culls), hence at every visit.
    if (!cullFaceEnabled) meshCullingOff();
    // Worked out once for both ends, so the off command is never queued without its restore. With
    // culling off but neither force-2D nor cullFaceByCommands set, the meshes' own state does the
    // work alone.
    const bool byCommands = !cullFaceEnabled && (m_force2D || cullFaceByCommands);
    if (byCommands) {
        // Carries the transform of the deepest node, so that the command is placed no nearer to
        // the camera than anything it has to cover.
        m_cullOffCommand.init(0.0f, findDeepestTransform(this).first, m_force2D ? 0u : FLAGS_RENDER_AS_3D);
        m_cullOffCommand.set3D(!m_force2D);
        m_cullOffCommand.setTransparent(!m_force2D);
        m_cullOffCommand.func = [this] { onCullFaceOff(); };
        m_cullOffCommand.setKeepsUniforms(true);  // culling only
        renderer->addCommand(&m_cullOffCommand);
    }
    fw::Sprite3D::visit(renderer, parentTransform, parentFlags);
    if (byCommands) {
        m_cullRestoreCommand.init(0.0f);
        // The same queue settings as the off command, so that both land in the queue that holds
        // the node's draws.
        m_cullRestoreCommand.set3D(!m_force2D);
        m_cullRestoreCommand.setTransparent(!m_force2D);
        m_cullRestoreCommand.func = [this] { onCullFaceRestore(); };
        m_cullRestoreCommand.setKeepsUniforms(true);
        renderer->addCommand(&m_cullRestoreCommand);
    }
}

void JXSprite3D::meshCullingOff()
{
    setCullFaceEnabled(false);
    forEachSprite3DChild([](fw::Sprite3D* child) { child->setCullFaceEnabled(false); });
}

void JXSprite3D::onCullFaceOff()
{
    if (glIsEnabled(GL_CULL_FACE)) {
        // Recorded only when culling was really on. If GL already had it off, the flag stays as it
        // was and nothing is switched here.
        m_cullFaceWasOn = true;
        glDisable(GL_CULL_FACE);
        // Mirrors the direct GL call in the framework's default state, so that the two agree.
        fw::RenderState::StateBlock::_defaultState->setCullFace(false);
    }
}

void JXSprite3D::onCullFaceRestore()
{
    if (!m_cullFaceWasOn) return;
    glEnable(GL_CULL_FACE);
    fw::RenderState::StateBlock::_defaultState->setCullFace(true);
    // Used up by this restore: a later pair that finds culling already off will leave it off.
    m_cullFaceWasOn = false;
}
