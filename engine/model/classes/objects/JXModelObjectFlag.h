#pragma once
// A waving flag of a 2D game field (see JXWavingBandObject).
#include "JXWavingBandObject.h"

#include <memory>
#include <string>

class JXModelObjectFlag : public JXWavingBandObject {
    JX_MODEL_IDENTITY(JXModelObjectFlag, JXWavingBandObject)
    JX_MODEL_CLONE(JXModelObjectFlag)

public:
    static std::shared_ptr<JXModelObjectFlag> create()
    {
        return makeModel<JXModelObjectFlag>("Flag");
    }

protected:
    // "Start Width", "End Width", "Speed", "Length", "Wave Height", "Wave Length".
    explicit JXModelObjectFlag(const std::string& name) : JXWavingBandObject(name, {50.0f, 50.0f, 100.0f, 200.0f, 100.0f, 100.0f}) {}
    JXModelObjectFlag(const JXModelObjectFlag& source) : JXWavingBandObject(source) {}
};
