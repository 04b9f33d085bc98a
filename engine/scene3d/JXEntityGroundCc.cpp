/*
 * Draws a ground as a quad of two triangles and backs it with a static Bullet body, for which the
 * node itself is the motion state. The constructor's order counts: the shader state comes before
 * the uniforms and the sprite, the sprite before its texture, and the ground type last, since it
 * may hide the result. After that, update measures which part of the ground the camera sees and
 * sends it to the shader, while attributeChanged passes on single model values. The uniform
 * setters keep a copy in m_uniforms and also work without a shader state.
 */
#include "JXEntityGroundCc.h"

#include "JXAlwaysVisibleSprite3D.h"
#include "JXBaseRenderPass.h"
#include "JXEntityCameraCc.h"
#include "JXModelEntityGround.h"
#include "JXModelSpriteContainer.h"
#include "JXScreenScene3D.h"
#include "JXShaderPrograms.h"
#include "JXShadowmapPass.h"
#include "3d/Mesh.h"
#include "JXStaticBodyInfo.h"
#include "base/Plane.h"
#include "base/Ray.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"
#include "renderer/BlendFunc.h"
#include "scene/Camera.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The two types differ in physics as well: kNoGround is hidden and gets no body, while kNoTexture
// still gets one and only loses its texture.
constexpr const char* kNoGround = "kNoGround";
constexpr const char* kNoTexture = "kNoTexture";
// Bullet's static-object flag, and the ground's collision group and the groups it meets (1 and 4).
constexpr int kStaticObjectFlag = 1;
constexpr int kGroundGroup = 2;
// 5 is 1 + 4. Bullet's default filter pairs two bodies only when each one's group is in the
// other's mask, so a body of group 1 or 4 needs bit 2 in its own mask to meet the ground. Group 2
// is not in this mask, so two grounds do not collide.
constexpr int kGroundMask = 5;
// Ray distances closer to 0 than this count as 0 (the ray starts on the plane).
constexpr float kDistanceEpsilon = std::numeric_limits<float>::epsilon();

// The unit quad in the ground's plane, facing +Y: position, normal, texture coordinate.
constexpr int kFloatsPerVertex = 8;
// The quad runs from -1 to 1 on x and z. The order of the values must match the attribute list in
// buildMesh: 3 + 3 + 2 = 8 floats per vertex.
const std::vector<float> kQuadVertices = {
    -1.0f, 0.0f, 1.0f,  0.0f, 1.0f, 0.0f, 0.0f, 0.0f,  //
    1.0f,  0.0f, 1.0f,  0.0f, 1.0f, 0.0f, 1.0f, 0.0f,  //
    -1.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f,  //
    1.0f,  0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f,  //
};
// Both triangles share the diagonal from 0 to 3 and run counter-clockwise seen from +Y, in
// agreement with the normals.
const std::vector<unsigned short> kQuadIndices = {0, 1, 3, 0, 3, 2};

fw::MeshVertexAttrib floatAttribute(int location, int floats)
{
    fw::MeshVertexAttrib attribute;
    attribute.size = floats;
    attribute.vertexAttrib = location;
    attribute.attribSizeBytes = floats * static_cast<int>(sizeof(float));
    return attribute;
}

// The four corners of the view in normalised device coordinates, in the order the rays are cast.
constexpr std::array<fw::Vec2, 4> kViewCorners = {fw::Vec2(-1.0f, 1.0f), fw::Vec2(-1.0f, -1.0f), fw::Vec2(1.0f, 1.0f),
                                                   fw::Vec2(1.0f, -1.0f)};

// The distance along a ray to the ground plane, as the border counts it.
float borderDistance(float distance, bool perspective)
{
    // In perspective the snapped 0 then counts as a miss, because only distances above 0 are hits.
    if (std::fabs(distance) < kDistanceEpsilon) distance = 0.0f;
    if (perspective) {
        // Rays that miss the plane (behind the eye, parallel, or beyond the horizon) stop far out.
        const bool misses = !(distance > 0.0f) || distance > JXEntityGroundCc::kPerspectiveMissDistance;
        return misses ? JXEntityGroundCc::kPerspectiveMissDistance : distance;
    }
    // An orthographic ray may start beyond the plane, so a negative distance is a real hit behind
    // its start and keeps its sign; only its size is limited.
    return std::clamp(distance, -JXEntityGroundCc::kOrthographicDistanceLimit,
                      JXEntityGroundCc::kOrthographicDistanceLimit);
}

