/*
 * Keeps the path's movement settings as attributes and its points as a plain vector beside them.
 * The attributes are handled by the table and the base class, but the points are not, so copying,
 * key collection, packing and unpacking each deal with them explicitly. In the three serialization
 * methods the base class goes first and "points" follows.
 */
#include "JXBaseModelObjectPath.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXMessagePackMap.h"
#include "JXPointArray.h"

namespace {
const std::string kPathEmpty;
}  // namespace

using JXBaseModelObjectPathRow = JXAttributeRow<JXBaseModelObjectPath>;

// Appended after "Asset".
constinit const JXBaseModelObjectPathRow JXBaseModelObjectPath::kAttributes[] = {
    JXBaseModelObjectPathRow::of<&JXBaseModelObjectPath::m_searchRadius>("Search Radius", 50.0f),
    JXBaseModelObjectPathRow::of<&JXBaseModelObjectPath::m_speed>("Speed", 50.0f),
    JXBaseModelObjectPathRow::of<&JXBaseModelObjectPath::m_attractionForce>("Attraction Force", 50.0f, 0.0f, 100.0f),
    JXBaseModelObjectPathRow::of<&JXBaseModelObjectPath::m_keepVelocity>("Keep Velocity", true),
    JXBaseModelObjectPathRow::of<&JXBaseModelObjectPath::m_imageDirection>("Image Direction"),
    JXBaseModelObjectPathRow::of<&JXBaseModelObjectPath::m_playMode>("Play Mode"),
    JXBaseModelObjectPathRow::of<&JXBaseModelObjectPath::m_affectedAsset>("Affected Asset"),
    JXBaseModelObjectPathRow::of<&JXBaseModelObjectPath::m_objectAsset>("Object Asset"),
    JXBaseModelObjectPathRow::of<&JXBaseModelObjectPath::m_imageTransition>("Image Transition"),
};

JXBaseModelObjectPath::JXBaseModelObjectPath(const std::string& name)
    : JXModelObjectAsset(name)
{
    createAttributes(*this, kAttributes);
}

// bindAttributes() reaches only the members listed in the table, so the points have to be copied
// in the initializer list; otherwise a copied path would start without any.
JXBaseModelObjectPath::JXBaseModelObjectPath(const JXBaseModelObjectPath& source)
    : JXModelObjectAsset(source)
    , m_points(source.m_points)
{
    bindAttributes(*this, kAttributes);
}

void JXBaseModelObjectPath::collectKeys() const
{
    JXModelObjectAsset::collectKeys();
    // The same key is spelled out in pack() and unpack(), so a change of name has to be made in
    // all three places.
    JXMessagePackMap::collectKey("points");
}

void JXBaseModelObjectPath::pack(JXMessagePackMap& map) const
{
    JXModelObjectAsset::pack(map);
    putPointArray(map, "points", m_points);
}

void JXBaseModelObjectPath::unpack(const JXMessagePackMap& map)
{
    // The base values are already taken over when the points are read. If "points" is malformed,
    // the exception leaves the object with the new attribute values and its old point list.
    JXModelObjectAsset::unpack(map);
    getPointArray(map, "points", m_points);
}

float JXBaseModelObjectPath::getSearchRadius() const { return attributeValue(m_searchRadius); }
float JXBaseModelObjectPath::getSpeed() const { return attributeValue(m_speed); }
// Nothing is clamped here; the limits 0 and 100 are given in the table row.
float JXBaseModelObjectPath::getAttractionForce() const { return attributeValue(m_attractionForce); }
bool JXBaseModelObjectPath::isKeepVelocity() const { return attributeValue(m_keepVelocity); }
bool JXBaseModelObjectPath::isImageDirection() const { return attributeValue(m_imageDirection); }
const std::string& JXBaseModelObjectPath::getPlayMode() const { return m_playMode ? m_playMode->getValue() : kPathEmpty; }
const std::string& JXBaseModelObjectPath::getAffectedAsset() const
{
    return m_affectedAsset ? m_affectedAsset->getValue() : kPathEmpty;
}
// The text "17" gives 17; 0 stands for a missing attribute as well as for text without a leading
// number.
int JXBaseModelObjectPath::getObjectAssetId() const { return m_objectAsset ? leadingDecimal(m_objectAsset->getValue()) : 0; }
const std::string& JXBaseModelObjectPath::getImageTransition() const
{
    return m_imageTransition ? m_imageTransition->getValue() : kPathEmpty;
}
