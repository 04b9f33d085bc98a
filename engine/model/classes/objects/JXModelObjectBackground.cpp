/*
 * Gives a background layer its four attributes and reads them back with fallbacks. A new layer
 * creates the attributes from the table, a copy binds to them through the same table, and the
 * getters then work on the bound pointers.
 */
#include "JXModelObjectBackground.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeTable.h"
#include "JXModelSpriteContainer.h"

using JXModelObjectBackgroundRow = JXAttributeRow<JXModelObjectBackground>;

// Each row ties a name to the member pointing at that attribute. Both constructors use the table,
// so a new row serves fresh and copied layers alike.
constinit const JXModelObjectBackgroundRow JXModelObjectBackground::kAttributes[] = {
    JXModelObjectBackgroundRow::of<&JXModelObjectBackground::m_image>("Image"),
    JXModelObjectBackgroundRow::of<&JXModelObjectBackground::m_speed>("Speed"),
    JXModelObjectBackgroundRow::of<&JXModelObjectBackground::m_tilingOffset>("Tiling Offset"),
    JXModelObjectBackgroundRow::of<&JXModelObjectBackground::m_fixedRotation>("Fixed Rotation"),
};

JXModelObjectBackground::JXModelObjectBackground(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

JXModelObjectBackground::JXModelObjectBackground(const JXModelObjectBackground& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelSpriteContainer> JXModelObjectBackground::getImage() const
{
    return m_image ? m_image->getValue() : nullptr;
}

// An unbound attribute reads as 0 here, and as false for the fixed rotation.
float JXModelObjectBackground::getSpeed() const { return m_speed ? m_speed->getValue() : 0.0f; }
float JXModelObjectBackground::getTilingOffset() const { return m_tilingOffset ? m_tilingOffset->getValue() : 0.0f; }
bool JXModelObjectBackground::isFixedRotation() const { return m_fixedRotation && m_fixedRotation->getValue(); }
