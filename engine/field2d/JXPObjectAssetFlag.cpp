/*
 * Recomputes a strip of textured triangles from one-dimensional noise on each draw. update only
 * moves the phase; draw queues drawStrip, which has buildStrip turn the phase and the model's
 * sizes into vertices and then sends them to GL. The phase is the only wave state kept between
 * frames, and the sizes are read from the model anew each time, so a changed setting shows at the
 * next draw.
 */
#include "JXPObjectAssetFlag.h"

#include "JXDebugLog.h"
#include "JXModelController.h"
#include "JXModelObjectFlag.h"
#include "JXPEffectTexture.h"
#include "JXModelSpriteContainer.h"
#include "JXNoise.h"
#include "base/Crt.h"
#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "renderer/ImmediateDraw.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace {

constexpr float kScrollPerSpeed = 0.001f;

// Null when the model is missing or of another type, so callers test the result before using it.
std::shared_ptr<JXModelObjectFlag> flagModel(const std::shared_ptr<JXBaseModelObject>& model)
{
    return std::dynamic_pointer_cast<JXModelObjectFlag>(model);
}

}  // namespace

JXPObjectAssetFlag::JXPObjectAssetFlag(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kNoCollision;
    linearMovement = true;
    // Maps the random number from 0..kCrtRandMax to -1..1 (a quarter of the range gives -0.5), so
    // flags built together generally do not wave in step.
    phase = 2.0f * static_cast<float>(fw::rand()) / static_cast<float>(fw::kCrtRandMax) - 1.0f;
    const auto flag = flagModel(getModel());
    const JXPEffectTexture found = retainEffectTexture(flag ? flag->getTexture() : nullptr, "flagMap.png");
    texture = found.texture;
    const std::string& path = found.path;
    if (!texture) {
        debugLog("[JXPObjectAssetFlag] flag %d has no texture%s%s: it is not drawn", flag ? flag->getId() : 0,
                 path.empty() ? "" : " at ", path.c_str());
    }
}

JXPObjectAssetFlag::~JXPObjectAssetFlag()
{
    if (texture) {
        texture->release();
    }
}

void JXPObjectAssetFlag::update(float dt)
{
    JXPObjectAsset::update(dt);
    if (const auto flag = flagModel(getModel())) {
        // Lowering the phase carries the wave away from the pole when the speed is positive. With
        // speed 100 and dt 1 the phase drops by 0.1, which buildStrip multiplies by 10: the wave
        // moves one full strip length.
        phase -= flag->getSpeed() * dt * kScrollPerSpeed;
    }
}

fw::Rect JXPObjectAssetFlag::getFieldRect() const
{
    const fw::Vec2 position = getPositionInGameLayer();
    return fw::Rect(position.x - 50.0f, position.y - 50.0f, 100.0f, 100.0f);
}

int JXPObjectAssetFlag::buildStrip(std::array<fw::Vec2, kVertices>& vertices,
                                   std::array<fw::Vec2, kVertices>& texCoords) const
{
    const auto flag = flagModel(getModel());
    if (!flag) {
        return 0;
    }
    const float length = flag->getLength();
    const float startWidth = flag->getStartWidth();
    const float endWidth = flag->getEndWidth();
    const float waveHeight = flag->getWaveHeight();
    const float waveLength = flag->getWaveLength();
    for (int k = 0; k < kColumns; ++k) {
        // The last column lies at t = 0.95: the strip stops one column short of "Length".
        const float t = static_cast<float>(k) / static_cast<float>(kColumns);
        const float wave = static_cast<float>(noise1((phase * 10.0f + t) * waveLength / 50.0f)) * waveHeight;
        const float halfHeight = startWidth * (1.0f - t) + endWidth * t;
        // The factor t pins the strip at the pole, where the wave has no effect. Widths are half
        // heights: 40 at the start and 20 at the end give 30 at t = 0.5, a column 60 points tall.
        vertices[2 * k] = fw::Vec2(length * t, wave * t + halfHeight);
        vertices[2 * k + 1] = fw::Vec2(length * t, wave * t - halfHeight);
        texCoords[2 * k] = fw::Vec2(t, 0.0f);
        texCoords[2 * k + 1] = fw::Vec2(t, 1.0f);
    }
    return kVertices;
}

void JXPObjectAssetFlag::draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    if (!texture || !getModel()) {
        return;
    }
    // The queued call holds a bare this, so the object must still be alive when the renderer runs
    // it.
    fw::ImmediateDraw::queue(renderer, getGlobalZOrder(), transform, flags, [this] { drawStrip(); });
}

void JXPObjectAssetFlag::drawStrip()
{
    const auto flag = flagModel(getModel());
    std::array<fw::Vec2, kVertices> vertices;
    std::array<fw::Vec2, kVertices> texCoords;
    const int count = buildStrip(vertices, texCoords);
    if (!flag || count == 0 || !texture) {
        return;
    }
    if (!program.ready()) {
        return;
    }
    program.use(vertices.data(), texCoords.data());
    fw::GL::bindTexture2D(texture->getName());
    const float opacity = flag->getOpacity(0.0f, 0) * getObjectOpacity();
    // Opacity scales the colour channels as well as alpha, as premultiplied blending expects.
    program.setColor(opacity, opacity, opacity, opacity);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
}
