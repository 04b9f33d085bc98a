/*
 * Splits a hit into two phases. damage changes the health at once and only sets flags; the next
 * update acts on them, either playing the hit effects or counting down to the owner's death. The
 * damage animation node is created when the component gets its node, stays hidden until a hit, and
 * is registered with the owner as a state animation while it plays.
 */
#include "JXComponentHealth.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeSound.h"
#include "JXAttributeTable.h"
#include "JXDebugLog.h"
#include "JXModelAnimation.h"
#include "JXModelComponentHealth.h"
#include "JXModelSound.h"
#include "JXOneShotSound.h"
#include "JXAnimationNode.h"
#include "JXFieldObject.h"
#include "base/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kSoundKind = 1;
// A tick is 100 ns, so 0.5 seconds become 500 ms and then 5,000,000 ticks.
constexpr std::int64_t kTicksPerMillisecond = 10000;
// Invulnerable times beyond a century are cut there, so that the tick sum cannot overflow.
constexpr double kLongestMilliseconds = 100.0 * 365.0 * 24.0 * 3600.0 * 1000.0;

std::shared_ptr<JXModelComponentHealth> healthModel(const std::shared_ptr<JXModel>& model)
{
    return modelCast<JXModelComponentHealth>(model);
}

// Whole milliseconds of the time, truncated toward zero; 0 for a time that is not a number.
std::int64_t wholeMilliseconds(float seconds)
{
    // Must be caught first: clamp would let it through, and converting it to an integer is
    // undefined.
    if (std::isnan(seconds)) {
        debugLog("[JXComponentHealth] the invulnerable time is not a number: none");
        return 0;
    }
    const double milliseconds = std::clamp(static_cast<double>(seconds) * 1000.0, -kLongestMilliseconds,
                                           kLongestMilliseconds);
    return static_cast<std::int64_t>(milliseconds);
}

}  // namespace

JXComponentHealth::JXComponentHealth() = default;

JXComponentHealth::~JXComponentHealth()
{
    if (damageNode) {
        // The callback captures this, and the node may outlive the component through other
        // references, so it is cleared before the release.
        damageNode->animationEndedCallback = nullptr;
        damageNode->release();
        damageNode = nullptr;
    }
}

JXFieldObject* JXComponentHealth::getOwner() const { return dynamic_cast<JXFieldObject*>(getNode()); }

void JXComponentHealth::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    const auto health = healthModel(model);
    // At least 1, because damage treats a health of 0 as already dead and would refuse every hit.
    this->health = std::max(1, health ? health->getHealth() : 1);
}

void JXComponentHealth::setNode(fw::Node* node)
{
    JXComponent::setNode(node);
    const auto health = healthModel(getModel());
    const std::shared_ptr<JXModelAnimation> animation =
        health ? attributeValue(health->getTakingDamageAnimation()) : nullptr;
    // The node is made at most once: a later setNode call keeps the first one, and a null node
    // does not remove it.
    if (!node || damageNode || !animation || animation->getObjects().empty()) {
        return;
    }
    damageNode = JXAnimationNode::create(animation, node, true);
    if (!damageNode) {
        return;
    }
    damageNode->setLocalZOrder(node->getLocalZOrder());
    damageNode->retain();
    damageNode->animationEndedCallback = [this] { onDamageAnimationEnd(); };
    damageNode->setVisible(false);
}

bool JXComponentHealth::damage(int amount, float invulnerableTime)
{
    // Invulnerability is measured with the clock, not with dt, so it runs on between updates; the
    // death delay, in contrast, counts only dt.
    if (health <= 0 || fw::wallTicks100ns() < nextHit) {
        return false;
    }
    // Subtracted in 64 bits, since a large negative amount would overflow an int. A negative
    // amount raises the health, with no upper limit but that of int.
    const std::int64_t left = static_cast<std::int64_t>(health) - amount;
    health = static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
    nextHit = fw::wallTicks100ns() + wholeMilliseconds(invulnerableTime) * kTicksPerMillisecond;
    if (health > 0) {
        // Only noted here; showHit runs from update, so several hits before it give one effect.
        hit = true;
    } else if (!dying) {
        dying = true;
        const auto model = healthModel(getModel());
        deathRemaining = model ? model->getDeathDelay() : 0.0f;
    }
    return true;
}

void JXComponentHealth::update(float dt)
{
    if (dying) {
        deathRemaining -= dt;
        // A delay that is not a number ends at once rather than never.
        if (!(deathRemaining > 0.0f)) {
            if (JXFieldObject* owner = getOwner()) {
                owner->markForDeath();
            }
            // Stops the countdown for good: health is 0 by now, so damage returns early and cannot
            // start it again.
            dying = false;
        }
        // While the countdown runs, a pending hit is not shown.
        return;
    }
    if (hit) {
        hit = false;
        showHit();
    }
}

void JXComponentHealth::showHit()
{
    const auto model = healthModel(getModel());
    if (const std::shared_ptr<JXModelSound> soundModel = model ? attributeValue(model->getTakingDamageSound()) : nullptr) {
        // Nobody keeps the one-shot sound: it deletes itself when it stops.
        playOneShot(soundModel, kSoundKind);
    }
    JXFieldObject* owner = getOwner();
    if (damageNode && owner) {
        damageNode->play();
        // Removed before it is added, so a second hit during the animation does not register the
        // node twice.
        owner->removeStateAnimation(kDamageStateKey, damageNode, nullptr);
        owner->addStateAnimation(kDamageStateKey, damageNode, nullptr);
    }
}

void JXComponentHealth::onDamageAnimationEnd()
{
    JXFieldObject* owner = getOwner();
    if (damageNode && owner) {
        // Undoes what showHit registered once the animation has run out, and hides the node until
        // the next hit.
        owner->removeStateAnimation(kDamageStateKey, damageNode, nullptr);
        damageNode->setVisible(false);
    }
}

void JXComponentHealth::onOwnerStateChange()
{
    JXFieldObject* owner = getOwner();
    // Ends the damage animation early when the owner is dead, without waiting for its end
    // callback.
    if (owner && owner->getState() == JXPObject::kStateDead && damageNode && damageNode->getFrameCount() > 0) {
        owner->removeStateAnimation(kDamageStateKey, damageNode, nullptr);
        damageNode->setVisible(false);
    }
}
