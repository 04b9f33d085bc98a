/*
 * Holds the world settings of a 3D scene and the ports that connect it and its components to the
 * screen flow. The table creates or binds the attributes, and the getters read them through
 * pointers that may be null. Saving and loading run in two stages, first the attributes through
 * JXModel, then the navigation ports through the port map, with the port names normalized on the
 * way in. Level sections are not cached but looked up in the model store on each request.
 */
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

// Looks only at the text before the first underscore. "jx-nav_door" yields "jx-nav" and stays as
// it is; "door" has no underscore, is compared whole and becomes "jx-nav_door"; "jx-navigation_x"
// yields "jx-navigation", which differs, and so gets the prefix too.
std::string JXBaseModelScene::navigationPortName(const std::string& text)
{
    if (text.substr(0, text.find('_')) == "jx-nav") {
        return text;
    }
    return kNavigationPrefix + text;
}

using JXBaseModelSceneRow = JXAttributeRow<JXBaseModelScene>;

// Where a row gives three numbers, they are the starting value and its limits: "Sub Steps" starts
// at 1 and ranges from 0 to 20.
constinit const JXBaseModelSceneRow JXBaseModelScene::kAttributes[] = {
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_ui>("UI").output().singleLink(),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_load>("Load").input(),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_2dMode>("2D Mode"),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_essentialMode>("Essential Mode"),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_gravity>("Gravity", fw::Vec3(0.0f, -9.8f, 0.0f)),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_speed>("Speed"),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_timeWarp>("Time Warp", 1.0f, 0.1f, 10.0f),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_subSteps>("Sub Steps", 1, 0, 20),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_addingThreshold>("Adding Threshold", 3000),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_deletionThreshold>("Deletion Threshold", 1000),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_backgroundColor>("Background Color", fw::Color4F(37.0f, 37.0f, 37.0f, 255.0f)),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_fog>("Fog"),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_fogStartDistance>("Fog Start Distance", 3500.0f, 0.0f, FLT_MAX),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_fogEndDistance>("Fog End Distance", 4000.0f),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_muted>("Muted"),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_pathRotation>("Path Rotation"),
    JXBaseModelSceneRow::of<&JXBaseModelScene::m_scenesRandomized>("Scenes Randomized", true),
};

JXBaseModelScene::JXBaseModelScene(const std::string& name)
    : JXModelCompound(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelScene::JXBaseModelScene(const JXBaseModelScene& source)
    : JXModelCompound(source)
{
    bindAttributes(*this, kAttributes);
}

void JXBaseModelScene::collectKeys() const
{
    JXModel::collectKeys();
    // Registers the key under which the port map is stored, next to those JXModel collects.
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
    // Must follow JXModel::unpack, which would otherwise put the stored speed back over the 0.
    if (m_speed) {
        m_speed->setValue(0.0f);
    }
    // Passing navigationPortName gives names stored without the prefix the form that the scene's
    // ports use.
    m_navigationPorts.unpack(map, *this, &navigationPortName);
}

bool JXBaseModelScene::isFogEnabled() const { return m_fog && m_fog->getValue(); }
float JXBaseModelScene::getFogStartDistance() const { return m_fogStartDistance ? m_fogStartDistance->getValue() : 0.0f; }
// The fallback is 0, not the 4000 of a new scene; the same holds for the start distance and the
// two thresholds.
float JXBaseModelScene::getFogEndDistance() const { return m_fogEndDistance ? m_fogEndDistance->getValue() : 0.0f; }
bool JXBaseModelScene::isMuted() const { return m_muted && m_muted->getValue(); }
int JXBaseModelScene::getAddingThreshold() const { return m_addingThreshold ? m_addingThreshold->getValue() : 0; }
int JXBaseModelScene::getDeletionThreshold() const { return m_deletionThreshold ? m_deletionThreshold->getValue() : 0; }
fw::Vec3 JXBaseModelScene::getPathRotation() const { return m_pathRotation ? m_pathRotation->getValue() : fw::Vec3(); }

std::vector<std::shared_ptr<JXModelLevelSection>> JXBaseModelScene::getLevelSections() const
{
    std::vector<std::shared_ptr<JXModelLevelSection>> sections;
    // The loop moves pointers out of the returned list, so getModels has to hand over a list of
    // its own; moving out of the store's own container would empty its entries.
    for (auto& section : JXModelController::getInstance()->getModels<JXModelLevelSection>()) {
        // The store holds the sections of all scenes, so this test picks out those belonging to
        // this one; their order stays that of the store.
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