// The model's channels run from 0 to 255, the shader's from 0 to 1: 51 becomes 0.2.
fw::Vec4 colorFraction(const fw::Color4F& color)
{
    return fw::Vec4(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

}  // namespace

JXEntityGroundCc::JXEntityGroundCc(const std::shared_ptr<JXModelEntityGround>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen)
{
    // createRigidBody gives Bullet a pointer to this record, so it is filled in before the body
    // exists.
    m_physicsRecord.ground = this;
    // The node's scale replaces the model's "Scale": one quad unit is one model unit.
    setScale(kNodeScale);
    m_programState = buildGroundShader();
    // This reference is given back in the destructor, so the uniform setters can rely on the
    // pointer for the life of the node.
    if (m_programState) m_programState->retain();

    setColorUniform();
    setSizeUniform();
    if (m_programState) {
        m_programState->setUniformFloat("incandescence", 0.0f);
        m_programState->setUniformFloat("specularIntensity", 0.0f);
        m_programState->setUniformFloat("specularHardness", 0.0f);
    }
    setTextureScaleUniform();
    setTextureOffsetUniform();
    // A first value from the model alone; setTexture below replaces it once it knows whether there
    // really is a texture to show.
    setHasTextureUniform(model && model->getTexture() ? 1 : 0);

    buildMesh();
    // Must follow buildMesh, which creates the sprite that receives the texture.
    setTexture(model ? model->getTexture() : nullptr);
    applyGroundType(model ? model->getGroundType() : std::string());
}

JXEntityGroundCc::~JXEntityGroundCc()
{
    // The body points to this node as its motion state and to m_physicsRecord, so it goes before
    // those members do. It is also out of the world before the base destructor runs the removal
    // callbacks.
    releaseRigidBody();
    if (m_programState) m_programState->release();
}

// The base class stores the model as a plain entity model. The result may be null, so callers
// check it and fall back to neutral values or do nothing.
std::shared_ptr<JXModelEntityGround> JXEntityGroundCc::groundModel() const
{
    return modelCast<JXModelEntityGround>(getModel());
}

bool JXEntityGroundCc::isNoGround() const
{
    const auto model = groundModel();
    return model && model->getGroundType() == kNoGround;
}

void JXEntityGroundCc::buildMesh()
{
    const std::vector<fw::MeshVertexAttrib> attributes = {
        floatAttribute(fw::GLProgram::VERTEX_ATTRIB_POSITION, 3),
        floatAttribute(fw::GLProgram::VERTEX_ATTRIB_NORMAL, 3),
        floatAttribute(fw::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2),
    };
    fw::Mesh* mesh = fw::Mesh::create(kQuadVertices, kFloatsPerVertex, kQuadIndices, attributes);
    if (mesh) mesh->setTransparent(false);
    // The body does not depend on the mesh: if the mesh could not be made, the ground still
    // collides.
    createRigidBody();
    createSprite(mesh);
}

void JXEntityGroundCc::createRigidBody()
{
    const auto model = groundModel();
    if (!model || model->getGroundType() == kNoGround) return;

    const float width = model->getWidth();
    const float length = model->getLength();
    // The endless plane is used only when both sizes are 0; one size other than 0 is enough for a
    // box.
    if (width != 0.0f || length != 0.0f) {
        // btBoxShape takes half extents, so a width of 10 reaches from -10 to 10 around the
        // origin. The height of 0 puts the surface at the node's own level.
        m_collisionShape = new btBoxShape(btVector3(width, 0.0f, length));
    } else {
        // The plane passes through the body's origin facing its local +Y; the body's transform
        // moves and tilts it.
        m_collisionShape = new btStaticPlaneShape(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
    }
    // This motion state: Bullet takes the start transform from getWorldTransform.
    m_rigidBody = new btRigidBody(staticBodyInfo(this, m_collisionShape));
    // Leads from a body back to its ground through the record.
    m_rigidBody->setUserPointer(&m_physicsRecord);
    m_rigidBody->setCollisionFlags(kStaticObjectFlag);

    JXScreenScene3D* screen = getScreen();
    // The world is remembered because the body must be taken out of the same one later, even if
    // the entity has forgotten its screen by then. It is not owned and must still exist when
    // releaseRigidBody runs. Without a screen the body is created but belongs to no world.
    m_physicsWorld = screen ? screen->getBulletWorld() : nullptr;
    if (m_physicsWorld) m_physicsWorld->addRigidBody(m_rigidBody, kGroundGroup, kGroundMask);
}

void JXEntityGroundCc::createSprite(fw::Mesh* mesh)
{
    m_sprite = JXAlwaysVisibleSprite3D::create();
    // Without a sprite the ground is not drawn, but its body stays in place; setTexture checks for
    // this case too.
    if (!m_sprite) return;
    if (mesh) m_sprite->addMesh(mesh);
    // The ground is drawn opaque, in line with the mesh being marked as not transparent, so the
    // alpha of its colour does not blend it with what lies behind.
    m_sprite->setBlendFunc(fw::BlendFunc::DISABLE);
    if (m_programState) m_sprite->setGLProgramStateRecursively(m_programState);
    m_sprite->setGlobalZOrder(getGlobalZOrder());
    m_sprite->setLightMask(1u);
    addChild(m_sprite);
}

void JXEntityGroundCc::setTexture(const std::shared_ptr<JXModelSpriteContainer>& container)
{
    m_textureModel = container;
    const auto model = groundModel();
    const bool textured = container && !(model && model->getGroundType() == kNoTexture);
    // A container without a first frame has no texture to show: the ground draws untextured
    // rather than claiming a texture it does not have.
    fw::Texture2D* texture = textured ? container->getTexture(0) : nullptr;
    // Without a texture only the uniform changes; one set earlier stays on the sprite.
    if (texture && m_sprite) m_sprite->setTextureRecursively(texture);
    setHasTextureUniform(texture ? 1 : 0);
}

void JXEntityGroundCc::applyGroundType(const std::string& groundType)
{
    const auto model = groundModel();
    // Either reason is enough to hide: the type passed in, or the model's own hidden flag.
    const bool hidden = groundType == kNoGround || (model && model->isHidden());
    setVisible(!hidden);
    if (!hidden && groundType == kNoTexture) setTexture(nullptr);
}

void JXEntityGroundCc::update(float dt)
{
    // The keyframes move the node first, so the border is measured against the transform of this
    // same update.
    JXEntityCc::update(dt);
    updateBorder();
}

void JXEntityGroundCc::updateBorder()
{
    JXScreenScene3D* screen = getScreen();
    JXEntityCameraCc* camera = screen ? screen->getCamera() : nullptr;
    // Without a camera the border and the matrix keep their last values.
    if (!camera || !camera->getCamera()) return;

    // The plane is the set of points p with normal · p equal to the second argument: an unrotated
    // ground at y = 100 gives the plane y = 100.
    const fw::Vec3 normal = getRotationQuat() * fw::Vec3(0.0f, 1.0f, 0.0f);
    const fw::Plane plane(normal, normal.dot(getPosition3D()));
    // A camera with a matrix set by a script is treated like an orthographic one, so its negative
    // distances are kept.
    const bool perspective = camera->getProjectionMode() == JXEntityCameraCc::kPerspectiveMode;
    const fw::Mat4 worldToGround = getNodeToWorldTransform().getInversed();

    // Starting from the opposite extremes lets the first corner replace both limits. Hits at x =
    // -3, 7, 2 and 5 end with low -3 and high 7. The y of both vectors holds the ground's z.
    fw::Vec2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    fw::Vec2 high(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
    for (const fw::Vec2& corner : kViewCorners) {
        const fw::Ray ray = camera->ndcPointToRay(corner);
        const float distance = borderDistance(ray.dist(plane), perspective);
        // As a direction: the inverse's translation is not applied.
        fw::Vec3 hit;
        worldToGround.transformVector(ray._origin + ray._direction * distance, &hit);
        low.x = std::min(low.x, hit.x);
        high.x = std::max(high.x, hit.x);
        low.y = std::min(low.y, hit.z);
        high.y = std::max(high.y, hit.z);
    }
    // Packed as x limits, then z limits: x from -3 to 7 and z from -20 to 4 give (-3, 7, -20, 4).
    // The shader must read them in this order.
    m_uniforms.borderCorners = fw::Vec4(low.x, high.x, low.y, high.y);
    m_uniforms.viewProjectionMatrix = camera->getCamera()->getViewProjectionMatrix();
    if (m_programState) {
        m_programState->setUniformVec4("borderCorners", m_uniforms.borderCorners);
        m_programState->setUniformMat4("viewProjectionMatrix", m_uniforms.viewProjectionMatrix);
    }
}

void JXEntityGroundCc::visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags)
{
    JXScreenScene3D* screen = getScreen();
    const JXBaseRenderPass* pass = screen ? screen->getCurrentPass() : nullptr;
    // Returning before the node's visit skips the child sprite as well, so the ground is not drawn
    // into the shadow map and casts no shadow there. With no screen or no current pass it is drawn
    // as usual.
    if (pass && pass->typeId() == JXShadowmapPass::staticTypeId()) return;
    fw::Node::visit(renderer, parentTransform, parentFlags);
}

void JXEntityGroundCc::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    // The base goes first: it moves the node, and the branches below read the node's new state.
    JXEntityCc::attributeChanged(attribute, changeKind);
    if (!attribute || !groundModel()) return;
    const std::string& name = attribute->getName();
    if (name == "Position" || name == "Rotation") {
        // Bullet does not ask the motion state of a static body again after construction, so a new
        // transform has to be pushed into the body.
        if (m_rigidBody) m_rigidBody->setWorldTransform(getPhysicsTransform(false));
    } else if (name == "Texture Scale") {
        setTextureScaleUniform();
    } else if (name == "Texture Offset") {
        setTextureOffsetUniform();
    } else if (name == "Infinite" || name == "Length" || name == "Width") {
        setSizeUniform();
    } else if (name == "Color") {
        setColorUniform();
    } else if (name == "Hidden") {
        // The base has just set the visibility from the model's flag, which would show a kNoGround
        // ground as soon as it is no longer hidden.
        if (isNoGround()) setVisible(false);
    }
}

void JXEntityGroundCc::getWorldTransform(btTransform& worldTransform) const
{
    // The rotation is kept so that a tilted ground collides as tilted, while the basis is
    // orthonormalised because Bullet expects a rigid transform without the node's scale.
    worldTransform = getPhysicsTransform(false);
}

void JXEntityGroundCc::setWorldTransform(const btTransform& worldTransform)
{
    // A ground without a body, such as a kNoGround one, has no transform to take over.
    if (!m_rigidBody) return;
    const btTransform& current = m_rigidBody->getWorldTransform();
    const btVector3& origin = current.getOrigin();
    // Undoes the conversion of getPhysicsTransform: 2 physics units become 100 points.
    setPosition3D(fw::Vec3(origin.x(), origin.y(), origin.z()) * kPointsPerUnit);
    const btQuaternion rotation = current.getRotation();
    setRotationQuat(fw::Quaternion(rotation.x(), rotation.y(), rotation.z(), rotation.w()));
    (void)worldTransform;
}

void JXEntityGroundCc::releaseRigidBody()
{
    // The order matters: the world must let go of the body before it is deleted, and the body uses
    // the shape, so the shape goes last. Deleting null does nothing, and clearing the pointers
    // makes a second call harmless.
    if (m_rigidBody && m_physicsWorld) m_physicsWorld->removeRigidBody(m_rigidBody);
    delete m_rigidBody;
    delete m_collisionShape;
    m_rigidBody = nullptr;
    m_collisionShape = nullptr;
    m_physicsWorld = nullptr;
}

void JXEntityGroundCc::setColorUniform()
{
    const auto model = groundModel();
    m_uniforms.diffuseColor = colorFraction(model ? model->getColor() : fw::Color4F());
    if (m_programState) m_programState->setUniformVec4("diffuseColor", m_uniforms.diffuseColor);
}

void JXEntityGroundCc::setSizeUniform()
{
    const auto model = groundModel();
    m_uniforms.size = model ? fw::Vec2(model->getWidth(), model->getLength()) : fw::Vec2();
    if (m_programState) m_programState->setUniformVec2("size", m_uniforms.size);
}

void JXEntityGroundCc::setTextureScaleUniform()
{
    const auto model = groundModel();
    // Without a model the scale falls back to 1 and the offset below to 0, which leave texture
    // coordinates unchanged.
    m_uniforms.textureScale = model ? model->getTextureScale() : fw::Vec2(1.0f, 1.0f);
    if (m_programState) m_programState->setUniformVec2("textureScale", m_uniforms.textureScale);
}

void JXEntityGroundCc::setTextureOffsetUniform()
{
    const auto model = groundModel();
    m_uniforms.textureOffset = model ? model->getTextureOffset() : fw::Vec2();
    if (m_programState) m_programState->setUniformVec2("textureOffset", m_uniforms.textureOffset);
}

void JXEntityGroundCc::setHasTextureUniform(int hasTexture)
{
    m_uniforms.hasTexture = hasTexture;
    if (m_programState) m_programState->setUniformInt("hasTexture", hasTexture);
}
