// JXPScreenScene: checkpoints, and the services the power-ups and other objects ask of the field
// (finding power-ups, killing enemies and power-ups, the mirrors), and the power-up rewards the
// screen's buttons give.
#include "JXPScreenScene.h"

#include "JXDebugLog.h"
#include "JXGeometry.h"
#include "JXModelAssetPowerup.h"
#include "JXModelController.h"
#include "JXModelLevelSection.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXPCheckpointTable.h"
#include "JXPGameFieldCamera.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPObjectAssetMirror.h"
#include "JXPObjectAssetPowerup.h"
#include "JXPScoreTable.h"
#include "JXPSettingsController.h"
#include "base/__Array.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace {

constexpr char kCheckpointType[] = "kPowerupCheckpoint";
// The far point of the gameplay line the camera position is measured on.
constexpr float kGameplayLineLength = 100000000.0f;
// How often a section may be tried in the forward search before it gives up.
constexpr int kMaxSectionTries = 10;
// Moves the search on when a pick gives nothing to look into. From distance 0, 10,000 such steps
// reach kSearchLimit exactly, and the next one ends the search.
constexpr float kEmptyStep = 100.0f;
constexpr float kSearchLimit = 1000000.0f;

// Tested as a bit, while the two kinds below are compared as whole values: a kind of 6 would pass
// the unit test but is not the power-up kind 4.
constexpr int kKindUnitBit = 2;
constexpr int kCheckpointsKindPowerup = 4;
constexpr int kCheckpointsKindMirror = 2048;
constexpr int kEnemyObjectType = 2;
constexpr int kCheckpointsStateActivated = 1;

// Calls visit on every node below the root, each before its own subtree. The children are copied
// first: a visit may change the tree.
void forEachDescendant(fw::Node* root, const std::function<void(fw::Node*)>& visit)
{
    // The copy holds plain pointers, so a visit must not free the visited node or a sibling still
    // waiting in it. Nodes added below the visited child are still reached, because its children
    // are read after the visit; siblings added meanwhile are not.
    const std::vector<fw::Node*> children = root->getChildren();
    for (fw::Node* child : children) {
        visit(child);
        if (child->getChildrenCount() > 0) {
            forEachDescendant(child, visit);
        }
    }
}

bool isUncollectedCheckpoint(const JXPObjectAssetPowerup& powerup)
{
    return powerup.getType() == kCheckpointsKindPowerup && !powerup.isCollected() && powerup.getPowerupTypeName() == kCheckpointType;
}

}  // namespace

// ---- checkpoints ----------------------------------------------------------------------------------

void JXPScreenScene::saveCheckpoint(const fw::Vec2& position, int sectionId)
{
    if (JXPCheckpoint* checkpoint = JXPCheckpointTable::getCurrent()) {
        // For an id without a section model the checkpoint keeps its previous offset, while the
        // position and the id below are still replaced.
        if (const auto section = JXModelController::getInstance()->getModel<JXModelLevelSection>(sectionId)) {
            checkpoint->sectionOffset = section->placementDistance;
        }
        checkpoint->positionX = position.x;
        checkpoint->positionY = position.y;
        checkpoint->sectionId = sectionId;
        // The character's travel from its start is projected onto the gameplay line and negated,
        // since the field moves against the character. With direction (1, 0), start (100, 100) and
        // position (500, 120), the travel is (400, 20), the point on the line (400, 0) and the
        // stored x -400.
        const fw::Vec2 far = gameplaySettings->getGameplayDirection() * kGameplayLineLength;
        const fw::Vec2 onLine = closestPointOnLine(fw::Vec2(0.0f, 0.0f), far,
                                                   position - inputController->getInitialCharacterPosition());
        checkpoint->secondPointX = -onLine.x;
        checkpoint->secondPointY = -onLine.y;
    } else {
        debugLog("[JXPScreenScene] no current world: the checkpoint position is not kept");
    }
    // Runs with or without a current world, and the settings are saved only after the checkpoint
    // and both records have changed.
    JXPScoreTable::getCurrentRecord().saveCheckpoint();
    JXPScoreTable::getRecord("").saveCheckpoint();
    JXPSettingsController::getInstance()->save();
}

JXPObjectAsset* JXPScreenScene::findCheckpointPowerup(fw::Node* node)
{
    JXPObjectAsset* nearest = nullptr;
    float nearestDistance = 0.0f;
    forEachDescendant(node ? node : gameLayer, [&nearest, &nearestDistance](fw::Node* child) {
        auto* powerup = dynamic_cast<JXPObjectAssetPowerup*>(child);
        if (!powerup || !isUncollectedCheckpoint(*powerup)) {
            return;
        }
        const float distance = powerup->getDistanceAheadOfFocus();
        // Negative distances lie behind the focus point and are skipped, as is a distance that is
        // not a number. Of -50, 300 and 120 the last one wins; on a tie the first one visited
        // stays.
        if (distance >= 0.0f && (!nearest || distance < nearestDistance)) {
            nearest = powerup;
            nearestDistance = distance;
        }
    });
    return nearest;
}

void JXPScreenScene::activateCheckpoint()
{
    if (JXPObjectAsset* found = findCheckpointPowerup(nullptr)) {
        found->setState(kCheckpointsStateActivated);
        debugLog("Checkpoint powerup activated for object that already created with distance: %f",
                 static_cast<double>(found->getDistanceAheadOfFocus()));
        return;
    }
    searchCheckpointAhead();
}

