#pragma once
// The bar of the loading screen: everything the loading-bar widget reads comes from the
// placed-object base. Preloaded with the loading screen.
#include "JXModelObject.h"

#include <memory>
#include <string>

class JXModelObjectLoadingBar : public JXModelObject {
    JX_MODEL_IDENTITY(JXModelObjectLoadingBar, JXModelObject)
    JX_MODEL_CLONE(JXModelObjectLoadingBar)

public:
    static std::shared_ptr<JXModelObjectLoadingBar> create()
    {
        return makeModel<JXModelObjectLoadingBar>("Loading Bar");
    }

protected:
    explicit JXModelObjectLoadingBar(const std::string& name) : JXModelObject(name) {}
    JXModelObjectLoadingBar(const JXModelObjectLoadingBar& source) : JXModelObject(source) {}
};
