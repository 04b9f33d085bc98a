/*
 * Keeps a short history of where an object has been and draws it as a textured ribbon. Each update
 * inserts points between the last kept point and the head, drifts the older ones, and only then
 * moves the head to the object's new place, so insertion works with the head of the previous
 * update. The points and their wave values sit in parallel arrays that must be shifted together.
 * Drawing is queued, and the strip is built from the history when the queued call runs.
 */
#include "JXPObjectAssetTrail.h"

#include "JXDebugLog.h"
#include "JXModelController.h"
#include "JXModelObjectTrail.h"
#include "JXPEffectTexture.h"
#include "JXModelSpriteContainer.h"
#include "JXNoise.h"
#include "base/Crt.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLStateCache.h"
#include "renderer/ImmediateDraw.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "renderer/kmGL.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTrailDegreesToRadians = 0.017453292f;
constexpr float kQuarterTurn = 1.57079632679f;
// The drift of a point per frame is "Speed" x this.
constexpr float kDriftPerSpeed = 0.0166f;
// The segments between history points.
constexpr float kSegments = 40.0f;
constexpr float kLastPoint = 39.0f;
// One fortieth of the texture's length, the shift for one whole insertion step.
constexpr float kScrollPerStep = 0.025f;

std::shared_ptr<JXModelObjectTrail> trailModel(const std::shared_ptr<JXBaseModelObject>& model)
{
    return std::dynamic_pointer_cast<JXModelObjectTrail>(model);
}

}  // namespace

JXPObjectAssetTrail::JXPObjectAssetTrail(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kNoCollision;
    linearMovement = true;
    // A random start between 0 and 100 in the noise, so that trails created together do not wave
    // in unison.
    phase = static_cast<float>(fw::rand()) / static_cast<float>(fw::kCrtRandMax) * 100.0f;
    const auto trail = trailModel(getModel());
    const JXPEffectTexture found = retainEffectTexture(trail ? trail->getTexture() : nullptr, "trailMap.png");
    texture = found.texture;
    const std::string& path = found.path;
    if (!texture) {
        debugLog("[JXPObjectAssetTrail] trail %d has no texture%s%s: it is not drawn", trail ? trail->getId() : 0,
                 path.empty() ? "" : " at ", path.c_str());
    }
}

JXPObjectAssetTrail::~JXPObjectAssetTrail()
{
    if (texture) {
        texture->release();
    }
}

void JXPObjectAssetTrail::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    (void)allowSkip;
    world = physicsWorld;
    // The whole array is filled, not just the head, so the first update starts from the object's
    // place instead of the layer's origin.
    points.fill(getLayerPosition());
}

fw::Vec2 JXPObjectAssetTrail::getLayerPosition() const { return getPositionInGameLayer(); }

fw::Rect JXPObjectAssetTrail::getFieldRect() const
{
    const fw::Vec2 position = getLayerPosition();
    return fw::Rect(position.x - 50.0f, position.y - 50.0f, 100.0f, 100.0f);
}

// ---- update --------------------------------------------------------------------------------------

void JXPObjectAssetTrail::update(float dt)
{
    JXPObject::update(dt);
    if (!getGameLayer()) {
        return;
    }
    time += dt * 0.5f;
    // Two points are the minimum for a segment, and insertion reads points[1] as the last kept
    // point.
    if (pointCount == 0) {
        points[1] = points[0];
        pointCount = 2;
    }
    // The order matters: insertion leaves an interpolated position in points[0], which placeHead
    // then overwrites with the real one.
    insertPoints();
    drift();
    placeHead();
    followParentState();
}

float JXPObjectAssetTrail::insertionStep() const
{
    const auto trail = trailModel(getModel());
    const float step = trail ? trail->getLength() / kSegments : 0.0f;
    // A length of 200 gives a step of 5. Zero, negative, infinite and not-a-number lengths all
    // give 0, which callers test before dividing.
    return step > 0.0f && std::isfinite(step) ? step : 0.0f;
}

// Evenly spaced points from the last kept point towards the head, each pushing the history back.
void JXPObjectAssetTrail::insertPoints()
{
    const auto trail = trailModel(getModel());
    const float step = insertionStep();
    if (step == 0.0f) {
        if (!reportedBadLength) {
            reportedBadLength = true;
            debugLog("[JXPObjectAssetTrail] trail %d inserts no points: its length is not a positive number",
                     trail ? trail->getId() : 0);
        }
        return;
    }
    const fw::Vec2 head = points[0];
    const fw::Vec2 previous = points[1];
    const float distance = head.distance(previous);
    // Written as a negation so that a distance that is not a number also stops here.
    if (!(distance > step)) {
        return;
    }
    // Clamped before the conversion: a far jump (or an infinite one) makes at most kMaxDivisions.
    const int divisions = static_cast<int>(std::min(distance / step, static_cast<float>(kMaxDivisions)));
    // With a step of 5 and a distance of 12, 2.4 is cut to 2 divisions and one point goes in at
    // distance 6. A distance of 8 gives 1 division and inserts nothing yet. The cap of 32
    // divisions means at most 31 new points.
    for (int i = 1; i < divisions; ++i) {
        points[0] = previous.lerp(head, static_cast<float>(i) / static_cast<float>(divisions));
        const int oldCount = pointCount;
        ++pointCount;
        // Runs from the old end downwards so that no entry is overwritten before it is copied.
        for (int k = oldCount; k >= 1; --k) {
            points[k] = points[k - 1];
            waves[k] = waves[k - 1];
        }
        // The model cannot be null here, since a missing one gives step 0 above. Time stands still
        // inside the loop, so all points of one update sample the noise at the same x.
        const double x = (phase + time) * trail->getWaveLength() / 50.0f;
        waves[0] = static_cast<float>(noise1(x)) * trail->getWaveHeight() / 50.0f;
        // The count rests at 39 at most, so the next shift writes no further than index 39, the
        // last one in the arrays.
        if (pointCount >= kMaxPoints) {
            --pointCount;
        }
    }
}

