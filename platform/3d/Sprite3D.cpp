/*
 * Draws a list of meshes under one node, filled from a cached record for the model path or, on a
 * miss, from an .obj file whose data is then cached. Either way _meshVertexDatas is filled first,
 * because building the node tree looks up each mesh's indices there. Plain root nodes put their
 * meshes on the sprite itself, while the others become child sprites with mesh lists of their own.
 * The setters reach only the sprite's own meshes, not those of child sprites. The local box is
 * computed on demand, so code that changes the mesh list must set _aabbDirty.
 */
#include "3d/Sprite3D.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "3d/AttachNode.h"
#include "3d/Bundle3D.h"
#include "3d/Mesh.h"
#include "3d/MeshIndexData.h"
#include "3d/MeshVertexData.h"
#include "3d/Skeleton3D.h"
#include "3d/Sprite3DCache.h"
#include "gl/GLProgramCache.h"
#include "gl/GLProgramState.h"
#include "renderer/Material.h"
#include "scene/Camera.h"

namespace fw {

namespace {

template <typename Init>
Sprite3D* finishSprite3D(Sprite3D* sprite, Init init) {
    // A sprite whose init fails has not been autoreleased yet, so it is deleted here and the
    // caller gets null.
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool isObjPath(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The extension is lowered first, so "Hero.OBJ" passes as ".obj". The lambda takes unsigned
    // char because tolower is undefined for negative char values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".obj";
}

// A material over the unlit default program for the mesh's attributes.
void giveDefaultMaterial(Mesh* mesh) {
    const bool textured = mesh->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    // Skinning needs both weights and indices: a mesh with texture coordinates and weights but no
    // blend indices gets SHADER_3D_POSITION_TEXTURE.
    const bool skinned = mesh->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT) &&
                         mesh->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_BLEND_INDEX);
    const char* name = skinned ? (textured ? GLProgram::SHADER_3D_SKINPOSITION_TEXTURE : GLProgram::SHADER_3D_SKINPOSITION)
                               : (textured ? GLProgram::SHADER_3D_POSITION_TEXTURE : GLProgram::SHADER_3D_POSITION);
    GLProgramState* state = GLProgramState::create(GLProgramCache::getInstance()->getGLProgram(name));
    // When no material can be made, the mesh keeps whatever it had.
    if (Material* material = Material::createWithGLStateProgram(state)) mesh->setMaterial(material);
}

}  // namespace

Sprite3D* Sprite3D::create() {
    return finishSprite3D(new Sprite3D(), [](Sprite3D* s) { return s->init(); });
}

Sprite3D* Sprite3D::create(const std::string& modelPath) {
    return finishSprite3D(new Sprite3D(), [&](Sprite3D* s) { return s->init() && s->initWithFile(modelPath); });
}

bool Sprite3D::init() { return Node::init(); }

Sprite3D::~Sprite3D() {
    // Each map entry holds its own reference, apart from the one a child has through addChild.
    for (auto& [name, node] : _attachments) node->release();
    releaseMeshes();
    safeRelease(_skeleton);
}

void Sprite3D::releaseMeshes() {
    for (Mesh* mesh : _meshes) mesh->release();
    _meshes.clear();
    for (MeshVertexData* data : _meshVertexDatas) data->release();
    _meshVertexDatas.clear();
    // The cached box still covers the meshes just dropped, so the next getLocalAABB has to rebuild
    // it.
    _aabbDirty = true;
}

