#pragma once
// The event observer of a UI screen (see JXBaseModelObjectEventObserver): invisible, 60 x 60.
#include "JXBaseModelObjectEventObserver.h"

#include <memory>
#include <string>

class JXModelObjectEventObserver : public JXBaseModelObjectEventObserver {
    JX_MODEL_IDENTITY(JXModelObjectEventObserver, JXBaseModelObjectEventObserver)
    JX_MODEL_CLONE(JXModelObjectEventObserver)

public:
    static std::shared_ptr<JXModelObjectEventObserver> create()
    {
        return makeModel<JXModelObjectEventObserver>("Event Observer");
    }

    // 60 x 60 whatever the time.
    fw::Size getContentSize(float time) const override;

protected:
    explicit JXModelObjectEventObserver(const std::string& name) : JXBaseModelObjectEventObserver(name) {}
    JXModelObjectEventObserver(const JXModelObjectEventObserver& source) : JXBaseModelObjectEventObserver(source) {}
};