// The older points move with "Speed" along the node's rotation and wave across it.
void JXPObjectAssetTrail::drift()
{
    const auto trail = trailModel(getModel());
    const float speed = trail ? trail->getSpeed() * kDriftPerSpeed : 0.0f;
    const float r = getRotation() * kTrailDegreesToRadians;
    const float a = r + kQuarterTurn;
    // At rotation 0 the speed moves points along +x and the wave along +y; at 90 degrees they act
    // along -y and +x. The head is left out because placeHead sets it.
    for (int k = 1; k < pointCount; ++k) {
        points[k].x += std::sin(a) * speed + waves[k] * std::sin(r);
        points[k].y += std::cos(a) * speed + waves[k] * std::cos(r);
    }
}

void JXPObjectAssetTrail::placeHead()
{
    const fw::Node* parent = getParent();
    const fw::Vec2 world = parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
    // The game layer is used unchecked here; update has already returned when there is none.
    points[0] = world - getGameLayer()->getPosition();
}

// Inside an object the trail lives and dies with it.
void JXPObjectAssetTrail::followParentState()
{
    if (!isFollowsNode()) {
        return;
    }
    const auto* parent = dynamic_cast<const JXPObject*>(getParent());
    // The state is passed on only when it differs, so setState does not run on every update.
    if (parent && parent->getState() != getState()) {
        setState(parent->getState());
    }
}

// ---- draw ----------------------------------------------------------------------------------------

bool JXPObjectAssetTrail::isDrawn() const
{
    return texture && getState() != kStateDead && getState() != kStateRemove;
}

int JXPObjectAssetTrail::buildRibbon(std::array<fw::Vec2, kMaxVertices>& vertices,
                                     std::array<fw::Vec2, kMaxVertices>& texCoords) const
{
    const auto trail = trailModel(getModel());
    if (!trail || pointCount < 2) {
        return 0;
    }
    const float step = insertionStep();
    // The texture scrolls back as the head moves away from the last inserted point.
    const float scroll = step > 0.0f ? (step - points[0].distance(points[1])) / step * kScrollPerStep : 0.0f;
    const float startWidth = trail->getStartWidth();
    const float endWidth = trail->getEndWidth();
    int count = 0;
    // The last point only gives the direction of the final segment and gets no vertices: 3 points
    // make 4 vertices.
    for (int i = 0; i <= pointCount - 2; ++i) {
        fw::Vec2 across = (points[i] - points[i + 1]).rotateByAngle(fw::Vec2::ZERO, 1.5707964f);
        across.normalize();
        // With a step of 5, a head lying on points[1] gives a first u of -0.025, and one 5 away
        // gives 0. The width follows the same u, so it slides along with the texture.
        const float u = static_cast<float>(i) / kLastPoint - scroll;
        const float width = startWidth * (1.0f - u) + endWidth * u;
        // The width is applied to both sides, so a width of 4 makes the ribbon 8 across.
        vertices[count] = points[i] + across * width;
        texCoords[count++] = fw::Vec2(u, 0.0f);
        vertices[count] = points[i] - across * width;
        texCoords[count++] = fw::Vec2(u, 1.0f);
    }
    return count;
}

void JXPObjectAssetTrail::draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    if (!isDrawn()) {
        return;
    }
    // The lambda holds a bare pointer, so the trail must still exist when the queued call runs.
    fw::ImmediateDraw::queue(renderer, getGlobalZOrder(), transform, flags, [this] { drawRibbon(); });
}

void JXPObjectAssetTrail::drawRibbon()
{
    const auto trail = trailModel(getModel());
    std::array<fw::Vec2, kMaxVertices> vertices;
    std::array<fw::Vec2, kMaxVertices> texCoords;
    const int count = buildRibbon(vertices, texCoords);
    // The state is tested again because it may have changed between queueing and drawing.
    if (!trail || count == 0 || !isDrawn()) {
        return;
    }
    if (!program.ready()) {
        return;
    }
    // From the node's space back to the game layer's: undo the placed rotation and the position.
    fw::kmGLPushMatrix();
    // The call made last acts on the vertices first: they are shifted by the object's position,
    // then turned by the placed rotation.
    fw::kmGLRotatef(trail->getRotation(0.0f, 0), 0.0f, 0.0f, 1.0f);
    const fw::Vec2 position = getLayerPosition();
    fw::kmGLTranslatef(-position.x, -position.y, 0.0f);
    program.use(vertices.data(), texCoords.data());
    const float opacity = trail->getOpacity(0.0f, 0) * getObjectOpacity();
    // The same factor in all four channels fades colour and alpha together.
    program.setColor(opacity, opacity, opacity, opacity);
    fw::GL::bindTexture2D(texture->getName());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
    // The outline, then the history itself, untextured.
    fw::GL::bindTexture2D(0);
    glDrawArrays(GL_LINE_STRIP, 0, count);
    // Only the position pointer is switched to the history. This relies on a point being exactly
    // two packed floats, and the final point is left out as in the strip.
    glVertexAttribPointer(fw::GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, points.data());
    glDrawArrays(GL_LINE_STRIP, 0, pointCount - 1);
    fw::kmGLPopMatrix();
}
