#include "JXMinimalFieldClasses.h"

#include "JXModelObjectBackground.h"

// ---- JXPObjectBackgroundLayer -------------------------------------------------------------------

JXPObjectBackgroundLayer* JXPObjectBackgroundLayer::create(const std::shared_ptr<JXModelObjectBackground>& model)
{
    auto* layer = new JXPObjectBackgroundLayer(model);
    layer->init();
    layer->autorelease();
    return layer;
}

JXPObjectBackgroundLayer::JXPObjectBackgroundLayer(const std::shared_ptr<JXModelObjectBackground>& model)
    : JXPObject(model)
{
    setType(kKind);
    if (!model) {
        return;
    }
    m_startPosition = model->getPosition(0.0f, 0);
    setPosition(m_startPosition);
    setRotation(model->getRotation(0.0f, 0));
    const fw::Vec2 scale = model->getScale(0.0f, 0);
    setScaleX(scale.x);
    setScaleY(scale.y);
}

void JXPObjectBackgroundLayer::scroll(float amount, float dt)
{
    (void)amount;
    (void)dt;
}

void JXPObjectBackgroundLayer::reset() { setPosition(m_startPosition); }

// ---- JXPObjectAssetMirror -----------------------------------------------------------------------

JXPObjectAssetMirror::JXPObjectAssetMirror(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
}

void JXPObjectAssetMirror::beginCapture() {}

void JXPObjectAssetMirror::endCapture() {}

// ---- JXPObjectAssetParticles --------------------------------------------------------------------

JXPObjectAssetParticles::JXPObjectAssetParticles(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    setType(kKind);
}

void JXPObjectAssetParticles::resume()
{
    JXPObjectAsset::resume();
    m_emitting = true;
}

void JXPObjectAssetParticles::stopEmitters() { m_emitting = false; }

void JXPObjectAssetParticles::update(float dt)
{
    m_steps.push_back(dt);
    JXPObjectAsset::update(dt);
}
