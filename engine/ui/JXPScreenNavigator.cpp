/*
 * Keeps the place in a graph of linked nodes and turns it into the scene to show. The place is a
 * world name, empty outside a game field, plus a list of UI screen keys with a current index. The
 * moves follow output links from the current world or UI node and rewrite that place; when the
 * scene has to change they also stop the world sounds and call forgetScene. getScene then builds a
 * scene if none is remembered. While a world is set, UI moves change only the key list, so the
 * running field stays.
 */
#include "JXPScreenNavigator.h"

#include "JXBaseAttribute.h"
#include "JXDebugLog.h"
#include "JXGameFieldAccess.h"
#include "JXGameplayTuningAccess.h"
#include "JXModelController.h"
#include "JXModelLevelSection.h"
#include "JXModelScreen.h"
#include "JXNode.h"
#include "JXNodeScene.h"
#include "JXNodeUI.h"
#include "JXPCheckpointTable.h"
#include "JXPScoreTable.h"
#include "JXPScreenUi.h"
#include "JXPSwitchStateTable.h"
#include "JXScreenFlowLink.h"
#include "JXSound.h"
#include "scene/Scene.h"

#include <algorithm>

namespace {

// The key of the node's screen; empty for a node without one.
std::string screenKeyOf(const JXBaseNode& node)
{
    const auto screen = node.getScreen();
    return screen ? screen->getKey() : std::string();
}

// The port's target when the port is an output with a link; empty otherwise.
std::shared_ptr<JXModel> linkTarget(const JXBaseAttribute* port)
{
    if (!port || port->getConnectionType() != JXBaseAttribute::kConnectionOutput) {
        return {};
    }
    return followFirstLink(port);
}

JXGameFieldAccess* gameFieldOf(fw::Scene* scene)
{
    // The cast gives null for a scene whose child with tag 0 is an ordinary UI screen.
    return scene ? dynamic_cast<JXGameFieldAccess*>(scene->getChildByTag(0)) : nullptr;
}

// A new game field starts from the checkpoints: its coins from 0, the current world's and the
// whole game's values from their saved copies.
void restoreScoresForNewField()
{
    JXPScoreRecord& current = JXPScoreTable::getCurrentRecord();
    current.coins.value = 0;
    // The copy is cleared before the restore below, which would otherwise bring the saved coins
    // back: with 30 saved, the field still starts from 0.
    current.coins.checkpointCopy().value = 0;
    current.restoreCheckpoint();
    JXPScoreTable::getRecord("").restoreCheckpoint();
}

}  // namespace

JXPScreenNavigator* JXPScreenNavigator::getInstance()
{
    static JXPScreenNavigator* instance = new JXPScreenNavigator();  // lives until the process ends
    return instance;
}

JXPScreenNavigator::JXPScreenNavigator()
{
    JXScreenNavigatorAccess::install(this);
    JXStartSceneSource::install(this);
    // The lambda holds this, so the destructor has to take it out again.
    JXPCheckpointTable::setCurrentWorldSource([this] { return m_worldName; });
}

JXPScreenNavigator::~JXPScreenNavigator()
{
    // Uninstalls only itself: if another navigator has been installed since, its registration and
    // its world source stay.
    if (JXScreenNavigatorAccess::getInstalled() == this) {
        JXScreenNavigatorAccess::install(nullptr);
        JXPCheckpointTable::setCurrentWorldSource(nullptr);
    }
    if (JXStartSceneSource::getInstalled() == this) {
        JXStartSceneSource::install(nullptr);
    }
}

fw::Scene* JXPScreenNavigator::getScene()
{
    // The scene is held weakly and can vanish while the place stays the same; a new one is then
    // built from the same state.
    if (fw::Scene* remembered = m_scene.get()) {
        return remembered;
    }
    fw::Scene* scene = buildScene();
    // Has to be set before the opening update below, because getUiScreen looks the scene up
    // through m_scene.
    m_scene = fw::WeakRef<fw::Scene>(scene);
    JXGameplayTuningAccess::resetCurrentSaveNesting();
    JXPSwitchStateTable::clear();
    if (!scene) {
        return nullptr;
    }
    // The UI takes its opening pose before the first frame is drawn.
    if (!m_worldName.empty()) {
        if (JXGameFieldAccess* field = gameFieldOf(scene); field && field->getUiLayer()) {
            getUiScreen()->update(0.0f);
        }
    } else if (fw::Node* screen = scene->getChildByTag(0)) {
        screen->update(0.0f);
    }
    return scene;
}

