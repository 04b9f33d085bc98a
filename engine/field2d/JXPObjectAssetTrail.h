#pragma once
// A textured ribbon that follows its object over the game field. The trail keeps a history of up
// to kMaxPoints positions in the game layer's space (points[0] is the object's current place),
// inserts evenly spaced points ("Length" / 40 apart) as the object moves, lets the older points
// drift with "Speed" and wave sideways by Perlin noise, and draws the history as one triangle
// strip narrowing from "Start Width" to "End Width", then its outline and the history as line
// strips. It is usually placed inside another object and takes that object's state, so it dies
// and goes with it. It has no body.
//
// A "Length" that is not a positive finite number inserts no points: the trail keeps its first
// two points and its strip shows nothing.
#include "JXPObjectAsset.h"
#include "JXPTexturedColorProgram.h"
#include "base/Vec2.h"

#include <array>
#include <memory>

namespace fw {
class Renderer;
class Texture2D;
}  // namespace fw

class JXPObjectAssetTrail : public JXPObjectAsset {
public:
    static constexpr int kKind = 32;
    static constexpr int kMaxPoints = 40;
    static constexpr int kMaxVertices = 2 * kMaxPoints;
    // At most this many points are inserted in one update (the interpolation's divisions).
    static constexpr int kMaxDivisions = 32;

    explicit JXPObjectAssetTrail(std::shared_ptr<JXBaseModelObject> model);
    ~JXPObjectAssetTrail() override;

    // No body: every point of the history starts at the object's place.
    void initPhysics(b2World* physicsWorld, bool allowSkip) override;
    // The object update only (not the asset's), then the history: insertion, drift, head.
    void update(float dt) override;
    // Queues the ribbon at the node's global Z, drawn in the game layer's space.
    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override;
    // The 100 x 100 square around the object's place in the game layer.
    fw::Rect getFieldRect() const override;

    // The node position in the game layer's space (through world space when the parent is not the
    // game layer).
    fw::Vec2 getLayerPosition() const;
    // Drawn unless dead (4), to be removed (7) or without a texture.
    bool isDrawn() const;
    // The ribbon's vertices and texture coordinates, two per segment; their number
    // (2 x pointCount - 2, none before the first update).
    int buildRibbon(std::array<fw::Vec2, kMaxVertices>& vertices, std::array<fw::Vec2, kMaxVertices>& texCoords) const;

    int getPointCount() const { return pointCount; }
    const std::array<fw::Vec2, kMaxPoints>& getPoints() const { return points; }
    float getPhase() const { return phase; }
    fw::Texture2D* getTexture() const { return texture; }

private:
    // The steps of update.
    void insertPoints();
    void drift();
    void placeHead();
    void followParentState();

    // Points between inserted ones; 0 when "Length" makes none.
    float insertionStep() const;
    void drawRibbon();

    std::array<fw::Vec2, kMaxPoints> points{};
    std::array<float, kMaxPoints> waves{};
    int pointCount = 0;
    float time = 0.0f;  // accumulated half seconds
    float phase = 0.0f;
    fw::Texture2D* texture = nullptr;  // retained: the cache may let go of unused textures
    JXPTexturedColorProgram program;
    bool reportedBadLength = false;
};
