#pragma once
// One mesh piece of the level path: the drawn, and with the level-path model's "Physics" solid,
// surface of one Bezier segment of a sector. The mesh is made once, at construction: rings of
// vertices along the segment (2 per ring for a strip, 8 for a box), whose half-width and height
// ease from the segment's start border scale to its end border scale (scale 1: 100 points
// either side of the course, a box 100 points high). Kinds that draw nothing (cylinder, none)
// give an empty piece without mesh or body.
//
// Positions are in path space, scene points; the piece is a child of its level-path entity. The
// static body takes the same triangles in physics units (/ 50) at the identity transform, so it
// lies where the mesh is drawn. Its user pointer names this piece.
//
// Body lifetime: the body lives in the world it was added to until the piece releases it, in its
// destructor (a piece dying while its screen lives) or when the screen, before deleting its
// world, has it call releaseBody; afterwards the piece never touches that world again.
// Main thread only.
#include "JXPhysicsUserData.h"
#include "JXSprite3D.h"

#include "base/Vec3.h"

#include <LinearMath/btMotionState.h>

#include <memory>
#include <vector>

class btBvhTriangleMeshShape;
class btRigidBody;
class btTriangleMesh;
class btDiscreteDynamicsWorld;
class JXModelLevelPath;
class JXScreenScene3D;
struct JXPathSector;

class JXLevelPathShapeCc : public JXSprite3D, public btMotionState {
public:
    // What a piece is made of before it reaches the framework's mesh: eight floats per vertex
    // (position, normal, u, v) and three 16-bit indices per triangle.
    struct Geometry {
        int kind = 4;            // the resolved shape kind: 0 strip, 1 cylinder, 2 and 3 boxes, 4 none
        unsigned ringCount = 0;  // rings along the segment
        unsigned ringSize = 2;   // vertices per ring
        std::vector<float> vertices;
        std::vector<unsigned short> indices;
    };

    static constexpr int kFloatsPerVertex = 8;
    // 16-bit indices reach this many vertices at most.
    static constexpr unsigned kMaxVertices = 65536;

    // One reference for the caller, which adds the piece as a child. screen may be null (no body
    // then); the sector and segment index are read during construction only.
    JXLevelPathShapeCc(JXScreenScene3D* screen, const std::shared_ptr<JXModelLevelPath>& model,
                       const JXPathSector& sector, unsigned segmentIndex);
    ~JXLevelPathShapeCc() override;

    // The rings of segment i of the sector, as the constructor builds them. A segment index
    // without four control points and two border transforms gives an empty geometry (with an
    // error line); a ring count beyond 16-bit indices is capped (with a line).
    static Geometry buildGeometry(const std::shared_ptr<JXModelLevelPath>& model, const JXPathSector& sector,
                                  unsigned segmentIndex);

    // Bullet keeps the body where it was made: both do nothing.
    void getWorldTransform(btTransform& worldTransform) const override;
    void setWorldTransform(const btTransform& worldTransform) override;

    // A static triangle-mesh body from the corners (physics units, three per triangle), put into
    // the screen's world with group 2 and mask 5.
    void createBody(JXScreenScene3D* screen, const std::vector<fw::Vec3>& corners);
    // Takes the body out of its world and frees body, shape and triangle mesh; nothing without a
    // body. The 3D screen calls it before it deletes its world.
    void releaseBody();

    btRigidBody* getBody() const { return m_body; }
    const JXPhysicsUserData& getPhysicsRecord() const { return m_physicsRecord; }
    int getShapeKind() const { return m_shapeKind; }
    unsigned getRingCount() const { return m_ringCount; }

private:
    void buildMesh(const Geometry& geometry);
    static std::vector<fw::Vec3> bodyCorners(const Geometry& geometry);

    btRigidBody* m_body = nullptr;
    JXPhysicsUserData m_physicsRecord;
    btTriangleMesh* m_triangleMesh = nullptr;
    btBvhTriangleMeshShape* m_shape = nullptr;
    btDiscreteDynamicsWorld* m_physicsWorld = nullptr;  // not owned: where m_body lives
    int m_shapeKind = 4;
    unsigned m_ringCount = 0;
};
