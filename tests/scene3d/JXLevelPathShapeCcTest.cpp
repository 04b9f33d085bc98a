// The level path's mesh pieces on courses laid by the screen's level path: ring counts, vertex and
// index counts per shape kind, widths and heights eased between border scales, texture
// coordinates, the static body (its triangles, filter and user record, a ball resting on it, the
// sensors that meet it) and the body's lifetime against the screen's world.
#include "JXComponentCollision.h"
#include "JXComponentPhysics3D.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXPhysicsFilterBits.h"
#include "JXPhysicsUserData.h"
#include "3d/Mesh.h"
#include "3d/MeshIndexData.h"
#include "3d/MeshVertexData.h"
#include "base/AutoreleasePool.h"
#include "scene3d/LevelPathCourseFixture.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kShapeStep = 1.0f / 60.0f;

class LevelPathPiece : public LevelPathCourse {
protected:
    btDiscreteDynamicsWorld* world() const { return screen->getPhysicsWorld(); }
    bool worldNames(const JXLevelPathShapeCc* piece) const
    {
        const btCollisionObjectArray& objects = world()->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const auto* record = static_cast<const JXPhysicsUserData*>(objects[i]->getUserPointer());
            if (record && record->levelPathPiece == piece) return true;
        }
        return false;
    }
    static int vertexCount(const JXLevelPathShapeCc* piece)
    {
        return piece->getMeshCount() ? piece->getMeshes().front()->getMeshVertexData()->getVertexCount() : 0;
    }
    static int indexCount(const JXLevelPathShapeCc* piece)
    {
        return piece->getMeshCount() ? static_cast<int>(piece->getMeshes().front()->getMeshIndexData()->getIndexCount())
                                     : 0;
    }
};

struct PieceCase {
    const char* name;
    std::vector<Stop> stops;
    const char* pathShape;
    int kind;           // resolved
    unsigned rings;     // per piece; 0 for an empty piece
    unsigned ringSize;  // vertices per ring
};

class LevelPathPieceTable : public LevelPathPiece, public testing::WithParamInterface<PieceCase> {};

}  // namespace

