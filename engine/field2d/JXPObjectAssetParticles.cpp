/*
 * Builds one particle system per usable emitter model and keeps it supplied with that model's
 * values. The constructor creates, attaches and configures each system once; after that the list
 * of pairs stays fixed until destruction, and the other methods walk it to place, recolour,
 * restart or step the systems. Whether getGameLayer() returns a node decides who holds them: in a
 * layer they have to be placed and stepped by hand, while as children of this object they are left
 * to its base update. setGameLayer switches between the two, and the z order that goes with a move
 * into a layer follows at the next update.
 */
#include "JXPObjectAssetParticles.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXBaseModelSpriteContainer.h"
#include "JXDebugLog.h"
#include "JXModelObjectParticles.h"
#include "JXModelObjectParticlesEmitter.h"
#include "JXModelSpriteContainer.h"
#include "JXPAnimationObject.h"
#include "particles/ParticleSystemQuad.h"
#include "scene/Layer.h"

#include <algorithm>
#include <cmath>

namespace {

// The sprite container's frame whose texture the particles show.
constexpr unsigned int kTextureFrame = 0;

fw::Texture2D* emitterTexture(const JXModelObjectParticlesEmitter& emitter)
{
    const std::shared_ptr<JXModelSpriteContainer> texture = emitter.getTexture();
    return texture ? texture->getTexture(kTextureFrame) : nullptr;
}

// "Total Particles" as the data holds it (a float, read as an unsigned count).
float totalParticles(const JXModelObjectParticlesEmitter& emitter)
{
    const auto* attribute = emitter.getAttribute<JXAttributeFloat>("Total Particles");
    return attribute ? attribute->getValue() : 0.0f;
}

// Alpha is scaled together with the colour channels: (1, 0.8, 0.4, 1) at factor 0.5 becomes (0.5,
// 0.4, 0.2, 0.5).
fw::Color4F scaled(const fw::Color4F& colour, float factor)
{
    return fw::Color4F(colour.r * factor, colour.g * factor, colour.b * factor, colour.a * factor);
}

// A type that is neither relative nor grouped falls back to FREE, so unknown data still gives a
// valid mode.
fw::ParticleSystemQuad::PositionType positionType(int type)
{
    switch (type) {
    case JXModelObjectParticlesEmitter::kPositionRelative:
        return fw::ParticleSystemQuad::PositionType::RELATIVE;
    case JXModelObjectParticlesEmitter::kPositionGrouped:
        return fw::ParticleSystemQuad::PositionType::GROUPED;
    default:
        return fw::ParticleSystemQuad::PositionType::FREE;
    }
}

}  // namespace

JXPObjectAssetParticles::JXPObjectAssetParticles(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kNoCollision;
    linearMovement = true;
    // A model of another type leaves the list empty, and the loops in the other methods then do
    // nothing.
    if (const auto particles = std::dynamic_pointer_cast<JXModelObjectParticles>(getModel())) {
        // A copy: making the systems must not see the list change under it.
        const std::vector<std::shared_ptr<JXModelObjectParticlesEmitter>> list = particles->getEmitters();
        for (const auto& emitter : list) {
            if (emitter) {
                createEmitter(emitter);
            }
        }
    }
}

// Leaving the parent comes first, while the reference taken in createEmitter still keeps the
// system alive; the release then gives that reference up.
JXPObjectAssetParticles::~JXPObjectAssetParticles()
{
    for (const Emitter& entry : emitters) {
        entry.second->removeFromParent();
        entry.second->release();
    }
    emitters.clear();
}

void JXPObjectAssetParticles::createEmitter(const std::shared_ptr<JXModelObjectParticlesEmitter>& emitter)
{
    // Tested before a system is made, so that configureEmitter can hand the texture over without a
    // test of its own.
    if (!emitterTexture(*emitter)) {
        return;
    }
    fw::ParticleSystemQuad* system = fw::ParticleSystemQuad::create();
    // A negative count or one that is not a number has no meaning as an unsigned count: such an
    // emitter is refused like one the system cannot hold.
    const float total = totalParticles(*emitter);
    // The count is truncated only once negative values and NaN are ruled out: 12.7 becomes 12,
    // while -1 stops at the comparison.
    if (!system || !(total >= 0.0f) || !system->initWithTotalParticles(truncateTowardZero(total))) {
        debugLog("JXPObjectAssetParticles::createEmitter - unable to init emitter");
        return;
    }
    system->setEmitterMode(fw::ParticleSystemQuad::Mode::GRAVITY);
    system->setDuration(fw::ParticleSystemQuad::DURATION_INFINITY);
    // Attaching comes before configuring because addChild sets a z order, which configureEmitter
    // then replaces with the emitter's own z depth.
    attachEmitter(*emitter, system);
    configureEmitter(*emitter, system);
    // This reference belongs to the list entry and is given back in the destructor.
    system->retain();
    emitters.emplace_back(emitter, system);
    system->unscheduleUpdate();
}

