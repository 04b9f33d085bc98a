/*
 * Makes one program state in the constructor and shares it among shape pieces that are built
 * later, once the section id arrives. The id leads to a sector on the screen's path, and
 * buildPieces turns that sector into child nodes while noting its id. Placing a holder looks the
 * sector up again by that id, so it has an effect only after the id was noted and while the path
 * still lists the sector.
 */
#include "JXEntityLevelPathCc.h"

#include "JXAllModelClasses.h"
#include "JXLevelPathShapeCc.h"
#include "JXMath.h"
#include "JXGeometry.h"
#include "JXModelScene.h"
#include "JXModelSpriteContainer.h"
#include "JXPathSector.h"
#include "JXScenePath.h"
#include "JXScreenScene3D.h"
#include "JXShaderPrograms.h"
#include "gl/GLProgramState.h"

#include <algorithm>

namespace {

constexpr const char* kDefaultMaterial = "kDefault";

// The segment's shape kinds whose pieces show both faces: the strip and the inside of the channel.
bool isTwoSided(int storedKind)
{
    return storedKind == JXPathSegment::kStrip || storedKind == JXPathSegment::kCubeInside;
}

}  // namespace

JXEntityLevelPathCc::JXEntityLevelPathCc(const std::shared_ptr<JXModelEntity>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen)
{
    // The feature flags must be complete before buildMaterialShader reads them. Fog is taken from
    // the scene model at this moment only, and the extra reference taken on the result is given
    // back in the destructor.
    const auto pathModel = levelPathModel();
    JXScreenScene3D* owner = getScreen();
    m_features.texture = pathModel && pathModel->getTexture() != nullptr;
    m_features.shading = pathModel && pathModel->getMaterial() == kDefaultMaterial;
    m_features.shadows = true;
    m_features.fog = owner && owner->getSceneModel() && owner->getSceneModel()->isFogEnabled();
    m_features.sceneUniforms = true;
    m_programState = buildMaterialShader(m_features);
    if (m_programState) m_programState->retain();
    if (pathModel) setUniforms(*pathModel);
}

JXEntityLevelPathCc::~JXEntityLevelPathCc()
{
    if (m_programState) m_programState->release();
}

// Null when the entity's model is of another class, so callers test the result or pass the null
// on.
std::shared_ptr<JXModelLevelPath> JXEntityLevelPathCc::levelPathModel() const
{
    return modelCastExact<JXModelLevelPath>(getModel());
}

