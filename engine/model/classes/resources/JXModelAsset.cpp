#include "JXModelAsset.h"

#include "JXAttributeShape.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXDebugLog.h"
#include "JXModelController.h"
#include "JXModelSpriteContainer.h"

#include <cassert>
#include <stdexcept>

using JXModelAssetRow = JXAttributeRow<JXModelAsset>;

constinit const JXModelAssetRow JXModelAsset::kAttributes[] = {
    JXModelAssetRow::of<&JXModelAsset::m_collisionShape>("Collision Shape"),
    JXModelAssetRow::of<&JXModelAsset::m_collisionGroup>("Collision Group"),
};

JXModelAsset::JXModelAsset(const std::string& name)
    : JXModelCompound(name)
{
    createAttributes(*this, kAttributes);
}

JXModelAsset::JXModelAsset(const JXModelAsset& source)
    : JXModelCompound(source)
    , m_collisionGroupIndex(source.m_collisionGroupIndex)
{
    bindAttributes(*this, kAttributes);
}

void JXModelAsset::unpack(const JXMessagePackMap& map)
{
    JXModelCompound::unpack(map);
    parseCollisionGroup();
}

void JXModelAsset::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    JXModelCompound::attributeChanged(attribute, changeKind);
    if (attribute && attribute == m_collisionGroup) {
        parseCollisionGroup();
    }
}

// Decimal as std::stoi reads it: leading white space, an optional sign, digits up to the first
// other character. Data without a group (an empty text), text without digits and numbers outside
// 32 bits are plausible in saved files, so they read as group 0 instead of ending the program.
// The empty text is the class default, an asset in no group: it reads as 0 without a line.
void JXModelAsset::parseCollisionGroup()
{
    const std::string text = m_collisionGroup ? m_collisionGroup->getValue() : std::string();
    if (text.empty()) {
        m_collisionGroupIndex = 0;
        return;
    }
    try {
        m_collisionGroupIndex = static_cast<std::int32_t>(std::stoi(text));
    } catch (const std::logic_error&) {
        debugLog("JXModelAsset - collision group \"%s\" of asset %d is not a number, using group 0", text.c_str(), getId());
        m_collisionGroupIndex = 0;
    }
}

std::shared_ptr<JXModelPolygon> JXModelAsset::getCollisionShape() const
{
    return m_collisionShape ? m_collisionShape->getValue() : nullptr;
}

bool JXModelAsset::hasValidCollisionShape(float scaleX, float scaleY) const
{
    const std::shared_ptr<JXModelPolygon> polygon = getCollisionShape();
    if (!polygon || polygon->getPoints().empty()) {
        return false;
    }
    return polygon->canCreateShape(scaleX, scaleY);
}

void JXModelAsset::addCollisionRectangle(const fw::Size& size, const fw::Vec2& offset)
{
    if (!m_collisionShape) {
        return;
    }
    std::shared_ptr<JXModelPolygon> polygon = m_collisionShape->getValue();
    if (!polygon) {
        polygon = JXModelPolygon::create();
        JXModelController::getInstance()->addModel(polygon);
        m_collisionShape->setValue(polygon);
    }
    polygon->addRectangle(size, offset, false);
}

void JXModelAsset::addCollisionRectangleFromContainer(const std::shared_ptr<JXModelSpriteContainer>& container)
{
    assert(container);
    addCollisionRectangle(container->getFrameSizeAt(0.0f), container->offset);
}