bool Sprite3D::initWithFile(const std::string& path) {
    releaseMeshes();
    // The cache is asked before the extension is checked, so a record stored under a path of
    // another type still loads.
    if (loadFromCache(path)) return true;
    if (!isObjPath(path)) return false;

    MeshDatas meshDatas;
    auto materialDatas = std::make_unique<MaterialDatas>();
    auto nodeDatas = std::make_unique<NodeDatas>();
    if (!Bundle3D::loadObj(path, meshDatas, *materialDatas, *nodeDatas) ||
        !initFrom(*nodeDatas, meshDatas, *materialDatas)) {
        return false;
    }
    auto data = std::make_unique<Sprite3DCache::Sprite3DData>();
    for (MeshVertexData* vertexData : _meshVertexDatas) {
        // The record's destructor releases every pointer in its lists, so each one stored needs a
        // reference of its own beside the sprite's.
        vertexData->retain();
        data->meshVertexDatas.push_back(vertexData);
    }
    // Only this sprite's own meshes are recorded, in list order; loadFromCache pairs the states
    // with meshes by that index.
    for (Mesh* mesh : _meshes) {
        GLProgramState* state = mesh->getGLProgramState();
        state->retain();
        data->glProgramStates.push_back(state);
    }
    data->nodedatas = nodeDatas.release();
    data->materialdatas = materialDatas.release();
    // The cache owns the record only when it returns true. On false the unique_ptr still holds it
    // and frees it, and the load succeeds all the same.
    if (Sprite3DCache::getInstance()->addSprite3DData(path, data.get())) data.release();
    return true;
}

bool Sprite3D::loadFromCache(const std::string& path) {
    Sprite3DCache::Sprite3DData* data = Sprite3DCache::getInstance()->getSpriteData(path);
    if (!data) return false;
    releaseMeshes();
    // This has to come before the nodes are created: createMesh searches _meshVertexDatas and
    // would find nothing in an empty list.
    for (MeshVertexData* vertexData : data->meshVertexDatas) {
        vertexData->retain();
        _meshVertexDatas.push_back(vertexData);
    }
    if (data->nodedatas) {
        for (const auto& node : data->nodedatas->nodes) createNode(*node, this, true);
    }
    for (size_t i = 0; i < _meshes.size() && i < data->glProgramStates.size(); ++i) {
        // The clone gives this sprite a state of its own, so values set on it don't reach the
        // cached state or other sprites of the same model. It replaces the state of the default
        // material from addMesh.
        if (data->glProgramStates[i]) _meshes[i]->setGLProgramState(data->glProgramStates[i]->clone());
    }
    return true;
}

bool Sprite3D::initFrom(const NodeDatas& nodeDatas, const MeshDatas& meshDatas, const MaterialDatas& materialDatas) {
    (void)materialDatas;  // materials come from the game's programs, not from model files
    for (const auto& meshData : meshDatas.meshDatas) {
        MeshVertexData* vertexData = MeshVertexData::create(*meshData);
        // On failure the vertex data gathered so far stays in _meshVertexDatas, where
        // releaseMeshes or the destructor lets go of it.
        if (!vertexData) return false;
        vertexData->retain();
        _meshVertexDatas.push_back(vertexData);
    }
    for (const auto& node : nodeDatas.nodes) createNode(*node, this, true);
    genMaterial();
    return true;
}

Mesh* Sprite3D::createMesh(const NodeData& nodeData, const ModelData& modelData) const {
    for (MeshVertexData* vertexData : _meshVertexDatas) {
        // The first vertex data that knows the sub-mesh id wins. With no match the result is null,
        // and createNode leaves that model out.
        if (MeshIndexData* indexData = vertexData->getMeshIndexDataById(modelData.subMeshId)) {
            return Mesh::create(nodeData.id, indexData);
        }
    }
    return nullptr;
}

void Sprite3D::createNode(const NodeData& nodeData, Node* parent, bool atRoot) {
    Sprite3D* owner = this;
    // A root node with an identity transform needs no sprite of its own, so its meshes go straight
    // to this one. A root with another transform, and every node below a root, gets a child sprite
    // to carry the transform.
    if (!atRoot || !(nodeData.transform == Mat4::IDENTITY)) {
        owner = Sprite3D::create();
        owner->setName(nodeData.id);
        owner->setAdditionalTransform(&nodeData.transform);
        parent->addChild(owner);
    }
    for (const auto& model : nodeData.modelNodeDatas) {
        // The lookup runs on this sprite, which holds the vertex data, while the mesh goes to the
        // owner. The recursion below also stays on this sprite, since the child sprites' own
        // _meshVertexDatas are empty.
        if (Mesh* mesh = createMesh(nodeData, *model)) owner->addMesh(mesh);
    }
    for (const auto& child : nodeData.children) createNode(*child, owner, false);
}

