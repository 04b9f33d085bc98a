#include "JXModelObjectEntityProxy.h"

#include "JXModelEntityAsset.h"
#include "JXModelSpriteContainer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {
// The proxy's own attributes that stand for the entity's.
constexpr std::array<std::string_view, 4> kProxyAttributes = {"Name", "Position", "Rotation", "Scale"};
}  // namespace

std::vector<JXBaseAttribute*> JXModelObjectEntityProxy::getAttributes() const
{
    const std::shared_ptr<JXModelEntityAsset> entity = getEntityAsset();
    if (!entity) {
        return JXModelObjectAsset::getAttributes();
    }
    std::vector<JXBaseAttribute*> attributes;
    for (std::string_view name : kProxyAttributes) {
        if (JXBaseAttribute* own = getAttribute(std::string(name))) {
            attributes.push_back(own);
        }
    }
    for (JXBaseAttribute* attribute : entity->getAttributes()) {
        if (std::find(kProxyAttributes.begin(), kProxyAttributes.end(), attribute->getName()) == kProxyAttributes.end()) {
            attributes.push_back(attribute);
        }
    }
    return attributes;
}

std::shared_ptr<JXModelSpriteContainer> JXModelObjectEntityProxy::getDisplayModel() const
{
    const std::shared_ptr<JXModelEntityAsset> entity = getEntityAsset();
    const std::shared_ptr<JXModelAsset> asset = entity ? entity->getAsset() : nullptr;
    return asset ? asset->getDisplayModel() : nullptr;
}

std::shared_ptr<JXModelEntityAsset> JXModelObjectEntityProxy::getEntityAsset() const
{
    return getFirstChild<JXModelEntityAsset>();
}
