#pragma once
// The particle effects of a placed particles object (kind 32): one framework particle system per
// emitter model of the object's emitter list. On the game field the systems live in the game
// layer itself, so their particles stay behind in the world while the object moves, and the
// object places them at its emitters every update. Outside a game field (inside an animation node)
// they are children of the object and move with it.
//
// The systems are taken off the framework scheduler once made and advance only when this object
// steps them (with a game layer) or its base update walks its children (without one), so each
// advances exactly once per frame whichever parent holds it. Main thread only.
#include "JXPObjectAsset.h"

#include <memory>
#include <utility>
#include <vector>

class JXModelObjectParticlesEmitter;

namespace fw {
class ParticleSystemQuad;
}

class JXPObjectAssetParticles : public JXPObjectAsset {
public:
    static constexpr int kKind = 32;

    // The asset base, then a system for every emitter model in list order; an emitter without a
    // texture, or whose particle count the system refuses, makes none.
    explicit JXPObjectAssetParticles(std::shared_ptr<JXBaseModelObject> model);
    // Every system leaves its parent and is released.
    ~JXPObjectAssetParticles() override;

    // The base, then every system is attached again (into the new layer, or into this object).
    void setGameLayer(fw::Node* layer) override;
    // z order after a move into the game layer; size compensation inside scaled containers; the
    // asset base update; on the field every system placed at its emitter and stepped with dt.
    void update(float dt) override;
    // The base; on the field every system is placed at its emitter and emits at its model's rate
    // when visible, not at all when hidden (live particles run out their life).
    void setVisible(bool visible) override;
    // Stored; every system's start and end colours and their variances become the model's times o.
    void setOpacity(float opacity) override;
    // Restarts emission of every system.
    void resume() override;
    // Never culled.
    bool isInView() const override;
    // Stops emission of every system (live particles run out their life).
    virtual void stopEmitters();

    // The system made for the emitter model; null when none was made.
    fw::ParticleSystemQuad* getEmitter(const JXModelObjectParticlesEmitter* emitter) const;
    // The systems in the order of the emitter list.
    std::vector<fw::ParticleSystemQuad*> getEmitterSystems() const;

private:
    using Emitter = std::pair<std::shared_ptr<JXModelObjectParticlesEmitter>, fw::ParticleSystemQuad*>;

    void createEmitter(const std::shared_ptr<JXModelObjectParticlesEmitter>& emitter);
    void attachEmitter(const JXModelObjectParticlesEmitter& emitter, fw::ParticleSystemQuad* system);
    void configureEmitter(const JXModelObjectParticlesEmitter& emitter, fw::ParticleSystemQuad* system);

    // The steps of update.
    void applyLayerZOrder();
    void compensateContainerScale();
    void stepOnField(float dt);

    // The emitter's "Position" at time 0, from this object's space into the game layer's.
    fw::Vec2 emitterPositionInLayer(const JXModelObjectParticlesEmitter& emitter) const;

    // One entry per emitter that could be made, in list order; each system retained.
    std::vector<Emitter> emitters;
    // Set when the systems moved into the game layer; the next update gives them their z order.
    bool needsZUpdate = false;
};