// Serves both a new system and a change of layer, so it first takes the system off whatever parent
// it has. Only the branch without a layer sets a position, because the model's position is in this
// object's space; in a layer, stepOnField converts it first.
void JXPObjectAssetParticles::attachEmitter(const JXModelObjectParticlesEmitter& emitter,
                                            fw::ParticleSystemQuad* system)
{
    // Kept alive across the move: the entry may hold the only other reference.
    system->retain();
    system->removeFromParentAndCleanup(false);
    if (fw::Node* layer = getGameLayer()) {
        // The z order given to addChild here is provisional; the flag makes applyLayerZOrder set
        // the lasting one at the next update.
        needsZUpdate = true;
        layer->addChild(system, getFieldZOrder());
    } else {
        addChild(system, getLocalZOrder());
        system->setPosition(emitter.getPosition(0.0f, 0));
    }
    system->release();
}

// Runs once per system, from createEmitter. A later change of the model therefore reaches the
// system only through methods that read the model again, such as setOpacity for the colours and
// setVisible for the emission rate.
void JXPObjectAssetParticles::configureEmitter(const JXModelObjectParticlesEmitter& emitter,
                                               fw::ParticleSystemQuad* system)
{
    system->setTexture(emitterTexture(emitter));
    const int total = truncateTowardZero(totalParticles(emitter));
    // The system was initialised with the same truncated count, so it is resized only if it
    // reports a different one.
    if (system->getTotalParticles() != total) {
        system->setTotalParticles(total);
    }
    system->setEmissionRate(emitter.getEmissionRate());
    system->setBlendAdditive(emitter.isBlendAdditive());
    system->setPosition(emitter.getPosition(0.0f, 0));
    system->setPosVar(emitter.getPositionVariance());
    system->setRotation(emitter.getRotation(0.0f, 0));
    system->setLocalZOrder(emitter.getZDepth());
    const fw::Vec2 scale = emitter.getScale(0.0f, 0);
    system->setScaleX(scale.x);
    system->setScaleY(scale.y);
    system->setStartSize(emitter.getStartSize());
    system->setStartSizeVar(emitter.getStartSizeVariance());
    system->setEndSize(emitter.getEndSize());
    system->setEndSizeVar(emitter.getEndSizeVariance());
    system->setStartSpin(emitter.getStartSpin());
    system->setStartSpinVar(emitter.getStartSpinVariance());
    system->setEndSpin(emitter.getEndSpin());
    system->setEndSpinVar(emitter.getEndSpinVariance());
    system->setGravity(emitter.getGravity());
    system->setRadialAccel(emitter.getRadialAcceleration());
    system->setRadialAccelVar(emitter.getRadialAccelerationVariance());
    system->setSpeed(emitter.getSpeed());
    system->setSpeedVar(emitter.getSpeedVariance());
    system->setAngle(emitter.getAngle());
    system->setAngleVar(emitter.getAngleVariance());
    system->setLife(emitter.getLife());
    system->setLifeVar(emitter.getLifeVariance());
    // Only the two ends of the model's colour curve are used: time 0 for a particle's start and
    // time 1 for its end.
    system->setStartColor(emitter.getColor(0.0f));
    system->setEndColor(emitter.getColor(1.0f));
    system->setStartColorVar(emitter.getColorVariation(0.0f));
    system->setEndColorVar(emitter.getColorVariation(1.0f));
    system->setPositionType(positionType(emitter.getPositionType()));
    system->setVisible(!emitter.isHidden());
}

void JXPObjectAssetParticles::setGameLayer(fw::Node* layer)
{
    // The base goes first because attachEmitter chooses the parent by asking getGameLayer().
    JXPObjectAsset::setGameLayer(layer);
    for (const Emitter& entry : emitters) {
        attachEmitter(*entry.first, entry.second);
    }
}

// The order matters: the compensating scale is set before the base update steps any child systems,
// and stepOnField comes last so that emitter positions are converted from where the object stands
// after the base update.
void JXPObjectAssetParticles::update(float dt)
{
    applyLayerZOrder();
    compensateContainerScale();
    JXPObjectAsset::update(dt);
    stepOnField(dt);
}

// Gives every system the same z order, replacing the emitters' own z depths. With a field z order
// of 5, a local z order of 0 gives 4 and a local z order of 3 gives 5.
void JXPObjectAssetParticles::applyLayerZOrder()
{
    if (!needsZUpdate) {
        return;
    }
    needsZUpdate = false;
    // One below the object's own place when it has none of its own, so that its particles draw
    // behind what shares its layer z order.
    const int z = getFieldZOrder() - (getLocalZOrder() == 0 ? 1 : 0);
    for (const Emitter& entry : emitters) {
        entry.second->setLocalZOrder(z);
    }
}