Mesh* Sprite3D::getMesh() const { return _meshes.empty() ? nullptr : _meshes.front(); }

Mesh* Sprite3D::getMeshByIndex(int index) const {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    return index >= 0 && index < static_cast<int>(_meshes.size()) ? _meshes[static_cast<size_t>(index)] : nullptr;
}

void Sprite3D::addMesh(Mesh* mesh) {
    if (!mesh) return;
    mesh->retain();
    _meshes.push_back(mesh);
    // Only a missing material is filled in, so a mesh that arrives with one keeps it.
    if (!mesh->getMaterial()) giveDefaultMaterial(mesh);
    mesh->setForce2DQueue(_force2DQueue);
    _aabbDirty = true;
}

void Sprite3D::setTexture(Texture2D* texture) {
    for (Mesh* mesh : _meshes) mesh->setTexture(texture);
}

void Sprite3D::setMaterial(Material* material, int meshIndex) {
    if (!material) return;
    if (meshIndex == -1) {
        // Index -1 means every mesh. The first takes the material itself and the rest take clones,
        // so a later change to one mesh's material leaves the others alone.
        for (size_t i = 0; i < _meshes.size(); ++i) _meshes[i]->setMaterial(i == 0 ? material : material->clone());
    } else if (Mesh* mesh = getMeshByIndex(meshIndex)) {
        mesh->setMaterial(material);
    }
    // Cleared even when the index matched no mesh; only a null material returns before this.
    _usingAutogeneratedGLProgram = false;
}

// Unlike in setMaterial, -1 does not stand for every mesh here: it gives null, as any index out of
// range does.
Material* Sprite3D::getMaterial(int meshIndex) const {
    Mesh* mesh = getMeshByIndex(meshIndex);
    return mesh ? mesh->getMaterial() : nullptr;
}

void Sprite3D::setGLProgramState(GLProgramState* state) {
    if (!state) return;
    // All meshes get the same state object, not clones, so a value set on it applies to them all.
    for (Mesh* mesh : _meshes) mesh->setGLProgramState(state);
    _usingAutogeneratedGLProgram = false;
}

void Sprite3D::setBlendFunc(const BlendFunc& blendFunc) {
    _blend = blendFunc;
    for (Mesh* mesh : _meshes) mesh->setBlendFunc(blendFunc);
}

void Sprite3D::setForce2DQueue(bool force2D) {
    // Stored as well as applied, because addMesh hands it to meshes that come later.
    _force2DQueue = force2D;
    for (Mesh* mesh : _meshes) mesh->setForce2DQueue(force2D);
}

void Sprite3D::setCullFaceEnabled(bool enabled) {
    for (Mesh* mesh : _meshes) {
        if (Material* material = mesh->getMaterial()) material->getStateBlock()->setCullFace(enabled);
    }
}

void Sprite3D::genMaterial(bool useLight) {
    _shaderUsingLight = useLight;
    // Replaces the materials the meshes already have, whereas addMesh only supplies a missing one.
    for (Mesh* mesh : _meshes) giveDefaultMaterial(mesh);
    _usingAutogeneratedGLProgram = true;
}

const AABB& Sprite3D::getLocalAABB() const {
    if (_aabbDirty) {
        _localAABB.reset();
        for (const Mesh* mesh : _meshes) _localAABB.merge(mesh->getAABB());
        _aabbDirty = false;
    }
    return _localAABB;
}

// Recomputed on each call, since moving the node does not set _aabbDirty. The reference is to a
// member that the next call overwrites, so copy it to keep it.
const AABB& Sprite3D::getAABB() const {
    _aabb = getLocalAABB();
    _aabb.transform(getNodeToWorldTransform());
    return _aabb;
}

