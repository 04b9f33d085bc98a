#pragma once
// A logic object of the 2D game field (kind 128): an invisible trigger that changes the units of
// one obstacle asset ("Affected asset", the asset model's id) when they start touching it. By
// "Affect operation" ("kAdd", "kMultiply" or "kReplace"; another text changes nothing) it changes
// the unit's linear and angular velocity, its position and rotation (handed to the unit as pending
// changes that its next update applies, outside the physics step) and the scale of its node (the
// body's fixtures keep their size). Modifiers, and each axis of a 2D modifier, may be left empty;
// an empty one changes nothing. It keeps no state: every contact applies the changes again.
//
// Velocities: a linear mover's own velocity is in the model's unit (1/32 point per second); a
// physics unit's body velocity is converted into that unit, changed and written back (x 0.05 x
// 32); model angular velocities become radians per second by x 0.03125. Values that are not
// finite reach the body only through JXPBodyWrites (nothing changes).
//
// The body is a trigger (JXPTriggerBody.h); the asset object's collision callbacks are not run.
// Main thread only.
#include "JXPObjectAsset.h"

#include <memory>
#include <string>

class JXModelObjectLogic;
class JXPObjectAssetUnit;

class JXPObjectAssetLogic : public JXPObjectAsset {
public:
    static constexpr int kKind = 128;

    explicit JXPObjectAssetLogic(std::shared_ptr<JXBaseModelObject> model);

    void initPhysics(b2World* world, bool allowSkip) override;
    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override;

private:
    std::shared_ptr<JXModelObjectLogic> logicModel() const;
    // The unit of the affected asset that the other object is; null otherwise.
    JXPObjectAssetUnit* affectedUnit(JXPObjectAsset* other, const JXModelObjectLogic& logic) const;

    // The steps of a contact.
    static void changeLinearVelocity(JXPObjectAssetUnit& unit, const JXModelObjectLogic& logic);
    static void changeAngularVelocity(JXPObjectAssetUnit& unit, const JXModelObjectLogic& logic);
    static void changePosition(JXPObjectAssetUnit& unit, const JXModelObjectLogic& logic);
    static void changeRotation(JXPObjectAssetUnit& unit, const JXModelObjectLogic& logic);
    static void changeScale(JXPObjectAssetUnit& unit, const JXModelObjectLogic& logic);
};
