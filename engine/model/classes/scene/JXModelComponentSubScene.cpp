#include "JXModelComponentSubScene.h"

#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeSubScene.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXModelSubScene.h"

using Row = JXAttributeRow<JXModelComponentSubScene>;
using Self = JXModelComponentSubScene;

constinit const Row JXModelComponentSubScene::kAttributes[] = {
    Row::of<&Self::m_scene>("Scene"),
    Row::of<&Self::m_enabled>("Enabled").input(),
    Row::of<&Self::m_animation>("Animation").input(),
    Row::of<&Self::m_position>("Position"),
    Row::of<&Self::m_rotation>("Rotation"),
    Row::of<&Self::m_scale>("Scale", fw::Vec3(1.0f, 1.0f, 1.0f)),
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
    return m_enabled && m_enabled->getLinks().empty() && m_enabled->getValue();
}

std::shared_ptr<JXModelSubScene> JXModelComponentSubScene::getScene() const
{
    return m_scene ? m_scene->getValue() : nullptr;
}

fw::Vec3 JXModelComponentSubScene::getPosition() const { return attributeValue(m_position); }
fw::Vec3 JXModelComponentSubScene::getRotation() const { return attributeValue(m_rotation); }
fw::Vec3 JXModelComponentSubScene::getScale() const { return attributeValue(m_scale); }