fw::Scene* JXPScreenNavigator::buildScene()
{
    // A world takes precedence over the key list, whose current entry is then the UI over the
    // field.
    if (!m_worldName.empty()) {
        fw::Scene* scene = JXGameFieldAccess::createScene();
        JXGameFieldAccess* field = gameFieldOf(scene);
        if (m_pendingState == kPendingResetScores && field) {
            field->resetSessionScores();
        }
        // Cleared once a field is built, so that a pending state affects one field only.
        m_pendingState = 0;
        restoreScoresForNewField();
        return scene;
    }
    if (hasCurrentEntry()) {
        return JXPScreenUi::createScene(m_screenKeys[m_currentEntry] == JXPScreenStart);
    }
    return nullptr;
}

JXPScreenScene* JXPScreenNavigator::getGameScreenNode() const
{
    const JXGameFieldAccess* field = m_worldName.empty() ? nullptr : gameFieldOf(m_scene.get());
    return field ? field->asScreenScene() : nullptr;
}

// Looks only at the remembered scene and never builds one, so it is null before getScene has run.
// Over a game field the answer is the field's UI layer, which may be null.
fw::Node* JXPScreenNavigator::getUiScreen() const
{
    fw::Scene* scene = m_scene.get();
    if (!scene) {
        return nullptr;
    }
    if (!m_worldName.empty()) {
        if (JXGameFieldAccess* field = gameFieldOf(scene)) {
            return field->getUiLayer();
        }
    }
    return hasCurrentEntry() ? scene->getChildByTag(0) : nullptr;
}

JXBaseAttribute* JXPScreenNavigator::findWorldPort(const std::string& name) const
{
    if (m_worldName.empty()) {
        return nullptr;
    }
    // The search ends at the first scene node whose screen has the world's key, whether or not
    // that node has the port.
    for (const auto& node : JXModelController::getInstance()->getModels<JXNodeScene>()) {
        const auto screen = node->getScreen();
        if (screen && screen->getKey() == m_worldName) {
            return node->getAttribute(name);
        }
    }
    return nullptr;
}

JXBaseAttribute* JXPScreenNavigator::findUiPort(const std::string& name) const
{
    if (!hasCurrentEntry()) {
        return nullptr;
    }
    const std::string& key = m_screenKeys[m_currentEntry];
    for (const auto& node : JXModelController::getInstance()->getModelsKindOf<JXNodeUI>()) {
        const auto screen = node->getScreen();
        if (screen && screen->getKey() == key) {
            return node->getAttribute(name);
        }
    }
    return nullptr;
}

// Needs the new m_worldName already in place, since findWorldPort searches by it. Dropping the old
// keys means goBack cannot lead to screens opened before the world.
void JXPScreenNavigator::enterWorldUi()
{
    m_screenKeys.clear();
    const std::shared_ptr<JXModel> target = linkTarget(findWorldPort("UI"));
    const auto uiNode = modelCast<JXNode>(target);
    if (uiNode) {
        m_screenKeys.push_back(screenKeyOf(*uiNode));
        // The world's UI screen is found by its key: one without shows nothing.
        if (uiNode->getScreen() && m_screenKeys.back().empty()) {
            debugLog("[JXPScreenNavigator] the screen of the UI node that world \"%s\" leads to has no \"Key\", and "
                     "it is not shown: give it a \"Key\"",
                     m_worldName.c_str());
        }
    } else if (target) {
        debugLog("[JXPScreenNavigator] the \"UI\" of world \"%s\" links to no UI node, and no screen is shown over "
                 "it: link it to a JXNodeUI that holds the screen",
                 m_worldName.c_str());
    }
    m_currentEntry = 0;  // the one key, or the end of an empty list
}

// Takes the name as given, without a link, and leaves the checkpoints and the pending state alone.
void JXPScreenNavigator::startWorld(const std::string& worldName)
{
    m_worldName = worldName;
    enterWorldUi();
    JXSound::stopAll(kWorldSoundKind, false);
    forgetScene();
}