// Looks past enclosing animation objects to the first other ancestor and sets this object's scale
// against that node's. The scale is assigned, not multiplied, so repeated updates do not
// accumulate. An ancestor scaled (2, 3) gives m = 2 and a scale of 0.5; one scaled (0.5, 0.8)
// gives m = 0.5 and 1.5.
void JXPObjectAssetParticles::compensateContainerScale()
{
    if (getGameLayer()) {
        return;
    }
    fw::Node* ancestor = getParent();
    while (dynamic_cast<JXPAnimationObject*>(ancestor)) {
        ancestor = ancestor->getParent();
    }
    if (!ancestor || dynamic_cast<fw::Layer*>(ancestor)) {
        return;
    }
    // The particles keep about their size inside a scaled container: 1 / m when it enlarges them,
    // 2 - m when it shrinks them.
    const float m = std::min(std::fabs(ancestor->getScaleY()), std::fabs(ancestor->getScaleX()));
    const float k = m >= 1.0f ? 1.0f / m : 2.0f - m;
    // Taking the ancestor's sign cancels its mirroring: -0.5 on the container times -1.5 here is
    // positive again.
    setScaleX(std::copysign(k, ancestor->getScaleX()));
    setScaleY(std::copysign(k, ancestor->getScaleY()));
}

void JXPObjectAssetParticles::stepOnField(float dt)
{
    if (!getGameLayer()) {
        return;
    }
    // Each system is placed before it is stepped, so the step already works from the emitter's new
    // position.
    for (const Emitter& entry : emitters) {
        entry.second->setPosition(emitterPositionInLayer(*entry.first));
        entry.second->update(dt);
    }
}

// The layer is used without a test; callers must have checked that there is one.
fw::Vec2 JXPObjectAssetParticles::emitterPositionInLayer(const JXModelObjectParticlesEmitter& emitter) const
{
    return getGameLayer()->convertToNodeSpace(convertToWorldSpace(emitter.getPosition(0.0f, 0)));
}

// Systems in the layer are not children of this object, so hiding it does not hide them; their
// emission rate is set to 0 instead. Without a layer they are hidden along with their parent.
void JXPObjectAssetParticles::setVisible(bool visible)
{
    JXPObjectAsset::setVisible(visible);
    if (!getGameLayer()) {
        return;
    }
    for (const Emitter& entry : emitters) {
        entry.second->setPosition(emitterPositionInLayer(*entry.first));
        entry.second->setEmissionRate(visible ? entry.first->getEmissionRate() : 0.0f);
        // A step of zero length lets the system take in the new position and rate without ageing
        // its particles.
        entry.second->update(0.0f);
    }
}

// The colours are computed from the model each time, not from the system's current ones, so calls
// do not compound: 0.5 set twice stays 0.5, and 1 brings the model's colours back.
void JXPObjectAssetParticles::setOpacity(float opacity)
{
    JXPObjectAsset::setOpacity(opacity);
    for (const Emitter& entry : emitters) {
        const JXModelObjectParticlesEmitter& emitter = *entry.first;
        entry.second->setStartColor(scaled(emitter.getColor(0.0f), opacity));
        entry.second->setEndColor(scaled(emitter.getColor(1.0f), opacity));
        entry.second->setStartColorVar(scaled(emitter.getColorVariation(0.0f), opacity));
        entry.second->setEndColorVar(scaled(emitter.getColorVariation(1.0f), opacity));
    }
}

void JXPObjectAssetParticles::resume()
{
    JXPObjectAsset::resume();
    for (const Emitter& entry : emitters) {
        entry.second->resetSystem();
    }
}

// Particles left behind in the layer can be on screen while the object's own place is not, so its
// bounds cannot decide this.
bool JXPObjectAssetParticles::isInView() const { return true; }

void JXPObjectAssetParticles::stopEmitters()
{
    for (const Emitter& entry : emitters) {
        entry.second->stopSystem();
    }
}

// Compares by identity, not by content. The pointer is borrowed: the caller gets no reference of
// its own, and this object's destructor gives up the one held here.
fw::ParticleSystemQuad* JXPObjectAssetParticles::getEmitter(const JXModelObjectParticlesEmitter* emitter) const
{
    for (const Emitter& entry : emitters) {
        if (entry.first.get() == emitter) {
            return entry.second;
        }
    }
    return nullptr;
}

std::vector<fw::ParticleSystemQuad*> JXPObjectAssetParticles::getEmitterSystems() const
{
    std::vector<fw::ParticleSystemQuad*> systems;
    systems.reserve(emitters.size());
    for (const Emitter& entry : emitters) {
        systems.push_back(entry.second);
    }
    return systems;
}
