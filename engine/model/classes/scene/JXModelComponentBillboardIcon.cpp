/*
 * Creates the icon's texture, position and scale from a table, or binds them again in a copy. A
 * new icon also has its texture kept out of the atlases.
 */
#include "JXModelComponentBillboardIcon.h"

#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using JXModelComponentBillboardIconRow = JXAttributeRow<JXModelComponentBillboardIcon>;

// The scale starts at 1 by 1; constinit compiles only while that fw::Vec2 can be built as a
// constant.
constinit const JXModelComponentBillboardIconRow JXModelComponentBillboardIcon::kAttributes[] = {
    JXModelComponentBillboardIconRow::of<&JXModelComponentBillboardIcon::m_texture>("Texture"),
    JXModelComponentBillboardIconRow::of<&JXModelComponentBillboardIcon::m_position>("Position"),
    JXModelComponentBillboardIconRow::of<&JXModelComponentBillboardIcon::m_scale>("Scale", fw::Vec2(1.0f, 1.0f)),
};

JXModelComponentBillboardIcon::JXModelComponentBillboardIcon(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
    // Must follow createAttributes, since m_texture is null until then.
    m_texture->setExcludedFromAtlasState(true);
}

JXModelComponentBillboardIcon::JXModelComponentBillboardIcon(const JXModelComponentBillboardIcon& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