Rect Sprite3D::getBoundingBox() const {
    const AABB& box = getAABB();
    // An empty box has no meaningful corners to subtract. Otherwise corners (-1, 0) and (3, 2) in
    // world space give origin (-1, 0) and size 4 x 2.
    if (box.isEmpty()) return Rect();
    return Rect(box._min.x, box._min.y, box._max.x - box._min.x, box._max.y - box._min.y);
}

namespace {

void mergeSprite3DBoxes(const Node* node, AABB* box) {
    for (const Node* child : node->getChildren()) {
        if (const auto* sprite = dynamic_cast<const Sprite3D*>(child)) box->merge(sprite->getAABB());
        // Descends through every child, so a Sprite3D below a plain node is counted too.
        mergeSprite3DBoxes(child, box);
    }
}

}  // namespace

AABB Sprite3D::getAABBRecursively() const {
    // A copy, so that merging the descendants doesn't change _aabb.
    AABB box = getAABB();
    mergeSprite3DBoxes(this, &box);
    return box;
}

void Sprite3D::setSkeleton(Skeleton3D* skeleton) {
    if (skeleton == _skeleton) return;
    // Retained before the old one is released, in case the old skeleton holds the last reference
    // to the new one. Attach nodes made earlier are left as they are.
    safeRetain(skeleton);
    safeRelease(_skeleton);
    _skeleton = skeleton;
}

AttachNode* Sprite3D::getAttachNode(const std::string& boneName) {
    auto it = _attachments.find(boneName);
    if (it != _attachments.end()) return it->second;
    // Without a skeleton the attach node is created with a null bone. A null result is not stored,
    // so a later call tries again.
    AttachNode* node = AttachNode::create(_skeleton ? _skeleton->getBoneByName(boneName) : nullptr);
    if (!node) return nullptr;
    addChild(node);
    node->retain();
    _attachments.emplace(boneName, node);
    return node;
}

void Sprite3D::removeAllAttachNode() {
    for (auto& [name, node] : _attachments) {
        // The node may have been detached or moved to another parent since, so it is removed only
        // while it is still a child here. The map's reference keeps it alive until the release
        // below.
        if (node->getParent() == this) removeChild(node);
        node->release();
    }
    _attachments.clear();
}

void Sprite3D::updateSkeleton() {
    if (_skeleton) _skeleton->updateBoneMatrix();
}

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Runs before culling, so the bones are updated even in frames where the sprite is out of
    // view.
    updateSkeleton();
    if (const Camera* camera = Camera::getVisitingCamera()) {
        // A copy is transformed, because the cached box must stay in local space. With no visiting
        // camera nothing is culled.
        AABB box = getLocalAABB();
        box.transform(transform);
        if (!camera->isVisibleInFrustum(&box)) return;
    }
    queueMeshes(renderer, transform, flags);
}

// Takes the same path as draw but without the frustum test, so the meshes are queued whether in
// view or not.
void Sprite3D::drawMeshes(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    updateSkeleton();
    queueMeshes(renderer, transform, flags);
}

void Sprite3D::queueMeshes(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    const Color3B& rgb = getDisplayedColor();
    // Scales bytes to [0, 1]: 255 becomes 1 and an opacity of 51 becomes 0.2. The displayed values
    // are used rather than the node's own settings.
    const Vec4 color(rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, getDisplayedOpacity() / 255.0f);
    for (Mesh* mesh : _meshes) {
        mesh->draw(renderer, _globalZOrder, transform, flags, _lightMask, color, _forceDepthWrite);
    }
}

void Sprite3D::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A sprite forced into the 2D queue adds no flag but doesn't clear one either: a 3D bit set by
    // the parent still passes through.
    Node::visit(renderer, parentTransform, _force2DQueue ? parentFlags : parentFlags | FLAGS_RENDER_AS_3D);
}

}  // namespace fw
