#pragma once
// The label (see JXBaseModelObjectLabel). The model store preloads label models with the loading
// screen.
#include "JXBaseModelObjectLabel.h"

#include <memory>
#include <string>

class JXModelObjectLabel : public JXBaseModelObjectLabel {
    JX_MODEL_IDENTITY(JXModelObjectLabel, JXBaseModelObjectLabel)
    JX_MODEL_CLONE(JXModelObjectLabel)

public:
    static std::shared_ptr<JXModelObjectLabel> create()
    {
        return makeModel<JXModelObjectLabel>("Untitled");
    }

protected:
    explicit JXModelObjectLabel(const std::string& name) : JXBaseModelObjectLabel(name) {}
    JXModelObjectLabel(const JXModelObjectLabel& source) : JXBaseModelObjectLabel(source) {}
};