// Every piece of a sector has the sector's ring count; its mesh 2N or 8N vertices and 6(N - 1) or
// 24(N - 1) indices; its body three corners of its own per index triangle. Empty kinds give
// neither mesh nor body, even with "Physics".
TEST_P(LevelPathPieceTable, RingsVerticesIndicesAndBody)
{
    const PieceCase& c = GetParam();
    auto path = course(c.stops);
    setShape(path, c.pathShape);
    setPhysics(path, true);
    JXEntityLevelPathCc* entity = openCourse(path);
    ASSERT_NE(entity, nullptr);
    const auto pieces = entity->getPieces();
    ASSERT_EQ(pieces.size(), c.stops.size() - 1);
    for (JXLevelPathShapeCc* piece : pieces) {
        EXPECT_EQ(piece->getShapeKind(), c.kind);
        if (c.rings == 0) {
            EXPECT_EQ(piece->getMeshCount(), 0);
            EXPECT_EQ(piece->getBody(), nullptr);
            EXPECT_FALSE(worldNames(piece));
            continue;
        }
        const int perGap = c.ringSize == 2 ? 6 : 24;
        EXPECT_EQ(piece->getRingCount(), c.rings);
        EXPECT_EQ(vertexCount(piece), static_cast<int>(c.ringSize * c.rings));
        EXPECT_EQ(indexCount(piece), perGap * static_cast<int>(c.rings - 1));
        EXPECT_FALSE(piece->getMeshes().front()->isTransparent());
        EXPECT_EQ(piece->getLightMask(), 1u);

        btRigidBody* body = piece->getBody();
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->getCollisionShape()->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
        auto* mesh = static_cast<btTriangleMesh*>(
            static_cast<btBvhTriangleMeshShape*>(body->getCollisionShape())->getMeshInterface());
        EXPECT_FALSE(mesh->getUse32bitIndices());
        EXPECT_TRUE(mesh->getUse4componentVertices());
        EXPECT_EQ(mesh->getNumTriangles(), perGap * static_cast<int>(c.rings - 1) / 3);
        EXPECT_EQ(mesh->getIndexedMeshArray()[0].m_numVertices, perGap * static_cast<int>(c.rings - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShapeKinds, LevelPathPieceTable,
    testing::Values(
        PieceCase{"StripOf100PointsHasThreeRings", {{0.0f}, {2.0f}}, "", 0, 3, 2},
        PieceCase{"BoxOf5000PointsHas90RingsInEveryPiece",
                  {{0.0f, {1, 1, 1}, "kCubeInside"}, {1.0f, {1, 1, 1}, "kCubeInside"}, {100.0f, {1, 1, 1}, "kCubeInside"}},
                  "",
                  2,
                  90,
                  8},
        PieceCase{"InheritedCubeOutside", {{0.0f}, {2.0f, {1, 1, 1}, "kInherited"}}, "kCubeOutside", 3, 3, 8},
        PieceCase{"CylinderIsEmpty", {{0.0f}, {2.0f, {1, 1, 1}, "kCylinder"}}, "kStrip", 1, 0, 2},
        PieceCase{"NoneIsEmpty", {{0.0f}, {2.0f, {1, 1, 1}, "kNone"}}, "kStrip", 4, 0, 2},
        PieceCase{"InheritedWithoutPathShapeIsEmpty", {{0.0f}, {2.0f, {1, 1, 1}, "kInherited"}}, "", 4, 0, 2}),
    [](const testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

// Half-widths (|m + S - (m - S)| / 2) and box heights at the first, middle and last ring of a
// 100-point course (three rings) whose border scale eases from 1 to 3.
TEST_F(LevelPathPiece, WidthAndHeightEaseFromTheStartScaleToTheEndScale)
{
    auto path = course({{0.0f}, {2.0f, {3, 3, 3}, "kCubeInside"}});
    open();
    const auto g = JXLevelPathShapeCc::buildGeometry(path, firstSector(), 0);
    ASSERT_EQ(g.ringCount, 3u);
    const float expected[3] = {100.0f, 200.0f, 300.0f};
    for (unsigned j = 0; j < 3; ++j) {
        const unsigned b = j * 8;
        EXPECT_NEAR(positionOf(g, b).distance(positionOf(g, b + 1)) / 2.0f, expected[j], 1e-2f) << "ring " << j;
        // The box stands on the course: vertex 2 is vertex 0 raised by H.
        const fw::Vec3 rise = positionOf(g, b + 2) - positionOf(g, b);
        EXPECT_NEAR(rise.y, expected[j], 1e-2f) << "ring " << j;
        EXPECT_NEAR(rise.x, 0.0f, 1e-3f);
    }
}

// Scale 1 at both borders: a half-width of 100 at every ring, and the box 100 high below it.
TEST_F(LevelPathPiece, AnInheritedCubeOutsideHangsBelowTheCourse)
{
    auto path = course({{0.0f}, {2.0f, {1, 1, 1}, "kInherited"}});
    setShape(path, "kCubeOutside");
    open();
    const auto g = JXLevelPathShapeCc::buildGeometry(path, firstSector(), 0);
    ASSERT_EQ(g.kind, 3);
    for (unsigned j = 0; j < g.ringCount; ++j) {
        EXPECT_NEAR(positionOf(g, j * 8).distance(positionOf(g, j * 8 + 1)), 200.0f, 1e-2f);
        EXPECT_NEAR(positionOf(g, j * 8).y, 0.0f, 1e-3f);
        EXPECT_NEAR(positionOf(g, j * 8 + 2).y, -100.0f, 1e-2f);
        EXPECT_NEAR(positionOf(g, j * 8 + 5).y, -100.0f, 1e-2f);
    }
}

// u runs 0 to 1 across the strip and in quarters around the box; v is 0 at the first ring and
// L x 0.0013 at the last (L = 100 points here).
TEST_F(LevelPathPiece, TextureCoordinatesAcrossAndAlongTheCourse)
{
    auto strip = course({{0.0f}, {2.0f}});
    open();
    const auto s = JXLevelPathShapeCc::buildGeometry(strip, firstSector(), 0);
    ASSERT_EQ(s.ringCount, 3u);
    EXPECT_EQ(uvOf(s, 0), fw::Vec2(0.0f, 0.0f));
    EXPECT_EQ(uvOf(s, 1), fw::Vec2(1.0f, 0.0f));
    EXPECT_NEAR(uvOf(s, 4).y, 0.13f, 1e-5f);
    EXPECT_NEAR(uvOf(s, 5).y, 0.13f, 1e-5f);
    // The strip's normal points up for a course along -z with upright borders.
    const float* n = &s.vertices[3];
    EXPECT_GT(n[1], 0.0f);

    borders.back()->getAttribute<JXAttributeStringList>("Draw Shape")->setValue("kCubeInside");
    screen->release();
    open();
    const auto box = JXLevelPathShapeCc::buildGeometry(strip, firstSector(), 0);
    const float quarters[8] = {0.0f, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1.0f};
    for (unsigned k = 0; k < 8; ++k) {
        EXPECT_EQ(uvOf(box, k).x, quarters[k]) << k;
        EXPECT_NEAR(uvOf(box, 16 + k).y, 0.13f, 1e-5f) << k;
    }
}

TEST_F(LevelPathPiece, TheBodyIsStaticInGroupTwoWithMaskFiveAndNamesThePiece)
{
    auto path = course({{0.0f}, {4.0f}});
    setPhysics(path, true);
    JXLevelPathShapeCc* piece = openCourse(path)->getLastPiece();
    ASSERT_NE(piece, nullptr);
    btRigidBody* body = piece->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isStaticObject());
    EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterGroup, 2);
    EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterMask, 5);
    EXPECT_FLOAT_EQ(body->getFriction(), 0.5f);
    EXPECT_FLOAT_EQ(body->getRestitution(), 0.5f);
    EXPECT_EQ(body->getWorldTransform().getOrigin(), btVector3(0, 0, 0));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(body) % 16, 0u);
    const auto* record = static_cast<const JXPhysicsUserData*>(body->getUserPointer());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->levelPathPiece, piece);
    EXPECT_EQ(record->collision, nullptr);
    EXPECT_EQ(record->physics, nullptr);
    EXPECT_EQ(record->ground, nullptr);
    // The corners are the drawn vertices in physics units: the strip spans x -2 to 2 at z 0.
    btVector3 low, high;
    body->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    EXPECT_NEAR(low.x(), -2.0f, 0.05f);
    EXPECT_NEAR(high.x(), 2.0f, 0.05f);
    EXPECT_NEAR(low.z(), -4.0f, 0.05f);
}

