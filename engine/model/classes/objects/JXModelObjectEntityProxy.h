#pragma once
// A stand-in on a 2D screen for a 3D entity asset, its first child of exactly that class; the
// screen shows it by an asset entity node. Screens and scripts see the proxy's own "Name" and
// transform together with the entity's other attributes; the saved model holds the proxy's own
// attributes only.
#include "JXModelObjectAsset.h"

#include <memory>
#include <string>
#include <vector>

class JXModelEntityAsset;

class JXModelObjectEntityProxy : public JXModelObjectAsset {
    JX_MODEL_IDENTITY(JXModelObjectEntityProxy, JXModelObjectAsset)
    JX_MODEL_CLONE(JXModelObjectEntityProxy)

public:
    static std::shared_ptr<JXModelObjectEntityProxy> create()
    {
        return makeModel<JXModelObjectEntityProxy>("");
    }

    // With an entity-asset child: the proxy's "Name", "Position", "Rotation" and "Scale", then
    // every attribute of the entity under any other name, in the entity's order. Without one:
    // the proxy's own list.
    std::vector<JXBaseAttribute*> getAttributes() const override;
    // Null: the list above is not the proxy's own.
    const AttributeList* getAttributeListInPlace() const override { return nullptr; }
    // The display model of the asset the entity refers to; empty without the entity or its asset.
    std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const override;

    // The first child of exactly class JXModelEntityAsset; empty when none.
    std::shared_ptr<JXModelEntityAsset> getEntityAsset() const;

protected:
    explicit JXModelObjectEntityProxy(const std::string& name) : JXModelObjectAsset(name) {}
    JXModelObjectEntityProxy(const JXModelObjectEntityProxy& source) : JXModelObjectAsset(source) {}
};
