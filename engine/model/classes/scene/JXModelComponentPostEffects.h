#pragma once
// Switch of the full-screen post effects of a 3D screen. Its component children describe the
// effects (JXModelComponentSimpleEffects, JXModelComponentGaussianBlurEffect); the whole model is
// handed to the screen's post-effects pass.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
template <class Model> class JXAttributeRow;

class JXModelComponentPostEffects : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentPostEffects, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentPostEffects)

public:
    static std::shared_ptr<JXModelComponentPostEffects> create()
    {
        return makeModel<JXModelComponentPostEffects>("Post Effects");
    }

    bool isEnabled() const;
    // True when "Enabled" is not linked and holds true: a linked switch waits for its signal.
    bool isEnabledAtStart() const;

protected:
    explicit JXModelComponentPostEffects(const std::string& name);
    JXModelComponentPostEffects(const JXModelComponentPostEffects& source);

private:
    static const JXAttributeRow<JXModelComponentPostEffects> kAttributes[];

    JXAttributeBool* m_enabled = nullptr;
};
