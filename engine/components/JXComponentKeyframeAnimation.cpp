/*
 * Plays the model's animation on the linked sub-scene components and follows the returned action
 * to report its end. Both play and stop look the targets up afresh through getTargets, so changed
 * links count from the next call. A play leaves a retained action in m_action, which update polls,
 * while m_endSent records whether the early "End" for it has gone out. A receiver of "End" may
 * call straight back into play, so the state is settled before sending.
 */
#include "JXComponentKeyframeAnimation.h"

#include "JXBaseAttribute.h"
#include "JXComponentSubScene.h"
#include "JXCompound.h"
#include "JXModelComponentKeyframeAnimation.h"
#include "JXModelComponentSubScene.h"
#include "JXModelKeyframeAnimation.h"

#include "actions/ActionInterval.h"

JXComponentKeyframeAnimation::JXComponentKeyframeAnimation() { createJsObject("Keyframe Animation"); }

JXComponentKeyframeAnimation::~JXComponentKeyframeAnimation() { releaseAction(); }

std::shared_ptr<JXModelComponentKeyframeAnimation> JXComponentKeyframeAnimation::keyframeModel() const
{
    return modelCastExact<JXModelComponentKeyframeAnimation>(getModel());
}

// The list is empty without a model, a "Self" attribute or a compound, and play and stop then do
// nothing.
std::vector<JXComponentSubScene*> JXComponentKeyframeAnimation::getTargets() const
{
    std::vector<JXComponentSubScene*> targets;
    const std::shared_ptr<JXModel>& model = getModel();
    const JXBaseAttribute* self = model ? model->getAttribute("Self") : nullptr;
    if (!self || !getCompound()) return targets;
    for (const JXBaseAttribute* linked : self->getLinks()) {
        const JXModel* owner = linked->getModel();
        if (!owner || owner->typeId() != JXModelComponentSubScene::staticTypeId() || linked->getName() != "Animation") {
            continue;
        }
        if (auto* target = dynamic_cast<JXComponentSubScene*>(getCompound()->getComponentByModel(owner))) {
            targets.push_back(target);
        }
    }
    return targets;
}

void JXComponentKeyframeAnimation::play()
{
    const auto model = keyframeModel();
    if (!model) return;
    for (JXComponentSubScene* target : getTargets()) {
        // Gives up the reference from an earlier play or from the previous target of this loop; it
        // does not stop that action.
        releaseAction();
        m_action = target->playAnimation(model->getAnimation(), model->isLooped());
        m_endSent = false;
        if (!m_action) continue;
        // Held so that update can still ask for isDone and getTarget after the target has let the
        // action go.
        m_action->retain();
        target->setAnimationSpeed(model->getAnimation(), model->getSpeed());
        target->setAnimationTransitionTime(model->getAnimation(), model->getTransitionTime());
    }
}

void JXComponentKeyframeAnimation::stop()
{
    const auto model = keyframeModel();
    if (!model) return;
    for (JXComponentSubScene* target : getTargets()) {
        target->stopAnimation(model->getAnimation());
        // The first pass clears m_action, so later targets are stopped without another "End",
        // unless a receiver has started a new action in between.
        if (!m_action) continue;
        releaseAction();
        m_endSent = false;
        sendEnd();
    }
}

void JXComponentKeyframeAnimation::start()
{
    const auto model = keyframeModel();
    if (model && model->isPlayingAtStart()) play();
}

void JXComponentKeyframeAnimation::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    if (!port) return;
    if (port->getName() == "Play") {
        if (value) play();
    } else if (port->getName() == "Stop") {
        stop();
    }
}

// While the action runs, "End" goes out early once the time left is no more than the transition
// time; once it is done or lost its target, it is let go (with "End" when none went out yet).
void JXComponentKeyframeAnimation::update(float)
{
    if (!m_action) return;
    if (!m_action->isDone() && m_action->getTarget()) {
        const float duration = m_action->getDuration();
        if (m_endSent || duration <= 0.0f) return;
        const auto model = keyframeModel();
        const float remaining = duration - m_action->getElapsed();
        // With a duration of 2 and a transition time of 0.5, this holds once 1.5 has elapsed.
        if (model && model->getTransitionTime() >= remaining) {
            m_endSent = true;  // before sending: a receiver may play again at once
            sendEnd();
        }
        return;
    }
    // Let go before sending, so that a play started by the receiver keeps its new action.
    releaseAction();
    if (!m_endSent) sendEnd();
}

void JXComponentKeyframeAnimation::releaseAction()
{
    if (!m_action) return;
    m_action->release();
    m_action = nullptr;
}

void JXComponentKeyframeAnimation::sendEnd()
{
    const std::shared_ptr<JXModel>& model = getModel();
    JXBaseAttribute* end = model ? model->getAttribute("End") : nullptr;
    if (end && getCompound()) getCompound()->emitSignalBool(this, end, true);
}
