#pragma once
// Generated half of the unit actor asset; it declares no attributes of its own.
#include "JXModelAsset.h"

#include <string>

class JXBaseModelAssetUnitActor : public JXModelAsset {
protected:
    explicit JXBaseModelAssetUnitActor(const std::string& name) : JXModelAsset(name) {}
    JXBaseModelAssetUnitActor(const JXBaseModelAssetUnitActor& source) : JXModelAsset(source) {}
};
