/*
 * Manages the sprite container and display options of an image object. Reads and writes go through
 * attribute fields bound at construction, and a write to an unbound field is ignored. Renaming the
 * object also passes through here, to carry the new name over to the container.
 */
#include "JXBaseModelObjectImage.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXModelSpriteContainer.h"

using JXBaseModelObjectImageRow = JXAttributeRow<JXBaseModelObjectImage>;

constinit const JXBaseModelObjectImageRow JXBaseModelObjectImage::kAttributes[] = {
    JXBaseModelObjectImageRow::of<&JXBaseModelObjectImage::m_image>("Image"),
    JXBaseModelObjectImageRow::of<&JXBaseModelObjectImage::m_autohide>("Autohide"),
    JXBaseModelObjectImageRow::of<&JXBaseModelObjectImage::m_stickToEdge>("Stick To Edge", true),
    JXBaseModelObjectImageRow::of<&JXBaseModelObjectImage::m_additiveBlending>("Additive Blending"),
};

JXBaseModelObjectImage::JXBaseModelObjectImage(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelObjectImage::JXBaseModelObjectImage(const JXBaseModelObjectImage& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelSpriteContainer> JXBaseModelObjectImage::getImage() const
{
    return m_image ? m_image->getValue() : nullptr;
}

float JXBaseModelObjectImage::getAutohide() const { return m_autohide ? m_autohide->getValue() : 0.0f; }
// A new image sticks to the edge because the table starts the attribute at true; an unbound field
// counts as false.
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

// This goes through getImage, so a kind that has rebound the field with bindImage shows the
// container of its renamed attribute.
std::shared_ptr<JXModelSpriteContainer> JXBaseModelObjectImage::getDisplayModel() const { return getImage(); }

void JXBaseModelObjectImage::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    JXModelObject::attributeChanged(attribute, changeKind);
    // The null test comes first because a null attribute would otherwise equal the result of a
    // failed lookup of "Name". Other kinds of change to the name attribute are not passed on.
    if (attribute && attribute == getAttribute("Name") && changeKind == JXBaseAttribute::kChangeValue) {
        if (auto image = getImage()) {
            image->setName(getName());
        }
    }
}
