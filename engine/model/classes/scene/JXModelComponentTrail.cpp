#include "JXModelComponentTrail.h"

#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using Row = JXAttributeRow<JXModelComponentTrail>;

constinit const Row JXModelComponentTrail::kAttributes[] = {
    Row::of<&JXModelComponentTrail::m_enabled>("Enabled").input(),
    Row::of<&JXModelComponentTrail::m_position>("Position"),
    Row::of<&JXModelComponentTrail::m_color>("Color", fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f)),
    Row::of<&JXModelComponentTrail::m_texture>("Texture"),
    Row::of<&JXModelComponentTrail::m_fade>("Fade", 1.0f),
    Row::of<&JXModelComponentTrail::m_width>("Width", 30.0f),
    Row::of<&JXModelComponentTrail::m_blending>("Blending"),
};

JXModelComponentTrail::JXModelComponentTrail(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
    m_texture->setExcludedFromAtlasState(true);
}

JXModelComponentTrail::JXModelComponentTrail(const JXModelComponentTrail& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

fw::Vec3 JXModelComponentTrail::getPosition() const { return attributeValue(m_position); }
fw::Color4F JXModelComponentTrail::getColor() const { return attributeValue(m_color); }
