#include "JXModelObjectBackground.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXModelSpriteContainer.h"

JXModelObjectBackground::JXModelObjectBackground(const std::string& name)
    : JXModelObject(name)
{
    m_image = new JXAttributeSprite("Image", this);
    m_speed = new JXAttributeFloat("Speed", this);
    m_tilingOffset = new JXAttributeFloat("Tiling Offset", this);
    m_fixedRotation = new JXAttributeBool("Fixed Rotation", this);
}

JXModelObjectBackground::JXModelObjectBackground(const JXModelObjectBackground& source)
    : JXModelObject(source)
    , m_image(getAttribute<JXAttributeSprite>("Image"))
    , m_speed(getAttribute<JXAttributeFloat>("Speed"))
    , m_tilingOffset(getAttribute<JXAttributeFloat>("Tiling Offset"))
    , m_fixedRotation(getAttribute<JXAttributeBool>("Fixed Rotation"))
{
}

std::shared_ptr<JXModelSpriteContainer> JXModelObjectBackground::getImage() const
{
    return m_image ? m_image->getValue() : nullptr;
}

float JXModelObjectBackground::getSpeed() const { return m_speed ? m_speed->getValue() : 0.0f; }
float JXModelObjectBackground::getTilingOffset() const { return m_tilingOffset ? m_tilingOffset->getValue() : 0.0f; }
bool JXModelObjectBackground::isFixedRotation() const { return m_fixedRotation && m_fixedRotation->getValue(); }
