#include "JXBaseModelObjectImage.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXModelSpriteContainer.h"

JXBaseModelObjectImage::JXBaseModelObjectImage(const std::string& name)
    : JXModelObject(name)
{
    m_image = new JXAttributeSprite("Image", this);
    m_autohide = new JXAttributeFloat("Autohide", this);
    m_stickToEdge = new JXAttributeBool("Stick To Edge", this);
    m_stickToEdge->setValue(true, true);
    m_additiveBlending = new JXAttributeBool("Additive Blending", this);
}

JXBaseModelObjectImage::JXBaseModelObjectImage(const JXBaseModelObjectImage& source)
    : JXModelObject(source)
    , m_image(getAttribute<JXAttributeSprite>("Image"))
    , m_autohide(getAttribute<JXAttributeFloat>("Autohide"))
    , m_stickToEdge(getAttribute<JXAttributeBool>("Stick To Edge"))
    , m_additiveBlending(getAttribute<JXAttributeBool>("Additive Blending"))
{
}

std::shared_ptr<JXModelSpriteContainer> JXBaseModelObjectImage::getImage() const
{
    return m_image ? m_image->getValue() : nullptr;
}

float JXBaseModelObjectImage::getAutohide() const { return m_autohide ? m_autohide->getValue() : 0.0f; }
bool JXBaseModelObjectImage::isStickToEdge() const { return m_stickToEdge && m_stickToEdge->getValue(); }
bool JXBaseModelObjectImage::isAdditiveBlending() const { return m_additiveBlending && m_additiveBlending->getValue(); }

void JXBaseModelObjectImage::setImage(const std::shared_ptr<JXModelSpriteContainer>& image)
{
    if (m_image) {
        m_image->setValue(image);
    }
}

void JXBaseModelObjectImage::setStickToEdge(bool stickToEdge)
{
    if (m_stickToEdge) {
        m_stickToEdge->setValue(stickToEdge);
    }
}

std::shared_ptr<JXModelSpriteContainer> JXBaseModelObjectImage::getDisplayModel() const { return getImage(); }

void JXBaseModelObjectImage::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    JXModelObject::attributeChanged(attribute, changeKind);
    if (attribute && attribute == getAttribute("Name") && changeKind == JXBaseAttribute::kChangeValue) {
        if (auto image = getImage()) {
            image->setName(getName());
        }
    }
}
