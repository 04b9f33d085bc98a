#pragma once
// The placed model of a camera trigger on a 2D game field: a placed asset object that the asset
// object factory tells apart by its class. The class has only its identity: it declares no
// attributes of its own, has no class-name text in the model registry, and so never comes from
// game data.
#include "JXModelObjectAsset.h"

#include <memory>
#include <string>

class JXModelObjectAssetCamera : public JXModelObjectAsset {
    JX_MODEL_IDENTITY(JXModelObjectAssetCamera, JXModelObjectAsset)
    JX_MODEL_CLONE(JXModelObjectAssetCamera)

public:
    static std::shared_ptr<JXModelObjectAssetCamera> create()
    {
        return makeModel<JXModelObjectAssetCamera>("");
    }

protected:
    explicit JXModelObjectAssetCamera(const std::string& name) : JXModelObjectAsset(name) {}
    JXModelObjectAssetCamera(const JXModelObjectAssetCamera& source) : JXModelObjectAsset(source) {}
};
