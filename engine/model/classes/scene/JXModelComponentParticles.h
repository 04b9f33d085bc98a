/*
 * Makes the base particle component available as a model of its own, with its own identity and the
 * name "Particles". It adds no attributes, so both constructors only forward to the base.
 */
#pragma once
// A particle effect attached to an entity (see JXBaseModelComponentParticles for its data).
#include "JXBaseModelComponentParticles.h"

#include <memory>
#include <string>

class JXModelComponentParticles : public JXBaseModelComponentParticles {
    JX_MODEL_IDENTITY(JXModelComponentParticles, JXBaseModelComponentParticles)
    JX_MODEL_CLONE(JXModelComponentParticles)

public:
    static std::shared_ptr<JXModelComponentParticles> create()
    {
        return makeModel<JXModelComponentParticles>("Particles");
    }

protected:
    explicit JXModelComponentParticles(const std::string& name) : JXBaseModelComponentParticles(name) {}
    JXModelComponentParticles(const JXModelComponentParticles& source) : JXBaseModelComponentParticles(source) {}
};
