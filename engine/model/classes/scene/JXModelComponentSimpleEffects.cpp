/*
 * Holds the settings of one full-screen effect and hands them out by value. Each getter reads its
 * attribute at the time of the call, so a caller sees later changes only by asking again. A new
 * model creates the four attributes from the table; a copy looks up its own.
 */
#include "JXModelComponentSimpleEffects.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXModelComponentSimpleEffectsRow = JXAttributeRow<JXModelComponentSimpleEffects>;

constinit const JXModelComponentSimpleEffectsRow JXModelComponentSimpleEffects::kAttributes[] = {
    JXModelComponentSimpleEffectsRow::of<&JXModelComponentSimpleEffects::m_kernelEffect>("Kernel Effect"),
    JXModelComponentSimpleEffectsRow::of<&JXModelComponentSimpleEffects::m_kernelOffset>("Kernel Offset"),
    JXModelComponentSimpleEffectsRow::of<&JXModelComponentSimpleEffects::m_grayscale>("Grayscale"),
    JXModelComponentSimpleEffectsRow::of<&JXModelComponentSimpleEffects::m_pixelateAmount>("Pixelate Amount"),
};

JXModelComponentSimpleEffects::JXModelComponentSimpleEffects(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentSimpleEffects::JXModelComponentSimpleEffects(const JXModelComponentSimpleEffects& source)
    : JXModelComponent(source)
{
    // Until this runs the copy's four fields are null, since the copy constructor initialises only
    // the base. Binding points them at the copy's own attributes, not at those of the source.
    bindAttributes(*this, kAttributes);
}

std::string JXModelComponentSimpleEffects::getKernelEffect() const { return attributeValue(m_kernelEffect); }
float JXModelComponentSimpleEffects::getKernelOffset() const { return attributeValue(m_kernelOffset); }
bool JXModelComponentSimpleEffects::isGrayscale() const { return attributeValue(m_grayscale); }
fw::Vec2 JXModelComponentSimpleEffects::getPixelateAmount() const { return attributeValue(m_pixelateAmount); }
