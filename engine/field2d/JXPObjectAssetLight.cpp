#include "JXPObjectAssetLight.h"

#include "JXBaseModelObjectLight.h"
#include "JXDebugLog.h"
#include "JXModelController.h"
#include "JXPBodyWrites.h"
#include "JXPEffectTexture.h"
#include "JXPSettingsController.h"
#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "renderer/ImmediateDraw.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "renderer/kmGL.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLightMetresPerPoint = 0.05f;
constexpr float kLightPointsPerMetre = 20.0f;
// Half size of the box around the centre whose casters, when one contains the centre, put the
// light out for the frame.
constexpr float kCentreProbe = 0.05f;
// Beyond this many targets the casters' vertices are not added.
constexpr int kMaxTargetsBeforeCasters = 1018;
// Outward shift of the casters' vertices, metres: the rays pass just beside the corners.
constexpr float kVertexOffset = 0.005f;
// A hit farther than its target by more than this is behind the caster's corner.
constexpr float kBehindCorner = 0.05f;
constexpr float kTexCoordScale = 0.03f;

// Fixtures of the field carry their asset object in the user data.
JXPObjectAsset* lightObjectOf(b2Fixture* fixture)
{
    return fixture ? reinterpret_cast<JXPObjectAsset*>(fixture->GetUserData().pointer) : nullptr;
}

bool castsShadow(b2Fixture* fixture)
{
    const JXPObjectAsset* object = lightObjectOf(fixture);
    return object && object->blocksLight();
}

fw::Vec2 fromBox2D(const b2Vec2& v) { return fw::Vec2(v.x, v.y); }

// Box2D's normalisation: left unchanged below its epsilon.
b2Vec2 normalised(b2Vec2 v)
{
    v.Normalize();
    return v;
}

}  // namespace

// ---- callbacks -----------------------------------------------------------------------------------

bool JXLightFixturesQueryCallback::ReportFixture(b2Fixture* fixture)
{
    if (castsShadow(fixture) && fixtures.size() < kMaxFixtures) {
        fixtures.push_back(fixture);
    }
    return true;
}

float JXLightFixturesRaycastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& hitPoint, const b2Vec2& normal,
                                                    float fraction)
{
    (void)normal;
    if (!castsShadow(fixture) || fixture->IsSensor()) {
        return -1.0f;
    }
    hit = true;
    point = hitPoint;
    return fraction;
}

// ---- construction --------------------------------------------------------------------------------

JXPObjectAssetLight::JXPObjectAssetLight(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kNoCollision;
    linearMovement = true;
    const JXPEffectTexture found = retainEffectTexture(nullptr, "lightMap.png");
    texture = found.texture;
    if (!texture) {
        debugLog("[JXPObjectAssetLight] no light map at %s: the light is drawn without a texture", found.path.c_str());
    }
}

JXPObjectAssetLight::~JXPObjectAssetLight()
{
    if (texture) {
        texture->release();
    }
}

void JXPObjectAssetLight::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    (void)allowSkip;
    world = physicsWorld;
}

void JXPObjectAssetLight::setState(int state)
{
    JXPObject::setState(state);
    if (state == kStateRemove) {
        releaseModel();
    }
}

fw::Rect JXPObjectAssetLight::getFieldRect() const
{
    if (!getModel()) {
        return fw::Rect();
    }
    const float half = radiusOrZero() * kLightPointsPerMetre;
    const fw::Vec2 centre = getPositionInGameLayer();
    return fw::Rect(centre.x - half, centre.y - half, 2.0f * half, 2.0f * half);
}

float JXPObjectAssetLight::radiusOrZero() const
{
    const auto light = std::dynamic_pointer_cast<JXBaseModelObjectLight>(getModel());
    return light ? light->getRadius() : 0.0f;
}

// ---- update --------------------------------------------------------------------------------------

void JXPObjectAssetLight::update(float dt)
{
    const auto light = std::dynamic_pointer_cast<JXBaseModelObjectLight>(getModel());
    if (!light) {
        return;
    }
    JXPObject::update(dt);
    vertexCount = 0;
    targetCount = 0;
    if (!world || !isVisible()) {
        return;
    }
    positions[0] = fw::Vec2(0.0f, 0.0f);
    vertexCount = 1;
    const float radius = light->getRadius();
    if (!placeLight(radius)) {
        return;
    }
    addSquareTargets(radius);
    if (!shadowsOn()) {
        for (int i = 0; i < targetCount; ++i) {
            addVertex(rayTargets[i] * kLightPointsPerMetre);
        }
        return;
    }
    if (centreInsideCaster()) {
        return;
    }
    JXLightFixturesQueryCallback casters;
    b2AABB square;
    square.lowerBound = lowerBound;
    square.upperBound = upperBound;
    world->QueryAABB(&casters, square);
    if (targetCount <= kMaxTargetsBeforeCasters) {
        addCasterTargets(casters.fixtures);
    }
    castRays(radius);
}

