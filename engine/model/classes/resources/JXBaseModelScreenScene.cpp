/*
 * Keeps a 2D game screen's tuning values together with typed references to the children its game
 * field works with. One attribute table serves both constructors, and the getters read through the
 * pointers it fills. childAdded, childRemoved and childrenCleared keep the level sections and the
 * two tuning components in step with the child list, each after the base class has handled the
 * same event. While a component is referenced, its values take the place of the screen's
 * attributes. Object queries and deep copies also work through the level-section list.
 */
#include "JXBaseModelScreenScene.h"

#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeFrameEdgeState.h"
#include "JXAttributePoint.h"
#include "JXAttributeRect.h"
#include "JXAttributeTable.h"
#include "JXModelLevelSection.h"

#include <algorithm>

namespace {

// A null attribute reads as 0, not as its default in the table: without its attribute, getTimeWarp
// gives 0 and not 1.
float screenSceneValueOf(const JXAttributeFloat* attribute) { return attribute ? attribute->getValue() : 0.0f; }

}  // namespace

using JXBaseModelScreenSceneRow = JXAttributeRow<JXBaseModelScreenScene>;

// The element rows are named from 1 while the array counts from 0: slot 0 is "Object Frame State
// 1", slot 3 is "Object Frame State 4". constinit rejects any row that would need run-time
// initialisation, so the table is ready even for code that runs during static initialisation.
constinit const JXBaseModelScreenSceneRow JXBaseModelScreenScene::kAttributes[] = {
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_gravity>("Gravity", fw::Vec2(0.0f, -50.0f)),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_timeWarp>("Time Warp", 1.0f),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_gameSpeedMin>("Game Speed Min"),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_gameSpeedMax>("Game Speed Max"),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_speedIncrease>("Speed Increase"),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_friction>("Friction"),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_velocityDrag>("Velocity Drag", 1.0f),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_bounce>("Bounce"),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_scoreMultiplier>("Score Multiplier", 1.0f),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_gameDirection>("Game Direction"),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_cameraSmooth>("Camera Smooth", 0.2f),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_alignCameraBorders>("Align Camera Borders"),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_backDeletionThreshold>("Back Deletion Threshold", 300.0f),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_sidesDeletionThreshold>("Sides Deletion Threshold", 550.0f),
    JXBaseModelScreenSceneRow::of<&JXBaseModelScreenScene::m_objectFrameRect>("Object Frame Rect", fw::Rect(0.0f, 0.0f, 1.0f, 1.0f)),
    JXBaseModelScreenSceneRow::element<&JXBaseModelScreenScene::m_objectFrameStates, 0>("Object Frame State 1"),
    JXBaseModelScreenSceneRow::element<&JXBaseModelScreenScene::m_objectFrameStates, 1>("Object Frame State 2"),
    JXBaseModelScreenSceneRow::element<&JXBaseModelScreenScene::m_objectFrameStates, 2>("Object Frame State 3"),
    JXBaseModelScreenSceneRow::element<&JXBaseModelScreenScene::m_objectFrameStates, 3>("Object Frame State 4"),
};

JXBaseModelScreenScene::JXBaseModelScreenScene(const std::string& name)
    : JXModelScreen(name)
{
    createAttributes(*this, kAttributes);
}

// The attribute pointers are not taken from the source: they start null and bindAttributes sets
// them through the table. One may stay null when the source lacked that attribute, which is why
// the getters test before reading.
JXBaseModelScreenScene::JXBaseModelScreenScene(const JXBaseModelScreenScene& source)
    : JXModelScreen(source)
{
    bindAttributes(*this, kAttributes);
}

void JXBaseModelScreenScene::unpackConnections(const JXMessagePackMap& map)
{
    JXModelScreen::unpackConnections(map);
    // Replaces any reference childAdded has left, so these two lines must stay behind the base
    // call.
    m_forcedMovement = getFirstChild<JXModelComponentForcedMovement>();
    m_deletionThreshold = getFirstChild<JXModelComponentDeletionThreshold>();
}

void JXBaseModelScreenScene::copyChildren(const JXModel& source, bool deep, bool registerCopy, bool silent)
{
    // The base call has to come first: the level-section list of a copy starts empty and fills
    // only as the children arrive.
    JXModelScreen::copyChildren(source, deep, registerCopy, silent);
    if (!deep) {
        return;
    }
    // Takes the first section flagged as initial. Without one there is nothing to share, and the
    // groups keep the characters they were copied with.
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
                // Characters are paired by equal Z depth alone, and the first match in the initial
                // section wins. One without a match stays the group's own.
                auto shared = std::find_if(initialCharacters.begin(), initialCharacters.end(),
                                           [&](const auto& character) { return character->getZDepth() == own->getZDepth(); });
                if (shared == initialCharacters.end()) {
                    continue;
                }
                // The shared character goes in at the index of the group's own copy before that
                // copy is removed, so the group keeps its order: a match for the character at
                // index 2 ends up at index 2. Removing first would lose the index. Afterwards both
                // sections refer to one object, so a change made through either shows in both.
                group->insertChild(*shared, group->indexOfChild(own.get()), true);
                group->removeChild(own, true);
            }
        }
    }
}

// The component is looked at on each call, so adding or removing one takes effect at once. Its
// value wins even when it is 0.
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

// The fallback repeats the table's default for "Gravity"; change the two together.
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
    // The range test must come first, since it keeps an index of 4 or more from reading past the
    // array. A missing attribute also gives 0, so callers cannot tell it from a stored state of 0.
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
    // Looks one level down only: an object held by a group inside a section is not found here.
    return std::any_of(m_levelSections.begin(), m_levelSections.end(),
                       [model](const auto& section) { return section->hasChild(model); });
}

std::vector<std::shared_ptr<JXModelObject>> JXBaseModelScreenScene::getObjects() const
{
    // The qualified call runs the base version; a plain getObjects() would call this override
    // again without end. The typed getObjects<T> goes through this virtual method, which is how it
    // sees section objects too.
    std::vector<std::shared_ptr<JXModelObject>> objects = JXModelScreen::getObjects();
    for (const auto& section : m_levelSections) {
        objects.insert(objects.end(), section->getObjects().begin(), section->getObjects().end());
    }
    return objects;
}

void JXBaseModelScreenScene::childAdded(const std::shared_ptr<JXModel>& child)
{
    JXModelScreen::childAdded(child);
    // Sections are appended in the order they are reported, whatever their place among the
    // children. A second component of the same class replaces the reference to the first.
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
    // Compares object identity, so only the component in use is dropped: after adding A and then
    // B, removing A leaves B in force. Once the reference is reset, the getters go back to the
    // screen's attributes.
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
    // The shared pointers would otherwise keep the removed children alive and their values in use.
    m_levelSections.clear();
    m_forcedMovement.reset();
    m_deletionThreshold.reset();
}
