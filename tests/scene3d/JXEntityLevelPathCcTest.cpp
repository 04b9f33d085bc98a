// The level-path entity on courses laid by the screen's level path: one piece per segment, the
// global Z of the last piece, texture and face culling per segment, the material program's
// features, a second section id, and children placed at path parameters, before and after the
// sector is retired.
#include "JXGeometry.h"

#include <msgpack.hpp>
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXMath.h"
#include "3d/Mesh.h"
#include "base/AutoreleasePool.h"
#include "renderer/Material.h"
#include "renderer/RenderState.h"
#include "scene3d/LevelPathCourseFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace {

// Compares component by component with non-fatal checks, so a mismatch names the axis that is off
// and the remaining cases still run.
void expectNearOnPath(const fw::Vec3& actual, const fw::Vec3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Reads the flag from the first mesh only. The piece must have at least one mesh, because front()
// on an empty list is undefined.
bool culls(const JXLevelPathShapeCc* piece)
{
    return piece->getMeshes().front()->getMaterial()->getStateBlock()->isCullFaceEnabled();
}

// Adds a turning course to the shared LevelPathCourse fixture. Its four borders give three
// segments, a border closing one segment and starting the next, which is where the piece count of
// 3 and the segment indices 0 to 2 in the tests come from.
class LevelPathEntity : public LevelPathCourse {
protected:
    // Three segments that turn: borders at 0, 4 and 8 units, the last two turned about y.
    std::shared_ptr<JXModelLevelPath> bentCourse()
    {
        auto section = sections.section(scene, "Bent");
        JXLevelSectionFixture::border(section, JXModelLevelBorder::kEntry, 0, fw::Vec3());
        JXLevelSectionFixture::border(section, 2, 1, fw::Vec3(0, 0, -4));
        JXLevelSectionFixture::border(section, 2, 2, fw::Vec3(-2, 0, -8), fw::Vec3(0, 45, 0));
        JXLevelSectionFixture::border(section, JXModelLevelBorder::kExit, 3, fw::Vec3(-6, 0, -10), fw::Vec3(0, 90, 0));
        auto path = JXModelLevelPath::create();
        section->addChild(path);
        return path;
    }
};

}  // namespace

TEST_F(LevelPathEntity, OnePiecePerSegmentAndOnlyTheLastTakesTheScreensGlobalZ)
{
    auto path = bentCourse();
    // The sign flips on the way to the nodes: a stored 4 is expected as -4 on the entity and on
    // its last piece, while the earlier pieces stay at 0.
    path->getAttribute<JXAttributeFloat>("Global Z")->setValue(4.0f);
    JXEntityLevelPathCc* entity = openCourse(path);
    ASSERT_NE(entity, nullptr);
    const auto pieces = entity->getPieces();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(entity->getLastPiece(), pieces[2]);
    EXPECT_EQ(entity->getGlobalZOrder(), -4.0f);
    EXPECT_EQ(pieces[0]->getGlobalZOrder(), 0.0f);
    EXPECT_EQ(pieces[1]->getGlobalZOrder(), 0.0f);
    EXPECT_EQ(pieces[2]->getGlobalZOrder(), -4.0f);
    // Compares pointers: the pieces share the entity's program state itself and do not hold equal
    // copies.
    for (JXLevelPathShapeCc* piece : pieces) EXPECT_EQ(piece->getProgramState(), entity->getProgramState());
    EXPECT_EQ(entity->getSectorId(), firstSector().id);
}

