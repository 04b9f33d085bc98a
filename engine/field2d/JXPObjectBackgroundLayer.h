#pragma once
// A background object of a 2D game field (kind 8): an endless horizontal strip of copies of the
// model's "Image" on a parallax scroll node, drifting sideways at the model's "Speed" and moving
// with the camera. The layer sits on the game layer; the field scrolls it at every fixed step,
// moves it along with the camera and puts it back at its start position when the level restarts.
//
// The strip spans the design area along the layer's own x axis (turned by the model's "Rotation"),
// one scaled tile width beyond it on the left and two on the right; a tile whose centre has gone
// more than one scaled tile width left of the scroll node's origin jumps right by the strip's
// length. Main thread only.
#include "JXPObject.h"
#include "base/Vec2.h"

#include <memory>

class CCParallaxScrollNode;
class JXModelObjectBackground;

class JXPObjectBackgroundLayer : public JXPObject {
public:
    static constexpr int kKind = 8;
    // The tile loop never makes more tiles than this.
    static constexpr unsigned int kMaxTiles = 4096;

    // Not autoreleased: the new layer carries one reference for the caller.
    static JXPObjectBackgroundLayer* create(const std::shared_ptr<JXModelObjectBackground>& model);
    // Gives back the reference on the scroll node.
    ~JXPObjectBackgroundLayer() override;

    // Distance from the model's position to the edge of the design area, along the layer's x axis
    // to the left (direction < 0) or to the right (> 0); for 0, towards the origin. 0 when the way
    // crosses no edge.
    float getEdgeDistance(int direction) const;
    // amount: scene points the camera moved (step.x + step.y) in dt seconds. Nothing without tiles.
    void scroll(float amount, float dt);
    // The drift at the model's "Speed"; nothing without tiles. Replaces the object update.
    void update(float dt) override;
    // Back to the start position.
    void reset();

    const fw::Vec2& getStartPosition() const { return startPosition; }
    CCParallaxScrollNode* getScrollNode() const { return scrollNode; }

private:
    explicit JXPObjectBackgroundLayer(const std::shared_ptr<JXModelObjectBackground>& model);

    // The steps of construction after the scroll node is made.
    void buildStrip(const JXModelObjectBackground& model);
    bool hasTiles() const;

    CCParallaxScrollNode* scrollNode = nullptr;  // retained from construction to destruction
    fw::Vec2 startPosition;
};
