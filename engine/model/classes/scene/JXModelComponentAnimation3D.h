#pragma once
// "3D Model": shows a mesh with a material for the entity or scene that owns it. Texture, texture
// scale and offset and the mesh may be overridden by an entity asset; the texture stays out of
// the sprite atlases. "Material": the runtime tells "kDefault" from any other text; "Blending" is
// one of "kAlphaPremultiplied", "kAlphaNonPremultiplied", "kDisabled". Older data kept the mesh as
// a child model; loading moves it into "Mesh".
#include "JXModelComponent.h"

#include "base/Color.h"
#include "base/Vec3.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeColor;
class JXAttributeFloat;
class JXAttributeMesh;
class JXAttributePoint;
class JXAttributeSprite;
class JXAttributeString;
class JXAttributeStringList;
class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXModelComponentAnimation3D : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentAnimation3D, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentAnimation3D)

public:
    static std::shared_ptr<JXModelComponentAnimation3D> create()
    {
        return makeModel<JXModelComponentAnimation3D>("3D Model");
    }

    // Restores the links and children, then moves the first mesh child into "Mesh" (reporting
    // both changes).
    void unpackConnections(const JXMessagePackMap& map) override;

    // Channels 0 to 255.
    fw::Color4F getColor() const;
    std::string getMaterial() const;
    fw::Vec3 getPosition() const;
    fw::Vec3 getRotation() const;
    fw::Vec3 getScale() const;
    // Null in a copy whose source lost the attribute.
    JXAttributeMesh* getMesh() const { return m_mesh; }

protected:
    explicit JXModelComponentAnimation3D(const std::string& name);
    JXModelComponentAnimation3D(const JXModelComponentAnimation3D& source);

private:
    static const JXAttributeRow<JXModelComponentAnimation3D> kAttributes[];

    JXAttributeBool* m_enabled = nullptr;
    JXAttributeSprite* m_texture = nullptr;
    JXAttributePoint* m_textureScale = nullptr;
    JXAttributePoint* m_textureOffset = nullptr;
    JXAttributeColor* m_color = nullptr;
    JXAttributeMesh* m_mesh = nullptr;
    JXAttributeVector3D* m_position = nullptr;
    JXAttributeVector3D* m_rotation = nullptr;
    JXAttributeVector3D* m_scale = nullptr;
    JXAttributeStringList* m_material = nullptr;
    JXAttributeStringList* m_blending = nullptr;
    JXAttributeFloat* m_incandescence = nullptr;
    JXAttributeFloat* m_specularIntensity = nullptr;
    JXAttributeFloat* m_specularHardness = nullptr;
    JXAttributeBool* m_castShadow = nullptr;
    JXAttributeBool* m_receiveShadow = nullptr;
    JXAttributeBool* m_twoSided = nullptr;
    JXAttributeBool* m_subsceneComponent = nullptr;
    JXAttributeString* m_assignedTextureName = nullptr;
    JXAttributeBool* m_alphaTest = nullptr;
    JXAttributeFloat* m_alphaTestThreshold = nullptr;
};
