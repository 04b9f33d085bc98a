#include "JXModelEntityAsset.h"

#include "AttributeDescriptor.h"
#include "JXAttributeAsset.h"
#include "JXMessagePackMap.h"

#include <algorithm>

JXModelEntityAsset::JXModelEntityAsset(const std::string& name, const std::shared_ptr<JXModelAsset>& asset)
    : JXModelEntity(name)
{
    m_asset = new JXAttributeAsset("Asset", this);
    setAsset(asset);
}

JXModelEntityAsset::JXModelEntityAsset(const JXModelEntityAsset& source)
    : JXModelEntity(source)
    , m_asset(getAttribute<JXAttributeAsset>("Asset"))
{
    const auto listedInSource = [&source](const std::string& name) {
        return std::any_of(source.m_overrides.begin(), source.m_overrides.end(),
                           [&name](const JXBaseAttribute* attribute) { return attribute->getName() == name; });
    };
    for (JXBaseAttribute* attribute : getAttributes()) {
        if (listedInSource(attribute->getName())) {
            m_overrides.push_back(attribute);
        }
    }
}

void JXModelEntityAsset::collectKeys() const
{
    JXModelEntity::collectKeys();
    JXMessagePackMap::collectKey("overrides");
}

void JXModelEntityAsset::pack(JXMessagePackMap& map) const
{
    JXModelEntity::pack(map);
    std::vector<AttributeDescriptor::Override> records;
    records.reserve(m_overrides.size());
    for (const JXBaseAttribute* attribute : m_overrides) {
        records.push_back(AttributeDescriptor::Override::describe(*attribute));
    }
    map.putObject("overrides", AttributeDescriptor::Override::writeList(records, map.getZone()));
}

void JXModelEntityAsset::unpack(const JXMessagePackMap& map)
{
    if (const msgpack::object* list = map.findObject("overrides")) {
        for (const AttributeDescriptor::Override& record : AttributeDescriptor::Override::readList(*list)) {
            if (JXBaseAttribute* attribute = record.recreate(*this)) {
                m_overrides.push_back(attribute);
            }
        }
    }
    JXModelEntity::unpack(map);
}

std::shared_ptr<JXModelAsset> JXModelEntityAsset::getAsset() const
{
    return m_asset ? m_asset->getValue() : nullptr;
}

void JXModelEntityAsset::setAsset(const std::shared_ptr<JXModelAsset>& asset)
{
    if (m_asset) {
        m_asset->setValue(asset);
    }
    // Nothing but this model owns an override, so a removed one is destroyed at once. One that
    // someone else has already taken off the model is theirs and stays as it is.
    std::vector<JXBaseAttribute*> overrides;
    overrides.swap(m_overrides);
    for (JXBaseAttribute* attribute : overrides) {
        if (indexOfAttribute(attribute) >= 0) {
            removeAttribute(attribute);
            delete attribute;
        }
    }
}