TEST_F(LevelPathPiece, WithoutPhysicsNothingInTheWorldNamesThePiece)
{
    auto path = course({{0.0f}, {4.0f}});
    JXLevelPathShapeCc* piece = openCourse(path)->getLastPiece();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getBody(), nullptr);
    EXPECT_FALSE(worldNames(piece));
}

TEST_F(LevelPathPiece, ABallDroppedOnAStripComesToRestOnIt)
{
    auto path = course({{0.0f}, {6.0f}});
    setPhysics(path, true);
    ASSERT_NE(openCourse(path), nullptr);
    btSphereShape sphere(0.5f);
    btVector3 inertia;
    sphere.calculateLocalInertia(1.0f, inertia);
    btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &sphere, inertia));
    ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.5f, 3.0f, -3.0f)));
    world()->addRigidBody(&ball, JXPhysicsFilter::kDynamic, -1);
    for (int i = 0; i < 600; ++i) world()->stepSimulation(kShapeStep, 0);
    EXPECT_NEAR(ball.getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
    EXPECT_NEAR(ball.getLinearVelocity().length(), 0.0f, 0.05f);
    world()->removeRigidBody(&ball);
}

// A sensor of a collision component, as it enters the world: group 4 with the mask of its
// affected-asset value. -5 meets level-path pieces; an asset id does not.
TEST_F(LevelPathPiece, ASensorForLevelPathPiecesMeetsThePieceOneForAnAssetDoesNot)
{
    auto path = course({{0.0f}, {6.0f}});
    setPhysics(path, true);
    JXLevelPathShapeCc* piece = openCourse(path)->getLastPiece();
    ASSERT_NE(piece, nullptr);
    struct Case {
        int affected;
        int mask;
        bool meets;
    } cases[] = {{JXComponentPhysics3D::kAffectedPath, JXPhysicsFilter::kFiltered | JXPhysicsFilter::kStatic, true},
                 {12, JXPhysicsFilter::kFiltered | JXPhysicsFilter::kStatic | JXPhysicsFilter::kDynamic, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.affected);
        auto* collision = new JXComponentCollision();
        collision->setAffectedAsset(c.affected);
        JXPhysicsUserData record{collision, nullptr, nullptr, nullptr};
        btSphereShape sphere(1.0f);
        btPairCachingGhostObject ghost;
        ghost.setCollisionShape(&sphere);
        ghost.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        ghost.setUserPointer(&record);
        ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.5f, -3.0f)));
        world()->addCollisionObject(&ghost, JXPhysicsFilter::kSensor, c.mask);
        world()->performDiscreteCollisionDetection();
        bool met = false;
        for (int i = 0; i < ghost.getNumOverlappingObjects(); ++i) met = met || ghost.getOverlappingObject(i) == piece->getBody();
        EXPECT_EQ(met, c.meets);
        world()->removeCollisionObject(&ghost);
        collision->release();
    }
}

