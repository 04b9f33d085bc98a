#pragma once
// A placed asset (a character, obstacle, power-up or other asset model) on a 2D game field or a
// screen; also the base of the zone objects (flag, gatekeeper, light, logic, mirror, particles,
// path, screen jump, teleport, trail) and of the entity proxy.
#include "JXModelObject.h"

#include <memory>
#include <string>

class JXAttributeAsset;
class JXModelAsset;

class JXModelObjectAsset : public JXModelObject {
    JX_MODEL_IDENTITY(JXModelObjectAsset, JXModelObject)
    JX_MODEL_CLONE(JXModelObjectAsset)

public:
    static std::shared_ptr<JXModelObjectAsset> create()
    {
        return std::shared_ptr<JXModelObjectAsset>(new JXModelObjectAsset(""));
    }

    // The asset model of "Asset"; empty when none.
    std::shared_ptr<JXModelAsset> getAsset() const;
    // A different model is referred to and reported with change kind 0.
    void setAsset(const std::shared_ptr<JXModelAsset>& asset);

protected:
    explicit JXModelObjectAsset(const std::string& name);
    JXModelObjectAsset(const JXModelObjectAsset& source);

private:
    JXAttributeAsset* m_asset = nullptr;
};
