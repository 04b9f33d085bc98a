#include "JXModelComponentAnimation3D.h"

#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeMesh.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXModelMesh.h"

using Row = JXAttributeRow<JXModelComponentAnimation3D>;
using Self = JXModelComponentAnimation3D;

constinit const Row JXModelComponentAnimation3D::kAttributes[] = {
    Row::of<&Self::m_texture>("Texture").overridable(),
    Row::of<&Self::m_textureScale>("Texture Scale", fw::Vec2(1.0f, 1.0f)).overridable(),
    Row::of<&Self::m_textureOffset>("Texture Offset").overridable(),
    Row::of<&Self::m_subsceneComponent>("Subscene Component"),
    Row::of<&Self::m_assignedTextureName>("Assigned Texture Name"),
    Row::of<&Self::m_color>("Color", fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f)),
    Row::of<&Self::m_enabled>("Enabled").input(),
    Row::of<&Self::m_mesh>("Mesh").overridable(),
    Row::of<&Self::m_material>("Material"),
    Row::of<&Self::m_blending>("Blending"),
    Row::of<&Self::m_castShadow>("Cast Shadow", true),
    Row::of<&Self::m_receiveShadow>("Receive Shadow", true),
    Row::of<&Self::m_twoSided>("2 Sided"),
    Row::of<&Self::m_alphaTest>("Alpha Test"),
    Row::of<&Self::m_alphaTestThreshold>("Alpha Test Threshold", 0.5f, 0.0f, 1.0f),
    Row::of<&Self::m_incandescence>("Incandescence"),
    Row::of<&Self::m_specularIntensity>("Specular Intensity"),
    Row::of<&Self::m_specularHardness>("Specular Hardness"),
    Row::of<&Self::m_position>("Position"),
    Row::of<&Self::m_rotation>("Rotation"),
    Row::of<&Self::m_scale>("Scale", fw::Vec3(1.0f, 1.0f, 1.0f)),
};

JXModelComponentAnimation3D::JXModelComponentAnimation3D(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
    m_texture->setExcludedFromAtlasState(true);
}

JXModelComponentAnimation3D::JXModelComponentAnimation3D(const JXModelComponentAnimation3D& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

void JXModelComponentAnimation3D::unpackConnections(const JXMessagePackMap& map)
{
    JXModelComponent::unpackConnections(map);
    const std::shared_ptr<JXModelMesh> child = getFirstChildKindOf<JXModelMesh>();
    // Without a "Mesh" to take it, the child stays where it is rather than being lost.
    if (!child || !m_mesh) {
        return;
    }
    m_mesh->setValue(child);
    removeChild(child);
}

fw::Color4F JXModelComponentAnimation3D::getColor() const { return attributeValue(m_color); }
std::string JXModelComponentAnimation3D::getMaterial() const { return attributeValue(m_material); }
fw::Vec3 JXModelComponentAnimation3D::getPosition() const { return attributeValue(m_position); }
fw::Vec3 JXModelComponentAnimation3D::getRotation() const { return attributeValue(m_rotation); }
fw::Vec3 JXModelComponentAnimation3D::getScale() const { return attributeValue(m_scale); }