// Retiring the section and purging its entities (out of the camera's view) frees the pieces
// from the live world; AddressSanitizer watches the world's memory.
TEST_F(LevelPathPiece, RetiringAndPurgingTheSectionTakesTheBodiesOutOfTheLiveWorld)
{
    auto path = course({{0.0f}, {4.0f}, {8.0f}});
    setPhysics(path, true);
    JXEntityLevelPathCc* entity = openCourse(path);
    ASSERT_NE(entity, nullptr);
    screen->update(kShapeStep);
    ASSERT_EQ(entity->getParent(), screen);
    const int before = world()->getNumCollisionObjects();
    screen->getScenePath()->purgeFirstSector();
    entity->setPosition3D(fw::Vec3(0.0f, 0.0f, 1.0e6f));  // out of the camera's view
    screen->update(kShapeStep);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(world()->getNumCollisionObjects(), before - 2);
    world()->stepSimulation(kShapeStep, 0);
}

TEST_F(LevelPathPiece, AScreenDestroyedWithPiecesAliveTakesTheBodiesOutFirst)
{
    auto path = course({{0.0f}, {4.0f}});
    setPhysics(path, true);
    // Parented or still waiting for its Parenting phase; kept beyond the screen or dying with it.
    for (bool parented : {true, false}) {
        for (bool kept : {true, false}) {
            SCOPED_TRACE(testing::Message() << "parented " << parented << ", kept " << kept);
            JXEntityLevelPathCc* entity = openCourse(path);
            ASSERT_NE(entity, nullptr);
            if (parented) screen->update(kShapeStep);
            JXLevelPathShapeCc* piece = entity->getLastPiece();
            ASSERT_NE(piece->getBody(), nullptr);
            if (kept) entity->retain();
            screen->release();
            screen = nullptr;
            fw::AutoreleasePool::getInstance().clear();
            if (kept) {
                EXPECT_EQ(piece->getBody(), nullptr);
                entity->release();
            }
        }
    }
}

// A sector too long for 16-bit indices: the ring count stops where the body's triangle mesh
// (three vertices of its own per index triangle) still fits them, with a line in the log, and
// the body's last triangle still names its own last three vertices.
TEST_F(LevelPathPiece, RingsOfAVeryLongSectorAreCappedAtWhat16BitIndicesHold)
{
    struct Case {
        const char* shape;
        float units;
        unsigned rings;
    } cases[] = {{"kStrip", 14000.0f, 1 + 65536 / 6}, {"kCubeInside", 4000.0f, 1 + 65536 / 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        JXLevelSectionFixture local;
        auto section = local.section(scene, "Long");
        JXLevelSectionFixture::border(section, JXModelLevelBorder::kEntry, 0, fw::Vec3());
        auto end = JXLevelSectionFixture::border(section, JXModelLevelBorder::kExit, 1, fw::Vec3(0, 0, -c.units));
        end->getAttribute<JXAttributeStringList>("Draw Shape")->setValue(c.shape);
        auto path = JXModelLevelPath::create();
        setPhysics(path, true);
        section->addChild(path);
        testing::internal::CaptureStderr();
        JXEntityLevelPathCc* entity = openCourse(path);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(entity, nullptr);
        EXPECT_NE(log.find("needs more rings than 16-bit indices hold"), std::string::npos);
        JXLevelPathShapeCc* piece = entity->getLastPiece();
        EXPECT_EQ(piece->getRingCount(), c.rings);
        auto* mesh = static_cast<btTriangleMesh*>(
            static_cast<btBvhTriangleMeshShape*>(piece->getBody()->getCollisionShape())->getMeshInterface());
        const int vertices = mesh->getIndexedMeshArray()[0].m_numVertices;
        EXPECT_LE(vertices, 65536);
        const auto* indices = reinterpret_cast<const unsigned short*>(mesh->getIndexedMeshArray()[0].m_triangleIndexBase);
        const int count = mesh->getIndexedMeshArray()[0].m_numTriangles * 3;
        EXPECT_EQ(indices[count - 1], vertices - 1);
        screen->release();
        screen = nullptr;
        scene->removeChild(section);
    }
}
