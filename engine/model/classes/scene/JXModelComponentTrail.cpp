/*
 * Builds the trail's look and its switch from one attribute table, shared by the constructor that
 * creates the attributes and the one that binds a copy to its own. Position and colour are read
 * back through the getters.
 */
#include "JXModelComponentTrail.h"

#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using JXModelComponentTrailRow = JXAttributeRow<JXModelComponentTrail>;

// The rows set the creation order, which differs from the member order in the class. Colour
// channels run to 255, so the default is opaque white.
constinit const JXModelComponentTrailRow JXModelComponentTrail::kAttributes[] = {
    JXModelComponentTrailRow::of<&JXModelComponentTrail::m_enabled>("Enabled").input(),
    JXModelComponentTrailRow::of<&JXModelComponentTrail::m_position>("Position"),
    JXModelComponentTrailRow::of<&JXModelComponentTrail::m_color>("Color", fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f)),
    JXModelComponentTrailRow::of<&JXModelComponentTrail::m_texture>("Texture"),
    JXModelComponentTrailRow::of<&JXModelComponentTrail::m_fade>("Fade", 1.0f),
    JXModelComponentTrailRow::of<&JXModelComponentTrail::m_width>("Width", 30.0f),
    JXModelComponentTrailRow::of<&JXModelComponentTrail::m_blending>("Blending"),
};

JXModelComponentTrail::JXModelComponentTrail(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
    // Must follow createAttributes, which fills m_texture; before that call the pointer is still
    // null.
    m_texture->setExcludedFromAtlasState(true);
}

JXModelComponentTrail::JXModelComponentTrail(const JXModelComponentTrail& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

fw::Vec3 JXModelComponentTrail::getPosition() const { return attributeValue(m_position); }
fw::Color4F JXModelComponentTrail::getColor() const { return attributeValue(m_color); }
