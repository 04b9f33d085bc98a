#pragma once
// A waving textured banner on the game field: a strip of kColumns columns from the node's origin
// along +x ("Length" points), half as high as "Start Width" at the pole and "End Width" at the
// far end, lifted by one-dimensional Perlin noise that grows from nothing at the pole to "Wave
// Height" and scrolls with "Speed". It draws in the node's own space (it turns and scales with
// the node).
#include "JXPObjectAsset.h"
#include "JXPTexturedColorProgram.h"
#include "base/Vec2.h"

#include <array>
#include <memory>

namespace fw {
class Renderer;
class Texture2D;
}  // namespace fw

class JXPObjectAssetFlag : public JXPObjectAsset {
public:
    static constexpr int kKind = 32;
    static constexpr int kColumns = 20;
    static constexpr int kVertices = 2 * kColumns;

    explicit JXPObjectAssetFlag(std::shared_ptr<JXBaseModelObject> model);
    ~JXPObjectAssetFlag() override;

    // The asset update, then the wave scrolls by "Speed".
    void update(float dt) override;
    // Queues the strip at the node's global Z; nothing without a texture.
    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override;
    // The 100 x 100 square around the object's place in the game layer.
    fw::Rect getFieldRect() const override;

    // The strip's vertices (in the node's space) and texture coordinates, two per column from
    // the pole outwards; their number (kVertices, 0 without a flag model).
    int buildStrip(std::array<fw::Vec2, kVertices>& vertices, std::array<fw::Vec2, kVertices>& texCoords) const;

    float getPhase() const { return phase; }
    fw::Texture2D* getTexture() const { return texture; }

private:
    void drawStrip();

    float phase = 0.0f;
    fw::Texture2D* texture = nullptr;  // retained
    JXPTexturedColorProgram program;
};