// The texture of the path, or of the segment's end border unless that says "kNone" or
// "kInherited"; culling off for a stored strip or "kCubeInside" only (an inherited strip keeps it).
TEST_F(LevelPathEntity, TextureAndFaceCullingPerSegment)
{
    // Filled in by textured(), so that the image a mesh shows can later be identified by pointer.
    fw::Texture2D* pathImage = nullptr;
    fw::Texture2D* borderImage = nullptr;
    auto pathTexture = textured(9101, pathImage);
    auto borderTexture = textured(9102, borderImage);
    // In the fourth row only the border has a texture: the piece shows the border's image and
    // culls, yet the entity's texture feature stays false. In the first row both have one, but
    // "kInherited" makes the path's image win.
    struct Case {
        const char* drawShape;
        bool borderTextured;
        bool pathTextured;
        bool expectBorderImage;
        bool expectTexture;
        bool expectCulling;
    } cases[] = {
        {"kInherited", true, true, false, true, true},
        {"kStrip", true, true, true, true, false},
        {"kCubeInside", false, true, false, true, false},
        {"kCubeOutside", true, false, true, true, true},
        {"kStrip", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawShape << " border " << c.borderTextured << " path " << c.pathTextured);
        JXLevelSectionFixture local;
        auto section = local.section(scene, "Textured");
        JXLevelSectionFixture::border(section, JXModelLevelBorder::kEntry, 0, fw::Vec3());
        auto end = JXLevelSectionFixture::border(section, JXModelLevelBorder::kExit, 1, fw::Vec3(0, 0, -2));
        // Set on the end border, since a segment takes its look from the border that closes it.
        // The entry border keeps its defaults.
        end->getAttribute<JXAttributeStringList>("Draw Shape")->setValue(c.drawShape);
        if (c.borderTextured) end->getAttribute<JXAttributeSprite>("Texture")->setValue(borderTexture);
        auto path = JXModelLevelPath::create();
        // The path is a strip in every row, so the "kInherited" row really inherits a strip and
        // can show that culling stays on for it.
        path->getAttribute<JXAttributeStringList>("Shape")->setValue("kStrip");
        if (c.pathTextured) path->getAttribute<JXAttributeSprite>("Texture")->setValue(pathTexture);
        section->addChild(path);

        JXEntityLevelPathCc* entity = openCourse(path);
        ASSERT_NE(entity, nullptr);
        JXLevelPathShapeCc* piece = entity->getLastPiece();
        ASSERT_NE(piece, nullptr);
        // Must hold before the meshes are read, as both the texture lookup and culls() take the
        // front mesh.
        ASSERT_EQ(piece->getMeshCount(), 1);
        const fw::Texture2D* shown = piece->getMeshes().front()->getTexture();
        EXPECT_EQ(shown != nullptr, c.expectTexture);
        if (c.expectTexture) {
            EXPECT_EQ(shown, c.expectBorderImage ? borderImage : pathImage);
        }
        EXPECT_EQ(culls(piece), c.expectCulling);
        // The feature follows the path's own texture alone, whatever image the piece ends up
        // showing.
        EXPECT_EQ(entity->getMaterialFeatures().texture, c.pathTextured);
        screen->release();
        screen = nullptr;
        // Takes this row's section out of the scene again, so that the next row's course is not
        // laid on a scene that still holds it.
        scene->removeChild(section);
    }
}

