/*
 * Describes a mesh shown in the 3D scene: its texture, material, shadow, alpha-test and placement
 * settings, all in one attribute table. Constructors create or bind the attributes, and the
 * getters read them. The connections pass does more than the base: a mesh found as a child of the
 * component is moved into the "Mesh" attribute, so that later code finds it there.
 */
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

using JXModelComponentAnimation3DRow = JXAttributeRow<JXModelComponentAnimation3D>;

// The rows marked overridable are the three texture rows and "Mesh"; the others, such as "Color"
// and "Material", are not. Scales start at 1 on each axis, and "Alpha Test Threshold" starts at
// 0.5 within 0 to 1.
constinit const JXModelComponentAnimation3DRow JXModelComponentAnimation3D::kAttributes[] = {
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_texture>("Texture").overridable(),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_textureScale>("Texture Scale", fw::Vec2(1.0f, 1.0f)).overridable(),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_textureOffset>("Texture Offset").overridable(),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_subsceneComponent>("Subscene Component"),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_assignedTextureName>("Assigned Texture Name"),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_color>("Color", fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f)),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_enabled>("Enabled").input(),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_mesh>("Mesh").overridable(),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_material>("Material"),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_blending>("Blending"),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_castShadow>("Cast Shadow", true),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_receiveShadow>("Receive Shadow", true),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_twoSided>("2 Sided"),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_alphaTest>("Alpha Test"),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_alphaTestThreshold>("Alpha Test Threshold", 0.5f, 0.0f, 1.0f),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_incandescence>("Incandescence"),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_specularIntensity>("Specular Intensity"),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_specularHardness>("Specular Hardness"),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_position>("Position"),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_rotation>("Rotation"),
    JXModelComponentAnimation3DRow::of<&JXModelComponentAnimation3D::m_scale>("Scale", fw::Vec3(1.0f, 1.0f, 1.0f)),
};

JXModelComponentAnimation3D::JXModelComponentAnimation3D(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
    // This must come after createAttributes, which fills m_texture; before that call the pointer
    // is still null.
    m_texture->setExcludedFromAtlasState(true);
}

JXModelComponentAnimation3D::JXModelComponentAnimation3D(const JXModelComponentAnimation3D& source)
    : JXModelComponent(source)
{
    // The base constructor has copied the attributes by now, so binding only points the members at
    // this model's own copies. Without it they would all stay null.
    bindAttributes(*this, kAttributes);
}

void JXModelComponentAnimation3D::unpackConnections(const JXMessagePackMap& map)
{
    // The base pass goes first so that the search below sees the children and the "Mesh" value as
    // loaded.
    JXModelComponent::unpackConnections(map);
    // The kind-of search also accepts classes derived from JXModelMesh. Only the first match is
    // moved: with two mesh children, the second stays a child after this pass.
    const std::shared_ptr<JXModelMesh> child = getFirstChildKindOf<JXModelMesh>();
    // Without a "Mesh" to take it, the child stays where it is rather than being lost.
    if (!child || !m_mesh) {
        return;
    }
    // This replaces whatever "Mesh" referred to, so a mesh child wins over a loaded reference. The
    // attribute takes the mesh before it leaves the child list, and the local shared pointer keeps
    // it alive through both steps.
    m_mesh->setValue(child);
    removeChild(child);
}

fw::Color4F JXModelComponentAnimation3D::getColor() const { return attributeValue(m_color); }
std::string JXModelComponentAnimation3D::getMaterial() const { return attributeValue(m_material); }
// Position, rotation and scale come back as stored; no conversion to scene points happens here,
// unlike the camera's follow offset.
fw::Vec3 JXModelComponentAnimation3D::getPosition() const { return attributeValue(m_position); }
fw::Vec3 JXModelComponentAnimation3D::getRotation() const { return attributeValue(m_rotation); }
fw::Vec3 JXModelComponentAnimation3D::getScale() const { return attributeValue(m_scale); }
