#include "JXBaseModelScreenScene.h"

#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeFrameEdgeState.h"
#include "JXAttributePoint.h"
#include "JXAttributeRect.h"
#include "JXModelLevelSection.h"

#include <algorithm>

namespace {

float screenSceneValueOf(const JXAttributeFloat* attribute) { return attribute ? attribute->getValue() : 0.0f; }

const char* const kObjectFrameStateNames[4] = {"Object Frame State 1", "Object Frame State 2", "Object Frame State 3",
                                               "Object Frame State 4"};

}  // namespace

JXBaseModelScreenScene::JXBaseModelScreenScene(const std::string& name)
    : JXModelScreen(name)
{
    m_gravity = new JXAttributePoint("Gravity", this);
    m_gravity->setValue(fw::Vec2(0.0f, -50.0f), true);
    m_timeWarp = new JXAttributeFloat("Time Warp", this);
    m_timeWarp->setValue(1.0f, true);
    m_gameSpeedMin = new JXAttributeFloat("Game Speed Min", this);
    m_gameSpeedMax = new JXAttributeFloat("Game Speed Max", this);
    m_speedIncrease = new JXAttributeFloat("Speed Increase", this);
    m_friction = new JXAttributeFloat("Friction", this);
    m_velocityDrag = new JXAttributeFloat("Velocity Drag", this);
    m_velocityDrag->setValue(1.0f, true);
    m_bounce = new JXAttributeFloat("Bounce", this);
    m_scoreMultiplier = new JXAttributeFloat("Score Multiplier", this);
    m_scoreMultiplier->setValue(1.0f, true);
    m_gameDirection = new JXAttributeFloat("Game Direction", this);
    m_cameraSmooth = new JXAttributeFloat("Camera Smooth", this);
    m_cameraSmooth->setValue(0.2f, true);
    m_alignCameraBorders = new JXAttributeBool("Align Camera Borders", this);
    m_backDeletionThreshold = new JXAttributeFloat("Back Deletion Threshold", this);
    m_backDeletionThreshold->setValue(300.0f, true);
    m_sidesDeletionThreshold = new JXAttributeFloat("Sides Deletion Threshold", this);
    m_sidesDeletionThreshold->setValue(550.0f, true);
    m_objectFrameRect = new JXAttributeRect("Object Frame Rect", this);
    m_objectFrameRect->setValue(fw::Rect(0.0f, 0.0f, 1.0f, 1.0f), true);
    for (std::size_t i = 0; i < 4; ++i) {
        m_objectFrameStates[i] = new JXAttributeFrameEdgeState(kObjectFrameStateNames[i], this);
    }
}

JXBaseModelScreenScene::JXBaseModelScreenScene(const JXBaseModelScreenScene& source)
    : JXModelScreen(source)
    , m_gravity(getAttribute<JXAttributePoint>("Gravity"))
    , m_timeWarp(getAttribute<JXAttributeFloat>("Time Warp"))
    , m_gameSpeedMin(getAttribute<JXAttributeFloat>("Game Speed Min"))
    , m_gameSpeedMax(getAttribute<JXAttributeFloat>("Game Speed Max"))
    , m_speedIncrease(getAttribute<JXAttributeFloat>("Speed Increase"))
    , m_friction(getAttribute<JXAttributeFloat>("Friction"))
    , m_velocityDrag(getAttribute<JXAttributeFloat>("Velocity Drag"))
    , m_bounce(getAttribute<JXAttributeFloat>("Bounce"))
    , m_scoreMultiplier(getAttribute<JXAttributeFloat>("Score Multiplier"))
    , m_gameDirection(getAttribute<JXAttributeFloat>("Game Direction"))
    , m_cameraSmooth(getAttribute<JXAttributeFloat>("Camera Smooth"))
    , m_alignCameraBorders(getAttribute<JXAttributeBool>("Align Camera Borders"))
    , m_backDeletionThreshold(getAttribute<JXAttributeFloat>("Back Deletion Threshold"))
    , m_sidesDeletionThreshold(getAttribute<JXAttributeFloat>("Sides Deletion Threshold"))
    , m_objectFrameRect(getAttribute<JXAttributeRect>("Object Frame Rect"))
{
    for (std::size_t i = 0; i < 4; ++i) {
        m_objectFrameStates[i] = getAttribute<JXAttributeFrameEdgeState>(kObjectFrameStateNames[i]);
    }
}

void JXBaseModelScreenScene::unpackConnections(const JXMessagePackMap& map)
{
    JXModelScreen::unpackConnections(map);
    m_forcedMovement = getFirstChild<JXModelComponentForcedMovement>();
    m_deletionThreshold = getFirstChild<JXModelComponentDeletionThreshold>();
}

