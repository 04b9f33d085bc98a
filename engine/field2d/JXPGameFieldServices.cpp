/*
 * Connects lower layers to the 2D field by handing over functions and one object they can call
 * without including the field's classes. Install stores makers that run later, on request, then
 * lets the settings, input and tilt classes register their own access. The tuning adapter forwards
 * to the settings singleton at the time of each call, so it holds no values itself.
 */
#include "JXPGameFieldServices.h"

#include "JXAnimationNode.h"
#include "JXGameFieldAccess.h"
#include "JXGameplayTuningAccess.h"
#include "JXPAnimationObject.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPObjectAccelerometer.h"
#include "JXPScreenScene.h"

namespace {

// The process-wide tuning, made on first use as before.
class GameplayTuning : public JXGameplayTuningAccess {
public:
    ViewMargins getViewMargins() const override
    {
        const JXPGameplaySettings& settings = *JXPGameplaySettings::getInstance();
        ViewMargins margins;
        margins.back = settings.getDeletionThresholdBack();
        margins.sides = settings.getDeletionThresholdSides();
        margins.offset = settings.visibleAreaOffset();
        return margins;
    }
    void resetSaveNesting() override { JXPGameplaySettings::getInstance()->resetSaveNesting(); }
};

}  // namespace

void JXPGameFieldServices::install()
{
    JXAnimationNode::installMaker([](const std::shared_ptr<JXModelAnimation>& model, fw::Node* owner,
                                     bool activateSpawners) -> JXAnimationNode* {
        return JXPAnimationObject::create(model, owner, activateSpawners);
    });
    JXGameFieldAccess::installSceneMaker([] { return JXPScreenScene::createScene(); });
    // Install receives a bare address, so the object has to outlive this call; a plain local would
    // be gone when the margins are next asked for.
    static GameplayTuning tuning;  // lives until the process ends
    JXGameplayTuningAccess::install(&tuning);
    JXPGameplaySettings::installAccess();
    JXPInputController::installAccess();
    JXPObjectAccelerometer::installAccess();
}
