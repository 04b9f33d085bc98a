#include "JXMinimalModelClasses.h"

// ---- Level path ------------------------------------------------------------------------------

JXModelLevelPath::JXModelLevelPath(const std::string& name) : JXModelEntity(name)
{
    // Creation order, which is also the order the attributes are saved in.
    m_texture = new JXAttributeSprite("Texture", this);
    m_shape = new JXAttributeStringList("Shape", this);
    m_physics = new JXAttributeBool("Physics", this);
    m_material = new JXAttributeStringList("Material", this);
    m_incandescence = new JXAttributeFloat("Incandescence", this);
    m_specularIntensity = new JXAttributeFloat("Specular Intensity", this);
    m_specularHardness = new JXAttributeFloat("Specular Hardness", this);
    // The course's texture repeats along the mesh: it must stay a texture of its own.
    m_texture->setExcludedFromAtlasState(true);
}

// The children map starts empty in a copy.
JXModelLevelPath::JXModelLevelPath(const JXModelLevelPath& source)
    : JXModelEntity(source), m_incandescence(getAttribute<JXAttributeFloat>("Incandescence")),
      m_specularIntensity(getAttribute<JXAttributeFloat>("Specular Intensity")),
      m_specularHardness(getAttribute<JXAttributeFloat>("Specular Hardness")),
      m_material(getAttribute<JXAttributeStringList>("Material")), m_texture(getAttribute<JXAttributeSprite>("Texture")),
      m_physics(getAttribute<JXAttributeBool>("Physics")), m_shape(getAttribute<JXAttributeStringList>("Shape"))
{
}

std::shared_ptr<JXModelSpriteContainer> JXModelLevelPath::getTexture() const
{
    return m_texture ? m_texture->getValue() : nullptr;
}

std::string JXModelLevelPath::getMaterial() const { return m_material ? m_material->getValue() : std::string(); }

float JXModelLevelPath::getIncandescence() const { return m_incandescence ? m_incandescence->getValue() : 0.0f; }

float JXModelLevelPath::getSpecularIntensity() const
{
    return m_specularIntensity ? m_specularIntensity->getValue() : 0.0f;
}

float JXModelLevelPath::getSpecularHardness() const
{
    return m_specularHardness ? m_specularHardness->getValue() : 0.0f;
}

bool JXModelLevelPath::isPhysics() const { return m_physics && m_physics->getValue(); }

int JXModelLevelPath::getShape() const
{
    const std::string shape = m_shape ? m_shape->getValue() : std::string();
    if (shape == "kStrip") return 0;
    if (shape == "kCylinder") return 1;
    if (shape == "kCubeInside") return 2;
    if (shape == "kCubeOutside") return 3;
    return 4;
}

bool JXModelLevelPath::getChildPosition(std::uint32_t childId, float& position) const
{
    const auto found = m_childrenPosMap.find(childId);
    if (found == m_childrenPosMap.end()) return false;
    position = found->second;
    return true;
}
