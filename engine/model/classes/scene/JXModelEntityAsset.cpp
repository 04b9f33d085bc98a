/*
 * Keeps an entity's asset reference and its per-instance override attributes in step through
 * creation, copying, saving and loading. The overrides sit among the model's ordinary attributes,
 * and a second list of pointers marks which ones they are. Saving describes each marked attribute
 * as a record. Loading rebuilds the attributes from those records before their values are read,
 * and changing the asset discards them.
 */
#include "JXModelEntityAsset.h"

#include "AttributeDescriptor.h"
#include "JXAttributeAsset.h"
#include "JXAttributeTable.h"
#include "JXMessagePackMap.h"

#include <algorithm>

using JXModelEntityAssetRow = JXAttributeRow<JXModelEntityAsset>;

constinit const JXModelEntityAssetRow JXModelEntityAsset::kAttributes[] = {
    JXModelEntityAssetRow::of<&JXModelEntityAsset::m_asset>("Asset"),
};

JXModelEntityAsset::JXModelEntityAsset(const std::string& name, const std::shared_ptr<JXModelAsset>& asset)
    : JXModelEntity(name)
{
    // The attributes must exist before setAsset runs: m_asset is still null until then, and the
    // asset passed in would be dropped.
    createAttributes(*this, kAttributes);
    setAsset(asset);
}

JXModelEntityAsset::JXModelEntityAsset(const JXModelEntityAsset& source)
    : JXModelEntity(source)
{
    bindAttributes(*this, kAttributes);
    // The source's list points at the source's own attributes, so its pointers cannot be taken
    // over. Names are matched instead to find this copy's counterparts.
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
    // The attributes have to be made before the base pass, which fills in values only for
    // attributes that exist by then.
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
    // The member list is emptied before anything is deleted, so it holds no dangling pointer while
    // attributes are being removed.
    overrides.swap(m_overrides);
    for (JXBaseAttribute* attribute : overrides) {
        if (indexOfAttribute(attribute) >= 0) {
            removeAttribute(attribute);
            delete attribute;
        }
    }
}
