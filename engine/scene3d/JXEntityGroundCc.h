#pragma once
// The ground of a 3D scene: one quad drawn with the ground program and a static rigid body in the
// screen's physics world (a box of half extents ("Width", 0, "Length") model units, or an endless
// plane when both are 0; none for "kNoGround"). Every update hands the program the rectangle of
// the ground plane the main camera sees ("borderCorners", in the ground's own space) and the
// camera's view-projection, so that the ground shader can fill the view.
//
// Body lifetime: the body lives in the world it was added to until the ground releases it, either
// in its destructor (a ground removed from a live screen) or when the screen, before deleting its
// world, calls releaseRigidBody; afterwards the ground never touches that world again.
// Main thread only.
#include "JXEntityCc.h"
#include "JXPhysicsUserData.h"

#include "base/Mat4.h"
#include "base/Vec2.h"
#include "base/Vec4.h"

#include <LinearMath/btMotionState.h>

#include <memory>
#include <string>

class btCollisionShape;
class btRigidBody;
class JXAlwaysVisibleSprite3D;
class btDiscreteDynamicsWorld;
class JXModelEntityGround;
class JXModelSpriteContainer;

namespace fw {
class GLProgramState;
class Mesh;
}  // namespace fw

class JXEntityGroundCc : public JXEntityCc, public btMotionState {
public:
    // The values last given to the ground program, kept so that they can be read back.
    struct Uniforms {
        fw::Vec4 diffuseColor;
        fw::Vec2 size;
        fw::Vec2 textureScale;
        fw::Vec2 textureOffset;
        int hasTexture = 0;
        fw::Vec4 borderCorners;  // (min x, max x, min z, max z)
        fw::Mat4 viewProjectionMatrix;
    };

    // Scene points per ground unit: the unit quad spans 2 x 2 model units before "size".
    static constexpr float kNodeScale = 50.0f;
    // Ray distances (scene points) the border update counts for a perspective ray that misses
    // the plane, and the bound of the other projections' distances.
    static constexpr float kPerspectiveMissDistance = 50000.0f;
    static constexpr float kOrthographicDistanceLimit = 100000.0f;

    // screen is not owned; the body goes into its physics world at once.
    JXEntityGroundCc(const std::shared_ptr<JXModelEntityGround>& model, JXScreenScene3D* screen);
    ~JXEntityGroundCc() override;

    // The entity update, then the visible rectangle (dt in seconds).
    void update(float dt) override;
    // Draws nothing while the screen renders its shadow map.
    void visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags) override;
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

    // Bullet's motion state: the node's physics transform, and back (x 50) into the node.
    void getWorldTransform(btTransform& worldTransform) const override;
    void setWorldTransform(const btTransform& worldTransform) override;

    // Takes the body out of its world and frees body and shape; nothing without a body. The 3D
    // screen calls it before it deletes its world.
    void releaseRigidBody();

    btRigidBody* getRigidBody() const { return m_rigidBody; }
    btCollisionShape* getCollisionShape() const { return m_collisionShape; }
    JXAlwaysVisibleSprite3D* getSprite() const { return m_sprite; }
    fw::GLProgramState* getProgramState() const { return m_programState; }
    const Uniforms& getUniforms() const { return m_uniforms; }

private:
    std::shared_ptr<JXModelEntityGround> groundModel() const;
    bool isNoGround() const;

    void buildMesh();
    void createRigidBody();
    void createSprite(fw::Mesh* mesh);
    void setTexture(const std::shared_ptr<JXModelSpriteContainer>& container);
    void applyGroundType(const std::string& groundType);
    void updateBorder();

    void setColorUniform();
    void setSizeUniform();
    void setTextureScaleUniform();
    void setTextureOffsetUniform();
    void setHasTextureUniform(int hasTexture);

    JXAlwaysVisibleSprite3D* m_sprite = nullptr;  // a child of this node
    fw::GLProgramState* m_programState = nullptr;  // retained; null when no 3D screen ran
    std::shared_ptr<JXModelSpriteContainer> m_textureModel;
    btCollisionShape* m_collisionShape = nullptr;
    btRigidBody* m_rigidBody = nullptr;
    btDiscreteDynamicsWorld* m_physicsWorld = nullptr;  // not owned: where m_rigidBody lives
    JXPhysicsUserData m_physicsRecord;
    Uniforms m_uniforms;
};