void JXBaseModelScreenScene::copyChildren(const JXModel& source, bool deep, bool registerCopy, bool silent)
{
    JXModelScreen::copyChildren(source, deep, registerCopy, silent);
    if (!deep) {
        return;
    }
    auto initial = std::find_if(m_levelSections.begin(), m_levelSections.end(),
                                [](const auto& section) { return section->isInitSection(); });
    if (initial == m_levelSections.end()) {
        return;
    }
    const auto initialCharacters = (*initial)->getChildren<JXModelObjectAssetCharacter>();
    for (const auto& section : m_levelSections) {
        if (section == *initial) {
            continue;
        }
        for (const auto& group : section->getChildren<JXModelObjectGroup>()) {
            for (const auto& own : group->getChildren<JXModelObjectAssetCharacter>()) {
                auto shared = std::find_if(initialCharacters.begin(), initialCharacters.end(),
                                           [&](const auto& character) { return character->getZDepth() == own->getZDepth(); });
                if (shared == initialCharacters.end()) {
                    continue;
                }
                group->insertChild(*shared, group->indexOfChild(own.get()), true);
                group->removeChild(own, true);
            }
        }
    }
}

float JXBaseModelScreenScene::getGameSpeedMin() const
{
    return m_forcedMovement ? m_forcedMovement->getForceMin() : screenSceneValueOf(m_gameSpeedMin);
}

float JXBaseModelScreenScene::getGameSpeedMax() const
{
    return m_forcedMovement ? m_forcedMovement->getForceMax() : screenSceneValueOf(m_gameSpeedMax);
}

float JXBaseModelScreenScene::getSpeedIncrease() const
{
    return m_forcedMovement ? m_forcedMovement->getForceIncrease() : screenSceneValueOf(m_speedIncrease);
}

float JXBaseModelScreenScene::getBackDeletionThreshold() const
{
    return m_deletionThreshold ? m_deletionThreshold->getBackDeletionThreshold() : screenSceneValueOf(m_backDeletionThreshold);
}

float JXBaseModelScreenScene::getSidesDeletionThreshold() const
{
    return m_deletionThreshold ? m_deletionThreshold->getSidesDeletionThreshold() : screenSceneValueOf(m_sidesDeletionThreshold);
}

fw::Vec2 JXBaseModelScreenScene::getGravity() const { return m_gravity ? m_gravity->getValue() : fw::Vec2(0.0f, -50.0f); }
float JXBaseModelScreenScene::getTimeWarp() const { return screenSceneValueOf(m_timeWarp); }
float JXBaseModelScreenScene::getFriction() const { return screenSceneValueOf(m_friction); }
float JXBaseModelScreenScene::getVelocityDrag() const { return screenSceneValueOf(m_velocityDrag); }
float JXBaseModelScreenScene::getBounce() const { return screenSceneValueOf(m_bounce); }
float JXBaseModelScreenScene::getScoreMultiplier() const { return screenSceneValueOf(m_scoreMultiplier); }
float JXBaseModelScreenScene::getGameDirection() const { return screenSceneValueOf(m_gameDirection); }
float JXBaseModelScreenScene::getCameraSmooth() const { return screenSceneValueOf(m_cameraSmooth); }
bool JXBaseModelScreenScene::isAlignCameraBorders() const { return m_alignCameraBorders && m_alignCameraBorders->getValue(); }
fw::Rect JXBaseModelScreenScene::getObjectFrameRect() const { return m_objectFrameRect ? m_objectFrameRect->getValue() : fw::Rect(); }

int JXBaseModelScreenScene::getObjectFrameState(std::size_t index) const
{
    if (index >= 4 || !m_objectFrameStates[index]) {
        return 0;
    }
    return static_cast<int>(m_objectFrameStates[index]->getValue());
}

bool JXBaseModelScreenScene::containsModel(const JXModel* model) const
{
    if (hasChild(model)) {
        return true;
    }
    return std::any_of(m_levelSections.begin(), m_levelSections.end(),
                       [model](const auto& section) { return section->hasChild(model); });
}

std::vector<std::shared_ptr<JXModelObject>> JXBaseModelScreenScene::getObjects() const
{
    std::vector<std::shared_ptr<JXModelObject>> objects = JXModelScreen::getObjects();
    for (const auto& section : m_levelSections) {
        objects.insert(objects.end(), section->getObjects().begin(), section->getObjects().end());
    }
    return objects;
}

void JXBaseModelScreenScene::childAdded(const std::shared_ptr<JXModel>& child)
{
    JXModelScreen::childAdded(child);
    if (auto section = modelCastExact<JXModelLevelSection>(child)) {
        m_levelSections.push_back(std::move(section));
    } else if (auto forced = modelCastExact<JXModelComponentForcedMovement>(child)) {
        m_forcedMovement = std::move(forced);
    } else if (auto threshold = modelCastExact<JXModelComponentDeletionThreshold>(child)) {
        m_deletionThreshold = std::move(threshold);
    }
}

void JXBaseModelScreenScene::childRemoved(const std::shared_ptr<JXModel>& child)
{
    JXModelScreen::childRemoved(child);
    auto it = std::find(m_levelSections.begin(), m_levelSections.end(), child);
    if (it != m_levelSections.end()) {
        m_levelSections.erase(it);
    } else if (m_forcedMovement == child) {
        m_forcedMovement.reset();
    } else if (m_deletionThreshold == child) {
        m_deletionThreshold.reset();
    }
}

void JXBaseModelScreenScene::childrenCleared(int value)
{
    JXModelScreen::childrenCleared(value);
    m_levelSections.clear();
    m_forcedMovement.reset();
    m_deletionThreshold.reset();
}
