/*
 * Declares the ground's attributes in a table and reads them back through typed getters. A new
 * ground creates its attributes from the table, while a copy receives them from the base copy and
 * only points its members at them. The getters hand out stored values without combining them, so
 * the rules linking type, size and texture are left to the caller.
 */
#include "JXModelEntityGround.h"

#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelSpriteContainer.h"

#include <limits>

namespace {

using JXModelEntityGroundRow = JXAttributeRow<JXModelEntityGround>;

// lowest() is the most negative float, whereas min() would be the smallest positive one and would
// shut out zero and negative values. With both limits the hidden sizes accept the whole finite
// range.
constexpr float kLowest = std::numeric_limits<float>::lowest();
constexpr float kHighest = std::numeric_limits<float>::max();

}  // namespace

// Creation order, which is also the order the attributes are saved in.
constinit const JXModelEntityGroundRow JXModelEntityGround::kAttributes[] = {
    JXModelEntityGroundRow::of<&JXModelEntityGround::m_groundType>("Ground Type"),
    JXModelEntityGroundRow::of<&JXModelEntityGround::m_texture>("Texture"),
    JXModelEntityGroundRow::of<&JXModelEntityGround::m_color>("Color", fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f)),
    JXModelEntityGroundRow::of<&JXModelEntityGround::m_textureScale>("Texture Scale", fw::Vec2(1.0f, 1.0f)),
    JXModelEntityGroundRow::of<&JXModelEntityGround::m_textureOffset>("Texture Offset", fw::Vec2(0.0f, 0.0f)),
    JXModelEntityGroundRow::of<&JXModelEntityGround::m_infinite>("Infinite", false),
    JXModelEntityGroundRow::of<&JXModelEntityGround::m_length>("Length", 0.0f, 0.0f, 300.0f),
    JXModelEntityGroundRow::of<&JXModelEntityGround::m_width>("Width", 0.0f, 0.0f, 300.0f),
    JXModelEntityGroundRow::of<&JXModelEntityGround::m_lengthHidden>("LengthHidden", 0.0f, kLowest, kHighest),
    JXModelEntityGroundRow::of<&JXModelEntityGround::m_widthHidden>("WidthHidden", 0.0f, kLowest, kHighest),
};

JXModelEntityGround::JXModelEntityGround(const std::string& name)
    : JXModelEntity(name)
{
    createAttributes(*this, kAttributes);
    // The ground's texture repeats across the quad: it must stay a texture of its own.
    m_texture->setExcludedFromAtlasState(true);
}

JXModelEntityGround::JXModelEntityGround(const JXModelEntityGround& source)
    : JXModelEntity(source)
{
    // The member pointers start out null in a copy, so they have to be bound to this object's own
    // attributes by name.
    bindAttributes(*this, kAttributes);
}

std::string JXModelEntityGround::getGroundType() const { return attributeValue(m_groundType); }

std::shared_ptr<JXModelSpriteContainer> JXModelEntityGround::getTexture() const
{
    // A copy can lack the attribute, which then reads the same as having no texture set.
    return m_texture ? m_texture->getValue() : nullptr;
}

fw::Color4F JXModelEntityGround::getColor() const { return attributeValue(m_color); }

fw::Vec2 JXModelEntityGround::getTextureScale() const { return attributeValue(m_textureScale); }

fw::Vec2 JXModelEntityGround::getTextureOffset() const { return attributeValue(m_textureOffset); }

// Returns the stored flag alone. With the flag false and both sizes 0, it still answers false.
bool JXModelEntityGround::isInfinite() const { return attributeValue(m_infinite); }

float JXModelEntityGround::getLength() const { return attributeValue(m_length); }

float JXModelEntityGround::getWidth() const { return attributeValue(m_width); }