// The light's position and square in metres; false (with one error line per light) when the
// radius or the position would make rays Box2D refuses.
bool JXPObjectAssetLight::placeLight(float radius)
{
    const fw::Vec2 position = getPositionInGameLayer();
    lightPosition = b2Vec2(position.x * kLightMetresPerPoint, position.y * kLightMetresPerPoint);
    lowerBound = lightPosition - b2Vec2(radius, radius);
    upperBound = lightPosition + b2Vec2(radius, radius);
    // Every ray is Radius long: its squared length must be a positive finite number.
    const float squared = radius * radius;
    const bool usable = radius > 0.0f && squared > 0.0f && std::isfinite(squared) && isFinitePoint(lowerBound) &&
                        isFinitePoint(upperBound);
    if (!usable && !reportedBadInput) {
        reportedBadInput = true;
        debugLog("[JXPObjectAssetLight] light %d skipped: its radius %g or its position is not usable",
                 getModel() ? getModel()->getId() : 0, static_cast<double>(radius));
    }
    return usable;
}

void JXPObjectAssetLight::addSquareTargets(float radius)
{
    const fw::Vec2 none(0.0f, 0.0f);
    addTarget(fw::Vec2(-radius, -radius), none);
    addTarget(fw::Vec2(-radius, radius), none);
    addTarget(fw::Vec2(radius, radius), none);
    addTarget(fw::Vec2(radius, -radius), none);
}

bool JXPObjectAssetLight::shadowsOn() const
{
    const auto light = std::dynamic_pointer_cast<JXBaseModelObjectLight>(getModel());
    return light && light->isCastShadow() && !JXPSettingsController::getInstance()->isSlowDevice();
}

bool JXPObjectAssetLight::centreInsideCaster() const
{
    JXLightFixturesQueryCallback probe;
    b2AABB box;
    box.lowerBound = lightPosition - b2Vec2(kCentreProbe, kCentreProbe);
    box.upperBound = lightPosition + b2Vec2(kCentreProbe, kCentreProbe);
    world->QueryAABB(&probe, box);
    return std::any_of(probe.fixtures.begin(), probe.fixtures.end(), [this](const b2Fixture* fixture) {
        return fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), lightPosition);
    });
}

void JXPObjectAssetLight::addCasterTargets(const std::vector<b2Fixture*>& fixtures)
{
    for (const b2Fixture* fixture : fixtures) {
        switch (fixture->GetType()) {
        case b2Shape::e_polygon:
            addPolygonTargets(*fixture);
            break;
        case b2Shape::e_circle:
            addCircleTargets(*fixture);
            break;
        default:
            break;
        }
    }
}

// Every vertex, pushed 0.005 m along the normalised difference of its edge normal and the next
// one (outward at a box's corners), turned with the body.
void JXPObjectAssetLight::addPolygonTargets(const b2Fixture& fixture)
{
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture.GetShape());
    const b2Transform& transform = fixture.GetBody()->GetTransform();
    const int count = polygon->m_count;
    for (int k = 0; k < count; ++k) {
        const b2Vec2 offset =
            b2Mul(transform.q, kVertexOffset * normalised(polygon->m_normals[k] - polygon->m_normals[(k + 1) % count]));
        const b2Vec2 target = b2Mul(transform, polygon->m_vertices[k]) + offset - lightPosition;
        addTarget(fromBox2D(target), fromBox2D(offset));
    }
}

// The two points where lines from the light touch the circle; none when the light is inside it.
void JXPObjectAssetLight::addCircleTargets(const b2Fixture& fixture)
{
    const auto* circle = static_cast<const b2CircleShape*>(fixture.GetShape());
    const b2Vec2 centre = b2Mul(fixture.GetBody()->GetTransform(), circle->m_p);
    const float r = circle->m_radius;
    const float dx = (lightPosition.x - centre.x) / r;
    const float dy = (lightPosition.y - centre.y) / r;
    const float s = dx * dx + dy * dy;
    if (!(s >= 1.0f)) {
        return;
    }
    const float q = std::sqrt(s - 1.0f);
    const float a1 = (dx - q * dy) / s;
    const float a2 = (dx + q * dy) / s;
    b2Vec2 first(centre.x + a1 * r, 0.0f);
    b2Vec2 second(centre.x + a2 * r, 0.0f);
    if (dy != 0.0f) {
        first.y = centre.y + (1.0f - dx * a1) * r / dy;
        second.y = centre.y + (1.0f - dx * a2) * r / dy;
    } else {
        const float h = r * std::sqrt(std::max(0.0f, 1.0f - a1 * a1));
        first.y = centre.y + h;
        second.y = centre.y - h;
    }
    const b2Vec2 offset = kVertexOffset * normalised(first - centre);
    addTarget(fromBox2D(first + offset - lightPosition), fromBox2D(offset));
    addTarget(fromBox2D(second - offset - lightPosition), fromBox2D(-offset));
}

