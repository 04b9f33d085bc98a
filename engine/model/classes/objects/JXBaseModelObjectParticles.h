#pragma once
// Generated half of the particles object: a container of particle emitters (its children) placed
// on a 2D game field. "Emitters" is a value-less attribute that names the emitter list.
#include "JXModelObjectAsset.h"

#include <string>

class JXAttributeParticlesEmitters;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectParticles : public JXModelObjectAsset {
protected:
    explicit JXBaseModelObjectParticles(const std::string& name);
    JXBaseModelObjectParticles(const JXBaseModelObjectParticles& source);

private:
    static const JXAttributeRow<JXBaseModelObjectParticles> kAttributes[];

    JXAttributeParticlesEmitters* m_emitters = nullptr;
};