bool JXPScreenNavigator::goToLinkedWorld(const std::string& portName, bool fromUiNode, int pendingState)
{
    const JXBaseAttribute* port = fromUiNode ? findUiPort(portName) : findWorldPort(portName);
    const auto world = modelCastExact<JXNodeScene>(linkTarget(port));
    // Checked before anything is changed, so a false result leaves the place and the scores as
    // they were.
    if (!world) {
        return false;
    }
    // Decides what the next field starts from, as buildScene restores the checkpoints. If a
    // whole-game value was 50 at its checkpoint and is 80 now, saving carries 80 over; otherwise
    // it falls back to 50.
    if (pendingState == kPendingSaveCheckpoints) {
        JXPScoreTable::getCurrentRecord().saveCheckpoint();
        JXPScoreTable::getRecord("").saveCheckpoint();
    } else {
        JXPScoreTable::getRecord("").restoreCheckpoint();
    }
    m_worldName = screenKeyOf(*world);
    enterWorldUi();
    JXSound::stopAll(kWorldSoundKind, false);
    m_pendingState = pendingState;
    forgetScene();
    return true;
}

bool JXPScreenNavigator::openLinkedUi(const std::string& portName, bool fromUiNode)
{
    const JXBaseAttribute* port = fromUiNode ? findUiPort(portName) : findWorldPort(portName);
    const auto ui = modelCastExact<JXNodeUI>(linkTarget(port));
    if (!ui) {
        return false;
    }
    if (hasCurrentEntry()) {
        // The start screen cannot be returned to.
        if (m_screenKeys[m_currentEntry] == JXPScreenStart) {
            m_screenKeys.clear();
        } else {
            // Drops the keys that goBack left behind the current one: with A, B, C and B current,
            // opening D gives A, B, D.
            m_screenKeys.resize(m_currentEntry + 1);
        }
    }
    m_screenKeys.push_back(screenKeyOf(*ui));
    m_currentEntry = m_screenKeys.size() - 1;
    if (m_worldName.empty()) {
        JXSound::stopAll(kWorldSoundKind, false);
        forgetScene();
    }
    return true;
}

// Makes the world's linked UI the only entry, within the same scene. Unlike enterWorldUi, it keeps
// the present list when there is no such link.
bool JXPScreenNavigator::openUi()
{
    const auto uiNode = modelCast<JXNode>(linkTarget(findWorldPort("UI")));
    if (!uiNode) {
        return false;
    }
    m_screenKeys.assign(1, screenKeyOf(*uiNode));
    m_currentEntry = 0;
    return true;
}

bool JXPScreenNavigator::goBack()
{
    // Index 0 is the first screen or an empty list; in both cases there is nothing to step back
    // to.
    if (m_currentEntry == 0) {
        return false;
    }
    // The later keys stay until the next openLinkedUi.
    --m_currentEntry;
    if (m_worldName.empty()) {
        JXSound::stopAll(kWorldSoundKind, false);
        forgetScene();
    }
    return true;
}

// Finds the section with the id, remembers its first parent and returns the id of the next
// section, in the controller's order, that shares this parent. With sections 5 (parent A), 6
// (parent B) and 7 (parent A), 5 leads to 7 and 7 to 0.
std::int32_t JXPScreenNavigator::getNextSceneId(std::int32_t sectionId) const
{
    if (sectionId == 0) {
        return 0;
    }
    std::shared_ptr<JXModel> gameScreen;
    for (const auto& section : JXModelController::getInstance()->getModels<JXModelLevelSection>()) {
        const auto parents = section->getParents();
        if (!gameScreen) {
            if (section->getId() == sectionId && !parents.empty()) {
                gameScreen = parents.front();
            }
            // Moves on even after a match, so that a section is not taken as its own successor.
            continue;
        }
        if (std::find(parents.begin(), parents.end(), gameScreen) != parents.end()) {
            return section->getId() < 1 ? 0 : section->getId();
        }
    }
    return 0;
}

std::string JXPScreenNavigator::getCurrentScreenKey() const
{
    return hasCurrentEntry() ? m_screenKeys[m_currentEntry] : std::string();
}
