#pragma once
// A light on the 2D game field: a disc of "Radius" metres (Radius x 20 points) drawn as one
// triangle fan textured with the data folder's "/fx/lightMap.png" and tinted with the model's
// "Color". With "Cast Shadow" on (and a device that is not marked slow) the fan is cut by the
// fixtures of objects whose blocksLight (castsShadow) answers true: every frame the update casts
// one ray from the centre through each corner of the light's square and past each vertex of the
// casters in range, and keeps where the rays stop.
//
// It has no body; it only queries the field's Box2D world. Units: the fan in scene points
// relative to the light's position, the ray targets in Box2D metres relative to the light.
//
// The arrays hold kCapacity entries. Targets and fan vertices beyond the bound are dropped, and
// one entry always stays free for the vertex that closes the fan. A "Radius" that is not a
// positive finite number (Box2D stops the program on a ray without length) or a position that is
// not finite casts no ray and draws nothing.
#include "JXPObjectAsset.h"
#include "JXPTexturedColorProgram.h"
#include "base/Vec2.h"

#include <box2d/box2d.h>

#include <array>
#include <memory>
#include <vector>

namespace fw {
class Renderer;
class Texture2D;
}  // namespace fw

// Collects the fixtures of shadow-casting objects in a box, at most kMaxFixtures, in query order.
class JXLightFixturesQueryCallback : public b2QueryCallback {
public:
    static constexpr std::size_t kMaxFixtures = 80;

    bool ReportFixture(b2Fixture* fixture) override;

    std::vector<b2Fixture*> fixtures;
};

// The closest hit of a ray on a shadow-casting fixture; sensors, fixtures without an object and
// objects that cast no shadow are passed through.
class JXLightFixturesRaycastCallback : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

    bool hit = false;
    b2Vec2 point{0.0f, 0.0f};
};

class JXPObjectAssetLight : public JXPObjectAsset {
public:
    static constexpr int kKind = 32;
    static constexpr int kCapacity = 1024;

    explicit JXPObjectAssetLight(std::shared_ptr<JXBaseModelObject> model);
    ~JXPObjectAssetLight() override;

    // Stores the world; the light has no body.
    void initPhysics(b2World* physicsWorld, bool allowSkip) override;
    // Rebuilds the fan: the object update only (not the asset's), then the square's corners, and
    // with shadows the casters' vertices and one ray per target.
    void update(float dt) override;
    // Queues the fan at the node's global Z; it is drawn at the node's position without the
    // node's rotation and scale.
    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override;
    // The square of half size Radius x 20 points around the light; empty without a model.
    fw::Rect getFieldRect() const override;
    // Stores the state only; state 7 also lets go of the model, so the light does nothing more.
    void setState(int state) override;

    // Sorts the fan by decreasing angle, closes it and fills its texture coordinates; the number
    // of vertices to draw as a triangle fan (the closing one included), 0 when there is nothing to
    // draw. The draw runs it; tests read the fan it leaves.
    int prepareFan();

    int getVertexCount() const { return vertexCount; }
    int getTargetCount() const { return targetCount; }
    const std::array<fw::Vec2, kCapacity>& getPositions() const { return positions; }
    const std::array<fw::Vec2, kCapacity>& getTexCoords() const { return texCoords; }
    const std::array<fw::Vec2, kCapacity>& getRayTargets() const { return rayTargets; }
    const std::array<fw::Vec2, kCapacity>& getTargetOffsets() const { return targetOffsets; }
    fw::Texture2D* getTexture() const { return texture; }

private:
    // The steps of update.
    bool placeLight(float radius);
    void addSquareTargets(float radius);
    bool shadowsOn() const;
    bool centreInsideCaster() const;
    void addCasterTargets(const std::vector<b2Fixture*>& fixtures);
    void addPolygonTargets(const b2Fixture& fixture);
    void addCircleTargets(const b2Fixture& fixture);
    void castRays(float radius);

    // Bounded writes: false (nothing written) once the array is full.
    bool addTarget(const fw::Vec2& target, const fw::Vec2& offset);
    bool addVertex(const fw::Vec2& vertex);

    // The GL work of draw, run in the renderer's order.
    void drawFan(fw::Renderer* renderer);
    float radiusOrZero() const;

    std::array<fw::Vec2, kCapacity> positions{};
    std::array<fw::Vec2, kCapacity> texCoords{};
    std::array<fw::Vec2, kCapacity> rayTargets{};
    std::array<fw::Vec2, kCapacity> targetOffsets{};
    int vertexCount = 0;
    int targetCount = 0;
    b2Vec2 lightPosition{0.0f, 0.0f};
    b2Vec2 lowerBound{0.0f, 0.0f};
    b2Vec2 upperBound{0.0f, 0.0f};
    JXPTexturedColorProgram program;
    fw::Texture2D* texture = nullptr;  // retained: the cache may let go of unused textures
    bool reportedBadInput = false;
};
