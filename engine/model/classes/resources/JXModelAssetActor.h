#pragma once
// A purchasable asset that the 3D scene runtime also recognises as an actor of the scene.
#include "JXModelAsset.h"

#include <memory>

template <class Model> class JXAttributeRow;

class JXModelAssetActor : public JXModelAsset {
    JX_MODEL_IDENTITY(JXModelAssetActor, JXModelAsset)
    JX_MODEL_CLONE(JXModelAssetActor)

public:
    static std::shared_ptr<JXModelAssetActor> create() { return makeModel<JXModelAssetActor>("Actor"); }

protected:
    explicit JXModelAssetActor(const std::string& name);
    JXModelAssetActor(const JXModelAssetActor& source) : JXModelAsset(source) {}

private:
    static const JXAttributeRow<JXModelAssetActor> kAttributes[];
};
