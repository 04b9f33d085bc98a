#include "JXModelObjectAsset.h"

#include "JXAttributeAsset.h"

JXModelObjectAsset::JXModelObjectAsset(const std::string& name)
    : JXModelObject(name)
{
    m_asset = new JXAttributeAsset("Asset", this);
}

JXModelObjectAsset::JXModelObjectAsset(const JXModelObjectAsset& source)
    : JXModelObject(source)
    , m_asset(getAttribute<JXAttributeAsset>("Asset"))
{
}

std::shared_ptr<JXModelAsset> JXModelObjectAsset::getAsset() const { return m_asset ? m_asset->getValue() : nullptr; }

void JXModelObjectAsset::setAsset(const std::shared_ptr<JXModelAsset>& asset)
{
    if (m_asset) {
        m_asset->setValue(asset);
    }
}
