#pragma once
// A trail of a 2D game field, a band that follows what it is attached to (see JXWavingBandObject).
#include "JXWavingBandObject.h"

#include <memory>
#include <string>

class JXModelObjectTrail : public JXWavingBandObject {
    JX_MODEL_IDENTITY(JXModelObjectTrail, JXWavingBandObject)
    JX_MODEL_CLONE(JXModelObjectTrail)

public:
    static std::shared_ptr<JXModelObjectTrail> create()
    {
        return makeModel<JXModelObjectTrail>("Trail");
    }

protected:
    // "Start Width", "End Width", "Speed", "Length", "Wave Height", "Wave Length".
    explicit JXModelObjectTrail(const std::string& name) : JXWavingBandObject(name, {15.0f, 5.0f, 50.0f, 300.0f, 0.0f, 50.0f}) {}
    JXModelObjectTrail(const JXModelObjectTrail& source) : JXWavingBandObject(source) {}
};
