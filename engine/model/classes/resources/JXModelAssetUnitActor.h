#pragma once
// The unit actor asset; it has no display model of its own.
#include "JXBaseModelAssetUnitActor.h"

#include <memory>

class JXModelAssetUnitActor : public JXBaseModelAssetUnitActor {
    JX_MODEL_IDENTITY(JXModelAssetUnitActor, JXBaseModelAssetUnitActor)
    JX_MODEL_CLONE(JXModelAssetUnitActor)

public:
    static std::shared_ptr<JXModelAssetUnitActor> create()
    {
        return makeModel<JXModelAssetUnitActor>("Unit");
    }

protected:
    explicit JXModelAssetUnitActor(const std::string& name) : JXBaseModelAssetUnitActor(name) {}
    JXModelAssetUnitActor(const JXModelAssetUnitActor& source) : JXBaseModelAssetUnitActor(source) {}
};