void JXEntityLevelPathCc::setUniforms(const JXModelLevelPath& model)
{
    if (!m_programState) return;
    m_programState->setUniformVec4("diffuseColor", fw::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    m_programState->setUniformFloat("incandescence", model.getIncandescence());
    m_programState->setUniformFloat("specularIntensity", model.getSpecularIntensity());
    m_programState->setUniformFloat("specularHardness", model.getSpecularHardness());
    // Same condition as the texture feature flag in the constructor, so the texture uniforms are
    // set just when the program was requested with a texture.
    if (model.getTexture()) {
        m_programState->setUniformVec2("textureScale", fw::Vec2(1.0f, 1.0f));
        m_programState->setUniformVec2("textureOffset", fw::Vec2(0.0f, 0.0f));
    }
}

bool JXEntityLevelPathCc::isEssential2D() const
{
    JXScreenScene3D* screen = getScreen();
    const auto& scene = screen ? screen->getSceneModel() : nullptr;
    return scene && scene->isEssentialMode() && scene->is2DMode();
}

void JXEntityLevelPathCc::setLevelSectionId(int id)
{
    JXEntityCc::setLevelSectionId(id);
    JXScreenScene3D* screen = getScreen();
    JXScenePath* path = screen ? screen->getScenePath() : nullptr;
    if (!path) {
        return;
    }
    // The path logs the warning when no sector has the id.
    if (const JXPathSector* sector = path->findSector(id)) {
        buildPieces(*sector);
    }
}

void JXEntityLevelPathCc::buildPieces(const JXPathSector& sector)
{
    // Noted before the length test, so placeChild can find a sector that got no pieces.
    m_sectorId = sector.id;
    // Written as a negated comparison so that a NaN length is turned away along with zero and
    // negative ones.
    if (!(sector.length > 0.0f)) {
        return;
    }
    const auto model = levelPathModel();
    // Each segment owns four consecutive control points: 12 points make 3 pieces, and an
    // incomplete group at the end is ignored.
    const std::size_t n = sector.controlPoints.size() / 4;
    for (std::size_t i = 0; i < n; ++i) {
        auto* piece = new JXLevelPathShapeCc(getScreen(), model, sector, static_cast<unsigned>(i));
        m_lastPiece = piece;
        if (m_programState) piece->setGLProgramStateRecursively(m_programState);
        piece->setGlobalZOrder(getGlobalZOrder());

        const JXPathSegment* segment = i < sector.segments.size() ? &sector.segments[i] : nullptr;
        std::shared_ptr<JXModelSpriteContainer> texture = model ? model->getTexture() : nullptr;
        // A segment's own texture replaces the model's only if the segment also sets a shape kind
        // of its own; with kNone or kInherited the model's texture stays.
        if (segment && segment->shapeKind != JXPathSegment::kNone && segment->shapeKind != JXPathSegment::kInherited &&
            segment->textureModel) {
            texture = segment->textureModel;
        }
        if (fw::Texture2D* image = texture ? texture->getTexture(0) : nullptr) piece->setTextureRecursively(image);
        // The kind as the border stores it: an inherited strip keeps culling on.
        if (segment && isTwoSided(segment->shapeKind)) {
            piece->cullFaceEnabled = false;
            piece->setCullFaceEnabled(false);
        }
        if (isEssential2D()) piece->setForce2DQueueNoDepth();
        addChild(piece);
        piece->release();  // the child list holds the piece from here on
    }
}

// The result points into the path's own sector list, so use it at once and do not store it: a
// change to that list can leave it dangling.
const JXPathSector* JXEntityLevelPathCc::findRememberedSector() const
{
    JXScreenScene3D* screen = getScreen();
    const JXScenePath* path = screen ? screen->getScenePath() : nullptr;
    if (!path) {
        return nullptr;
    }
    const auto& sectors = path->getSectors();
    const auto found =
        std::find_if(sectors.begin(), sectors.end(), [this](const JXPathSector& s) { return s.id == m_sectorId; });
    return found == sectors.end() ? nullptr : &*found;
}

void JXEntityLevelPathCc::placeChild(fw::Node* holder, float pathParameter)
{
    const JXPathSector* sector = findRememberedSector();
    if (!holder || !sector || sector->transforms.size() < 2) {
        return;
    }
    // Segment k blends transforms k and k + 1, so n segments need n + 1 transforms. With 8 control
    // points and 3 transforms both limits give 2.
    const std::size_t n = std::min(sector->controlPoints.size() / 4, sector->transforms.size() - 1);
    if (n == 0) {
        return;
    }
    // The integer part when it names a segment (NaN and out-of-range values do not).
    std::size_t k = n - 1;
    if (pathParameter >= 0.0f && pathParameter < static_cast<float>(n)) {
        k = static_cast<std::size_t>(pathParameter);
    }
    // With 3 segments, 1.25 gives k = 1 and t = 0.25 on control points 4 to 7. The value 3.0 is no
    // segment index, so k stays 2 and t becomes 1, the end of the course.
    const float t = pathParameter - static_cast<float>(k);
    const fw::Vec3* p = &sector->controlPoints[4 * k];
    const fw::Vec3 position = cubicBezierPoint(t, p[0], p[1], p[2], p[3]);
    // A point slightly further along the same curve supplies the facing direction. At t = 1 the
    // curve is evaluated at 1.01, just past its end, so the last position still has a direction.
    const fw::Vec3 ahead = cubicBezierPoint(t + 0.01f, p[0], p[1], p[2], p[3]);
    const fw::Vec3 up = blendUpVector(t, sector->transforms[k], sector->transforms[k + 1]);
    holder->setPosition3D(position);
    holder->setRotationQuat(quaternionLookAt(position, ahead, up));
}

void JXEntityLevelPathCc::setGlobalZOrder(float globalZOrder)
{
    JXEntityCc::setGlobalZOrder(globalZOrder);
    if (m_lastPiece) m_lastPiece->setGlobalZOrder(globalZOrder);
}

std::vector<JXLevelPathShapeCc*> JXEntityLevelPathCc::getPieces() const
{
    std::vector<JXLevelPathShapeCc*> pieces;
    // Holders and other nodes can be children too; the cast leaves them out.
    for (fw::Node* child : getChildren()) {
        if (auto* piece = dynamic_cast<JXLevelPathShapeCc*>(child)) pieces.push_back(piece);
    }
    return pieces;
}

void JXEntityLevelPathCc::releaseBodies()
{
    for (JXLevelPathShapeCc* piece : getPieces()) piece->releaseBody();
}