// One ray per target, to the light's radius: a miss keeps the target and the point at the radius
// beyond it; a hit keeps the hit, after the caster's corner when the hit lies behind it.
void JXPObjectAssetLight::castRays(float radius)
{
    for (int i = 0; i < targetCount; ++i) {
        const b2Vec2 target(rayTargets[i].x, rayTargets[i].y);
        const b2Vec2 offset(targetOffsets[i].x, targetOffsets[i].y);
        const b2Vec2 direction = normalised(target);
        const b2Vec2 end = lightPosition + radius * direction;
        // A target on the centre itself gives a ray without length, which Box2D refuses.
        if (!((end - lightPosition).LengthSquared() > 0.0f) || !isFinitePoint(end)) {
            continue;
        }
        JXLightFixturesRaycastCallback ray;
        world->RayCast(&ray, lightPosition, end);
        if (!ray.hit) {
            addVertex(fromBox2D(target) * kLightPointsPerMetre);
            addVertex(fromBox2D(offset + radius * direction) * kLightPointsPerMetre);
            continue;
        }
        const b2Vec2 hit = ray.point - lightPosition;
        if (hit.Length() > target.Length() + kBehindCorner) {
            addVertex(fromBox2D(target - offset) * kLightPointsPerMetre);
        }
        addVertex(fromBox2D(hit) * kLightPointsPerMetre);
    }
}

bool JXPObjectAssetLight::addTarget(const fw::Vec2& target, const fw::Vec2& offset)
{
    if (targetCount >= kCapacity) {
        return false;
    }
    rayTargets[targetCount] = target;
    targetOffsets[targetCount] = offset;
    ++targetCount;
    return true;
}

// The last entry is kept for the vertex that closes the fan.
bool JXPObjectAssetLight::addVertex(const fw::Vec2& vertex)
{
    if (vertexCount >= kCapacity - 1) {
        return false;
    }
    positions[vertexCount++] = vertex;
    return true;
}

// ---- draw ----------------------------------------------------------------------------------------

int JXPObjectAssetLight::prepareFan()
{
    if (!getModel() || vertexCount <= 1) {
        return 0;
    }
    std::sort(positions.begin() + 1, positions.begin() + vertexCount,
              [](const fw::Vec2& a, const fw::Vec2& b) { return a.getAngle() > b.getAngle(); });
    positions[vertexCount] = positions[1];
    const float scale = kTexCoordScale / radiusOrZero();
    texCoords[0] = fw::Vec2(0.5f, 0.5f);
    for (int i = 1; i <= vertexCount; ++i) {
        texCoords[i] = fw::Vec2(positions[i].x * scale + 0.5f, positions[i].y * scale + 0.5f);
    }
    return vertexCount + 1;
}

void JXPObjectAssetLight::draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    if (!getModel() || vertexCount <= 1) {
        return;
    }
    fw::ImmediateDraw::queue(renderer, getGlobalZOrder(), transform, flags, [this, renderer] { drawFan(renderer); });
}

void JXPObjectAssetLight::drawFan(fw::Renderer* renderer)
{
    const auto light = std::dynamic_pointer_cast<JXBaseModelObjectLight>(getModel());
    const int count = prepareFan();
    if (!light || count == 0) {
        return;
    }
    if (!program.ready()) {
        return;
    }
    fw::kmGLPushMatrix();
    if (getParent()) {
        // Back to the parent's space, then to the node's position: the fan keeps the node's
        // place but not its rotation and scale.
        const fw::Mat4& toParent = getNodeToParentTransform();
        const fw::Mat4 inverse = toParent.getInversed();
        fw::kmGLMultMatrix(&inverse);
        fw::kmGLTranslatef(toParent.m[12], toParent.m[13], toParent.m[14]);
    }
    program.use(positions.data(), texCoords.data());
    fw::GL::bindTexture2D(texture ? texture->getName() : 0);
    const fw::Color4F colour = light->getColor();
    const float alpha = colour.a / 255.0f * getObjectOpacity();
    program.setColor(colour.r / 255.0f * alpha, colour.g / 255.0f * alpha, colour.b / 255.0f * alpha, alpha);
    glDrawArrays(GL_TRIANGLE_FAN, 0, count);
    renderer->addDrawnBatches(1);
    fw::kmGLPopMatrix();
}
