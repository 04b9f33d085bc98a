#include "JXBaseModelScene.h"

#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXMessagePackMap.h"
#include "JXModelController.h"
#include "JXModelLevelSection.h"

#include <cfloat>

std::string JXBaseModelScene::navigationPortName(const std::string& text)
{
    if (text.substr(0, text.find('_')) == "jx-nav") {
        return text;
    }
    return kNavigationPrefix + text;
}

JXBaseModelScene::JXBaseModelScene(const std::string& name)
    : JXModelCompound(name)
{
    m_ui = new JXAttribute("UI", this);
    m_ui->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    m_ui->setSeveralLinks(false);
    m_load = new JXAttribute("Load", this);
    m_load->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    m_2dMode = new JXAttributeBool("2D Mode", this);
    m_essentialMode = new JXAttributeBool("Essential Mode", this);
    m_gravity = new JXAttributeVector3D("Gravity", this);
    m_gravity->setValue(fw::Vec3(0.0f, -9.8f, 0.0f), true);
    m_speed = new JXAttributeFloat("Speed", this);
    m_timeWarp = new JXAttributeFloat("Time Warp", this);
    m_timeWarp->setValue(1.0f, true);
    m_subSteps = new JXAttributeInt("Sub Steps", this);
    m_subSteps->setValue(1, true);
    m_addingThreshold = new JXAttributeInt("Adding Threshold", this);
    m_addingThreshold->setValue(3000, true);
    m_deletionThreshold = new JXAttributeInt("Deletion Threshold", this);
    m_deletionThreshold->setValue(1000, true);
    m_backgroundColor = new JXAttributeColor("Background Color", this);
    m_backgroundColor->setValue(fw::Color4F(37.0f, 37.0f, 37.0f, 255.0f), true);
    m_fog = new JXAttributeBool("Fog", this);
    m_fogStartDistance = new JXAttributeFloat("Fog Start Distance", this);
    m_fogStartDistance->setValue(3500.0f, true);
    m_fogEndDistance = new JXAttributeFloat("Fog End Distance", this);
    m_fogEndDistance->setValue(4000.0f, true);
    m_muted = new JXAttributeBool("Muted", this);
    m_pathRotation = new JXAttributeVector3D("Path Rotation", this);
    m_scenesRandomized = new JXAttributeBool("Scenes Randomized", this);
    m_scenesRandomized->setValue(true, true);

    narrowRange(*m_timeWarp, 0.1f, 10.0f);
    narrowRange(*m_subSteps, 0, 20);
    narrowRange(*m_fogStartDistance, 0.0f, FLT_MAX);
}

JXBaseModelScene::JXBaseModelScene(const JXBaseModelScene& source)
    : JXModelCompound(source)
    , m_ui(getAttribute<JXAttribute>("UI"))
    , m_load(getAttribute<JXAttribute>("Load"))
    , m_2dMode(getAttribute<JXAttributeBool>("2D Mode"))
    , m_essentialMode(getAttribute<JXAttributeBool>("Essential Mode"))
    , m_gravity(getAttribute<JXAttributeVector3D>("Gravity"))
    , m_speed(getAttribute<JXAttributeFloat>("Speed"))
    , m_timeWarp(getAttribute<JXAttributeFloat>("Time Warp"))
    , m_subSteps(getAttribute<JXAttributeInt>("Sub Steps"))
    , m_addingThreshold(getAttribute<JXAttributeInt>("Adding Threshold"))
    , m_deletionThreshold(getAttribute<JXAttributeInt>("Deletion Threshold"))
    , m_backgroundColor(getAttribute<JXAttributeColor>("Background Color"))
    , m_fog(getAttribute<JXAttributeBool>("Fog"))
    , m_fogStartDistance(getAttribute<JXAttributeFloat>("Fog Start Distance"))
    , m_fogEndDistance(getAttribute<JXAttributeFloat>("Fog End Distance"))
    , m_muted(getAttribute<JXAttributeBool>("Muted"))
    , m_pathRotation(getAttribute<JXAttributeVector3D>("Path Rotation"))
    , m_scenesRandomized(getAttribute<JXAttributeBool>("Scenes Randomized"))
{
}

void JXBaseModelScene::collectKeys() const
{
    JXModel::collectKeys();
    JXMessagePackMap::collectKey(JXNavigationPortMap::kKey);
}

void JXBaseModelScene::pack(JXMessagePackMap& map) const
{
    JXModel::pack(map);
    m_navigationPorts.pack(map, *this);
}

// The stored "Speed" is never kept: a scene always opens at rest.
void JXBaseModelScene::unpack(const JXMessagePackMap& map)
{
    JXModel::unpack(map);
    if (m_speed) {
        m_speed->setValue(0.0f);
    }
    m_navigationPorts.unpack(map, *this, &navigationPortName);
}

bool JXBaseModelScene::isFogEnabled() const { return m_fog && m_fog->getValue(); }
float JXBaseModelScene::getFogStartDistance() const { return m_fogStartDistance ? m_fogStartDistance->getValue() : 0.0f; }
float JXBaseModelScene::getFogEndDistance() const { return m_fogEndDistance ? m_fogEndDistance->getValue() : 0.0f; }
bool JXBaseModelScene::isMuted() const { return m_muted && m_muted->getValue(); }
int JXBaseModelScene::getAddingThreshold() const { return m_addingThreshold ? m_addingThreshold->getValue() : 0; }
int JXBaseModelScene::getDeletionThreshold() const { return m_deletionThreshold ? m_deletionThreshold->getValue() : 0; }
fw::Vec3 JXBaseModelScene::getPathRotation() const { return m_pathRotation ? m_pathRotation->getValue() : fw::Vec3(); }

std::vector<std::shared_ptr<JXModelLevelSection>> JXBaseModelScene::getLevelSections() const
{
    std::vector<std::shared_ptr<JXModelLevelSection>> sections;
    for (auto& section : JXModelController::getInstance()->getModels<JXModelLevelSection>()) {
        if (hasChild(section.get())) {
            sections.push_back(std::move(section));
        }
    }
    return sections;
}

JXBaseAttribute* JXBaseModelScene::findNavigationPort(const JXModel* component) const
{
    return m_navigationPorts.find(*this, component);
}

bool JXBaseModelScene::is2DMode() const { return m_2dMode && m_2dMode->getValue(); }

bool JXBaseModelScene::isEssentialMode() const { return m_essentialMode && m_essentialMode->getValue(); }
