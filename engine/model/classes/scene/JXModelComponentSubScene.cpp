/*
 * Ties the sub-scene node's named attributes to its member pointers through one table, which both
 * constructors use: a new node creates the attributes, a copy binds to those the base class
 * copied. The getters then read through these pointers.
 */
#include "JXModelComponentSubScene.h"

#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeSubScene.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXModelSubScene.h"

using JXModelComponentSubSceneRow = JXAttributeRow<JXModelComponentSubScene>;

// A row without a default of its own leaves the start value to the attribute type; scale names 1
// on each axis, so a new sub-scene shows at its own size.
constinit const JXModelComponentSubSceneRow JXModelComponentSubScene::kAttributes[] = {
    JXModelComponentSubSceneRow::of<&JXModelComponentSubScene::m_scene>("Scene"),
    JXModelComponentSubSceneRow::of<&JXModelComponentSubScene::m_enabled>("Enabled").input(),
    JXModelComponentSubSceneRow::of<&JXModelComponentSubScene::m_animation>("Animation").input(),
    JXModelComponentSubSceneRow::of<&JXModelComponentSubScene::m_position>("Position"),
    JXModelComponentSubSceneRow::of<&JXModelComponentSubScene::m_rotation>("Rotation"),
    JXModelComponentSubSceneRow::of<&JXModelComponentSubScene::m_scale>("Scale", fw::Vec3(1.0f, 1.0f, 1.0f)),
};

JXModelComponentSubScene::JXModelComponentSubScene(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentSubScene::JXModelComponentSubScene(const JXModelComponentSubScene& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

bool JXModelComponentSubScene::isEnabledAtStart() const
{
    // A linked port gives false even when its stored value is true, because the link then decides
    // the state at run time.
    return m_enabled && m_enabled->getLinks().empty() && m_enabled->getValue();
}

std::shared_ptr<JXModelSubScene> JXModelComponentSubScene::getScene() const
{
    return m_scene ? m_scene->getValue() : nullptr;
}

fw::Vec3 JXModelComponentSubScene::getPosition() const { return attributeValue(m_position); }
fw::Vec3 JXModelComponentSubScene::getRotation() const { return attributeValue(m_rotation); }
fw::Vec3 JXModelComponentSubScene::getScale() const { return attributeValue(m_scale); }
