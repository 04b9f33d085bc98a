#pragma once
// A 3D particle effect under its entity: made at attach from the model's effect file
// ("data/effects/JXModelComponentParticles_ID" + id + ".pu"), emitting from then on, placed at
// "Position" and scaled by "Scale" (model units, x 50 into the scene). "Enabled" signals start and
// stop the emission while the effect exists; setActive leaves it alone. An effect that cannot be
// loaded leaves the component without one, and then it does nothing. Keeps the base "Component"
// wrapper.
#include "JXComponent.h"

namespace fw {
class PUParticleSystem3D;
}

class JXComponentParticles : public JXComponent {
public:
    ~JXComponentParticles() override;

    void attachToCompound(JXCompound* compound) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    // Retained while held; null until attached, and when the effect could not be loaded.
    fw::PUParticleSystem3D* getParticleSystem() const { return m_particleSystem; }

private:
    fw::PUParticleSystem3D* m_particleSystem = nullptr;
};
