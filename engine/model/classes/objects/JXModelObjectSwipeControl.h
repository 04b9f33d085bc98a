#pragma once
// The swipe control of a UI screen: no settings of its own; the swipe widget reads the
// placed-object base.
#include "JXModelObject.h"

#include <memory>
#include <string>

class JXModelObjectSwipeControl : public JXModelObject {
    JX_MODEL_IDENTITY(JXModelObjectSwipeControl, JXModelObject)
    JX_MODEL_CLONE(JXModelObjectSwipeControl)

public:
    static std::shared_ptr<JXModelObjectSwipeControl> create()
    {
        return makeModel<JXModelObjectSwipeControl>("");
    }

protected:
    explicit JXModelObjectSwipeControl(const std::string& name) : JXModelObject(name) {}
    JXModelObjectSwipeControl(const JXModelObjectSwipeControl& source) : JXModelObject(source) {}
};
