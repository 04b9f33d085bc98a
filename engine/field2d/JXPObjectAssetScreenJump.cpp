/*
 * Turns a character's contact into a screen change on the running field. The contact handler only
 * leaves a pending state; the later state change performs the jump and then queues the idle state,
 * so the next contact can fire again.
 */
#include "JXPObjectAssetScreenJump.h"

#include "JXModelObjectScreenJump.h"
#include "JXPObjectAssetCharacter.h"
#include "JXPScreenScene.h"
#include "JXPTriggerBody.h"
#include "JXScreenNavigatorAccess.h"

namespace {
constexpr int kScreenJumpStateIdle = 0;
constexpr int kScreenJumpStateActive = 1;
constexpr char kCheckpointJump[] = "kStartCheckpointJump";
}  // namespace

JXPObjectAssetScreenJump::JXPObjectAssetScreenJump(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kCharacterCollision;
}

void JXPObjectAssetScreenJump::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    JXPObjectAsset::initPhysics(physicsWorld, allowSkip);
    makeTriggerBody(getBody());
}

void JXPObjectAssetScreenJump::beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag)
{
    (void)contact;
    (void)flag;
    if (dynamic_cast<JXPObjectAssetCharacter*>(other) && other->getState() != kStateDead &&
        other->getState() != kStateRemove) {
        setPendingState(kScreenJumpStateActive);
    }
}

void JXPObjectAssetScreenJump::setState(int state)
{
    JXPObjectAsset::setState(state);
    if (state != kScreenJumpStateActive) {
        return;
    }
    const auto jump = std::dynamic_pointer_cast<JXModelObjectScreenJump>(getModel());
    // Without a running field or a matching model the jump is skipped, but the return to idle
    // below is still queued.
    if (JXPScreenScene* field = JXScreenNavigatorAccess::currentGameField(); field && jump) {
        // The third argument is false only for the checkpoint function; any other function text
        // passes true.
        field->jumpToScreen(jump->getName(), jump->isPauseCurrentWorld(), jump->getFunction() != kCheckpointJump, 1);
    }
    setPendingState(kScreenJumpStateIdle);
}