TEST_F(LevelPathEntity, TheMaterialProgramShadesOnlyForKDefault)
{
    struct Case {
        const char* material;
        bool fog;
        bool shading;
    } cases[] = {{"kDefault", false, true}, {"kMetal", true, false}, {"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        auto path = JXModelLevelPath::create();
        path->getAttribute<JXAttributeStringList>("Material")->setValue(c.material);
        // Has to be set before the entity is built, because the features are read straight after
        // construction. The rows show that fog follows this scene flag and shading follows the
        // material name.
        scene->getAttribute<JXAttributeBool>("Fog")->setValue(c.fog);
        open();
        // Built directly, without a section id: the features and the program state are expected
        // from the constructor alone.
        auto* entity = new JXEntityLevelPathCc(path, screen);
        const JXMaterialFeatures& features = entity->getMaterialFeatures();
        EXPECT_EQ(features.shading, c.shading);
        EXPECT_EQ(features.fog, c.fog);
        EXPECT_TRUE(features.shadows);
        EXPECT_TRUE(features.sceneUniforms);
        EXPECT_FALSE(features.texture || features.opacity || features.alphaTest || features.skin);
        EXPECT_NE(entity->getProgramState(), nullptr);
        entity->release();
        screen->release();
        screen = nullptr;
    }
}

TEST_F(LevelPathEntity, ASecondSectionIdBuildsASecondSetBesideTheFirst)
{
    auto path = bentCourse();
    JXEntityLevelPathCc* entity = openCourse(path);
    ASSERT_NE(entity, nullptr);
    // A copy, taken before the second call, so it still holds the first three pointers when the
    // list has grown.
    const auto first = entity->getPieces();
    // Passing the id of the sector already built is not ignored: three more pieces are appended, 3
    // + 3 = 6, and the last piece becomes the newest one.
    entity->setLevelSectionId(firstSector().id);
    const auto both = entity->getPieces();
    ASSERT_EQ(both.size(), 6u);
    EXPECT_EQ(std::vector<JXLevelPathShapeCc*>(both.begin(), both.begin() + 3), first);
    EXPECT_EQ(entity->getLastPiece(), both.back());
}

TEST_F(LevelPathEntity, WithoutASectorOfItsIdNoPiecesAreBuilt)
{
    auto path = JXModelLevelPath::create();
    open();
    auto* entity = new JXEntityLevelPathCc(path, screen);
    // Capturing must start before the id is set, as the warning is written during that call.
    testing::internal::CaptureStderr();
    entity->setLevelSectionId(0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[JXScenePath] Warning, Sector Not Found"), std::string::npos);
    EXPECT_TRUE(entity->getPieces().empty());
    fw::Node* holder = fw::Node::create();
    // A position away from the origin tells a holder left alone from one reset to zero.
    holder->setPosition3D(fw::Vec3(1, 2, 3));
    entity->placeChild(holder, 0.5f);
    EXPECT_EQ(holder->getPosition3D(), fw::Vec3(1, 2, 3));
    entity->release();
}

// p = segment index + Bezier parameter; an index outside the segments takes the last one with
// t = p - (n - 1). The holder sits on the curve and faces along it (its -z axis on the tangent).
TEST_F(LevelPathEntity, ChildrenHangOnTheCourseAtTheirPathParameter)
{
    auto path = bentCourse();
    JXEntityLevelPathCc* entity = openCourse(path);
    ASSERT_NE(entity, nullptr);
    const JXPathSector& sector = firstSector();
    ASSERT_EQ(sector.segments.size(), 3u);
    // Worked through for n = 3: 1.25 is segment 1 at t = 0.25. -1 has no segment, so it takes
    // segment 2 with t = -1 - 2 = -3, and 7 likewise gives t = 5. The parameter is not clamped, so
    // such holders lie on the extended curve.
    struct Case {
        float p;
        unsigned segment;
        float t;
    } cases[] = {{1.25f, 1, 0.25f}, {0.0f, 0, 0.0f}, {2.5f, 2, 0.5f}, {-1.0f, 2, -3.0f}, {3.5f, 2, 1.5f}, {7.0f, 2, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        fw::Node* holder = fw::Node::create();
        entity->placeChild(holder, c.p);
        // The control points lie in one flat array, four per segment, so segment 2 starts at index
        // 8.
        const fw::Vec3* cp = &sector.controlPoints[4 * c.segment];
        expectNearOnPath(holder->getPosition3D(), cubicBezierPoint(c.t, cp[0], cp[1], cp[2], cp[3]), 1e-2f);
        // The direction is checked only inside the segment; for extrapolated parameters the
        // position alone is compared.
        if (c.t >= 0.0f && c.t <= 1.0f) {
            // Rotating a unit vector keeps its length at 1, so the comparison needs a tangent of
            // unit length.
            const fw::Vec3 forward = holder->getRotationQuat() * fw::Vec3(0.0f, 0.0f, -1.0f);
            expectNearOnPath(forward, cubicBezierTangent(c.t, cp[0], cp[1], cp[2], cp[3]), 2e-2f);
        }
    }
}

TEST_F(LevelPathEntity, AChildPlacedAfterTheSectorWasRetiredKeepsItsTransform)
{
    auto path = bentCourse();
    JXEntityLevelPathCc* entity = openCourse(path);
    ASSERT_NE(entity, nullptr);
    // The entity was built while its sector existed, so this shows that placeChild looks the
    // sector up at each call and does nothing once it is gone.
    screen->getScenePath()->purgeFirstSector();
    ASSERT_TRUE(screen->getScenePath()->getSectors().empty());
    fw::Node* holder = fw::Node::create();
    entity->placeChild(holder, 1.25f);
    EXPECT_EQ(holder->getPosition3D(), fw::Vec3());
    EXPECT_EQ(holder->getRotationQuat(), fw::Quaternion());
}

// An asset entity under the level-path model hangs on a holder (tag 456) placed at the path
// parameter the model stores for it; one without an entry at 0.
TEST_F(LevelPathEntity, ChildEntitiesHangAtTheirStoredPathParameter)
{
    auto path = bentCourse();
    auto stored = assetEntity(path);
    stored->setId(4242);
    auto unlisted = assetEntity(path);
    unlisted->setId(4243);
    // The table is static state. The key must be registered while the data is written and
    // unpacked, and the table is emptied afterwards so that later tests do not inherit it.
    JXKeyTable::replace({{"childrenPosMap", 0}});
    // Owns the memory of the packed map, so it has to outlive the unpack call.
    msgpack::zone zone;
    JXMessagePackMap data(zone);
    data.putObject("childrenPosMap", msgpack::object(std::map<std::uint32_t, float>{{4242, 1.25f}}, zone));
    // The parameters must be in the model before the course is opened, because the holders are
    // placed during opening.
    path->unpack(data);
    JXKeyTable::replace({});

    ASSERT_NE(openCourse(path), nullptr);
    const JXPathSector& sector = firstSector();
    struct Case {
        std::shared_ptr<JXModelEntityAsset> model;
        unsigned segment;
        float t;
    } cases[] = {{stored, 1, 0.25f}, {unlisted, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model->getId());
        // The entities are looked up in the screen's list of pending parentings, whose records
        // pair an entity with the holder meant to be its parent.
        JXEntityCc* entity = JXScreenScene3D::findPendingEntity(c.model, screen->getPendingParenting());
        ASSERT_NE(entity, nullptr);
        const auto record = std::find_if(screen->getPendingParenting().begin(), screen->getPendingParenting().end(),
                                         [entity](const auto& r) { return r.entity == entity; });
        ASSERT_NE(record->parent, nullptr);
        EXPECT_EQ(record->parent->getTag(), JXScreenScene3D::kLevelPathHolderTag);
        const fw::Vec3* cp = &sector.controlPoints[4 * c.segment];
        expectNearOnPath(record->parent->getPosition3D(), cubicBezierPoint(c.t, cp[0], cp[1], cp[2], cp[3]), 1e-2f);
    }
}
