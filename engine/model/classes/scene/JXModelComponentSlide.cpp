/*
 * Sets up the slide's four attributes from one table and resolves the sound one to its model. The
 * outline is handed out as the attribute itself, the sound as a shared pointer, so a caller can
 * keep the sound model alive beyond this component.
 */
#include "JXModelComponentSlide.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeShape.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXModelComponentSlideRow = JXAttributeRow<JXModelComponentSlide>;

// "Collision Shape" is an outline attribute here but a string list in JXModelComponentShape: the
// type comes from the field each row points to.
constinit const JXModelComponentSlideRow JXModelComponentSlide::kAttributes[] = {
    JXModelComponentSlideRow::of<&JXModelComponentSlide::m_collisionShape>("Collision Shape"),
    JXModelComponentSlideRow::of<&JXModelComponentSlide::m_animation>("Animation"),
    JXModelComponentSlideRow::of<&JXModelComponentSlide::m_event>("Event"),
    JXModelComponentSlideRow::of<&JXModelComponentSlide::m_slideSound>("Slide Sound"),
};

JXModelComponentSlide::JXModelComponentSlide(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentSlide::JXModelComponentSlide(const JXModelComponentSlide& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelSound> JXModelComponentSlide::getSlideSound() const { return attributeValue(m_slideSound); }