// Sections are picked forward from the queued distance until one holds a checkpoint power-up,
// which is made there and activated. A width that is not a number counts as 0, and a distance
// that is not a number ends the search like one beyond the limit.
void JXPScreenScene::searchCheckpointAhead()
{
    const fw::Vec2 direction = gameplaySettings->getGameplayDirection();
    std::unordered_map<const JXModelLevelSection*, int> tries;
    // A local copy: the search looks ahead without queueing the sections it passes or moving the
    // field's queued distance. The picks still go through pickLevelSection, so they do change the
    // sections' cool-downs.
    float d = queuedDistance;
    while (true) {
        const std::shared_ptr<JXModelLevelSection> section = pickLevelSection(d);
        // A section without children moves the search by the fixed step, not by its width, and
        // does not count as a try.
        if (!section || section->getChildren().empty()) {
            d += kEmptyStep;
            // Written as a negated comparison because d > kSearchLimit would be false for a
            // distance that is not a number, and the loop could then go on forever.
            if (!(d <= kSearchLimit)) {
                return;
            }
            continue;
        }
        for (const std::shared_ptr<JXModel>& child : section->getChildren()) {
            const auto powerup = std::dynamic_pointer_cast<JXModelObjectAssetPowerup>(child);
            if (!powerup || powerup->getPowerupType() != kCheckpointType) {
                continue;
            }
            // Null comes back for a checkpoint already reached, for instance; the loop then goes
            // on to the section's next child.
            if (JXPObject* made = createObjectFromModel(powerup, section->getId(), direction * d, true)) {
                // saveCheckpoint copies this value as the section's offset, so it has to match the
                // distance the power-up was just made at.
                section->placementDistance = d;
                made->setState(kCheckpointsStateActivated);
                debugLog("Checkpoint powerup activated for object that was not creatied at distance %f",
                         static_cast<double>(d));
                return;
            }
        }
        const float width = section->getWidth();
        d += std::isfinite(width) ? width : 0.0f;
        // The limit on picks that do hold objects, where kSearchLimit is not tested. The eleventh
        // fruitless pick of the same section ends the search, even when its width counts as 0 and
        // d stands still.
        if (++tries[section.get()] > kMaxSectionTries) {
            debugLog("Warning: checkpoint powerup NOT found");
            return;
        }
        if (std::isnan(d)) {
            return;
        }
    }
}

// ---- services of the objects ----------------------------------------------------------------------

void JXPScreenScene::killVisibleEnemies()
{
    // Walks the whole subtree, so enemies attached to other objects are reached too. Objects that
    // do not die by collision, are not triggered yet or are hidden keep their state.
    forEachDescendant(gameLayer, [](fw::Node* node) {
        auto* object = dynamic_cast<JXPObjectAsset*>(node);
        if (object && (object->getType() & kKindUnitBit) != 0 &&
            object->getDestroyType() == JXPObjectAsset::kDestroyCollision && object->isTriggered() &&
            object->isVisible() && object->getObjectType() == kEnemyObjectType) {
            object->setState(JXPObject::kStateDead);
        }
    });
}

void JXPScreenScene::addPowerupReward(const std::shared_ptr<JXModelAssetPowerup>& powerup, bool inFront)
{
    if (!powerup) {
        return;
    }
    auto placed = JXModelObjectAssetPowerup::create();
    placed->setAsset(powerup);
    auto* reward = new JXPObjectAssetPowerup(placed);
    reward->init();
    reward->autorelease();
    reward->setPosition(inputController->getFocusPoint());
    // With the first character at z order 10 the reward goes to 11 in front or 9 behind.
    gameLayer->addChild(reward, inputController->getCharacterZOrder() + (inFront ? 1 : -1));
    reward->setGameLayer(gameLayer);
    fw::__Array* characters = inputController->getCharacters();
    if (characters && characters->count() > 0) {
        // The contact is reported by hand, with no physics contact to pass, because the reward
        // gets its physics only further down.
        reward->beginContact(dynamic_cast<JXPObjectAsset*>(characters->getObjectAtIndex(0)), nullptr, true);
    }
    reward->setState(kCheckpointsStateActivated);
    reward->initPhysics(world, true);
    // A step of zero seconds runs the reward's update code at once without any time passing.
    reward->update(0.0f);
}

JXPObjectAsset* JXPScreenScene::findActivePowerup(const std::string& type, JXPObject* except)
{
    // Looks at direct children only, unlike findCheckpointPowerup, so a power-up nested in another
    // object is not found. Passing itself as except lets a power-up look for another of its own
    // type.
    for (fw::Node* child : gameLayer->getChildren()) {
        auto* powerup = dynamic_cast<JXPObjectAssetPowerup*>(child);
        if (powerup && powerup != except && powerup->getType() == kCheckpointsKindPowerup &&
            powerup->getState() == kCheckpointsStateActivated && powerup->getPowerupTypeName() == type) {
            return powerup;
        }
    }
    return nullptr;
}

void JXPScreenScene::killPowerups(fw::Node* node)
{
    if (!node) {
        return;
    }
    // The node itself is not killed, even when it is a power-up; only what lies below it is,
    // whatever its type or state.
    forEachDescendant(node, [](fw::Node* child) {
        if (auto* powerup = dynamic_cast<JXPObjectAssetPowerup*>(child)) {
            powerup->setState(JXPObject::kStateDead);
        }
    });
}

void JXPScreenScene::removeMirror(JXPObject* mirror)
{
    if (!mirror || mirror->getType() != kCheckpointsKindMirror) {
        return;
    }
    // Drops only the pointer from the list: the node stays in the tree and no reference is
    // released. The mirror must still be alive here, since its type is read above.
    mirrors.erase(std::remove_if(mirrors.begin(), mirrors.end(),
                                 [mirror](const JXPObjectAssetMirror* held) { return held == mirror; }),
                  mirrors.end());
}
