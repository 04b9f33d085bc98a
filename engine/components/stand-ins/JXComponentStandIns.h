#pragma once
// MINIMAL COMPONENT KINDS — the runtime classes of the component factory whose behaviour later
// issues build. Each is a JXComponent of that name with no behaviour of its own (the move
// component keeps the moving switch the 2D objects already call), so the factory, the compound
// and the screens can make, hold and find every kind now. The issue that builds a kind replaces
// its class here by the real one (in its own files) and deletes it from this file.
#include "JXComponent.h"

#include <memory>

class JXModelComponentScript;

#define JX_MINIMAL_COMPONENT(Name) \
    class Name : public JXComponent {};

JX_MINIMAL_COMPONENT(JXComponentMotor)
JX_MINIMAL_COMPONENT(JXComponentIsoJump)
JX_MINIMAL_COMPONENT(JXComponentSlide)
JX_MINIMAL_COMPONENT(JXComponentRotationMapper)
JX_MINIMAL_COMPONENT(JXComponentHealth)
JX_MINIMAL_COMPONENT(JXComponentAnimation3D)
JX_MINIMAL_COMPONENT(JXComponentPhysics3D)
JX_MINIMAL_COMPONENT(JXComponentPhysics3DMove)
JX_MINIMAL_COMPONENT(JXComponentMove3D)
JX_MINIMAL_COMPONENT(JXComponentAnimationCurve)
JX_MINIMAL_COMPONENT(JXComponentMath)
JX_MINIMAL_COMPONENT(JXComponentLevelPath)
JX_MINIMAL_COMPONENT(JXComponentDistance)
JX_MINIMAL_COMPONENT(JXComponentFollow)
JX_MINIMAL_COMPONENT(JXComponentTrail)
JX_MINIMAL_COMPONENT(JXComponentSpawner)
JX_MINIMAL_COMPONENT(JXComponentTouch)
JX_MINIMAL_COMPONENT(JXComponentKeyButton)
JX_MINIMAL_COMPONENT(JXComponentKeyMove)
JX_MINIMAL_COMPONENT(JXComponentLabel)
JX_MINIMAL_COMPONENT(JXComponentCollision)
JX_MINIMAL_COMPONENT(JXComponentParticles)
JX_MINIMAL_COMPONENT(JXComponentAnimation)
JX_MINIMAL_COMPONENT(JXComponentLinker)
JX_MINIMAL_COMPONENT(JXComponentState)
JX_MINIMAL_COMPONENT(JXComponentDelay)
JX_MINIMAL_COMPONENT(JXComponentEvent)
JX_MINIMAL_COMPONENT(JXComponentRemove)
JX_MINIMAL_COMPONENT(JXComponentAttraction)
JX_MINIMAL_COMPONENT(JXComponentSound)
JX_MINIMAL_COMPONENT(JXComponentJoystick)
JX_MINIMAL_COMPONENT(JXComponentConverter)
JX_MINIMAL_COMPONENT(JXComponentTimer)
JX_MINIMAL_COMPONENT(JXComponentUIButton)
JX_MINIMAL_COMPONENT(JXComponentMouseButton)
JX_MINIMAL_COMPONENT(JXComponentMouseMove)
JX_MINIMAL_COMPONENT(JXComponentMouseScroll)
JX_MINIMAL_COMPONENT(JXComponentPostEffects)
JX_MINIMAL_COMPONENT(JXComponentSubScene)
JX_MINIMAL_COMPONENT(JXComponentKeyframeAnimation)
JX_MINIMAL_COMPONENT(JXComponentTriggerBrainEvent)
JX_MINIMAL_COMPONENT(JXComponentGotoEvent)
JX_MINIMAL_COMPONENT(JXComponentSceneGraphicsSettings)

#undef JX_MINIMAL_COMPONENT

// Moves its owner while it is moving.
class JXComponentMove : public JXComponent {
public:
    // Starts or stops moving; keepCurrentVelocity keeps the owner's velocity at the switch.
    void setMoving(bool moving, bool keepCurrentVelocity);
    bool isMoving() const { return m_moving; }

private:
    bool m_moving = false;
};

// The component of a script component model: the script component and its script context's
// creation come with this next step; until then no script component is made.
class JXComponentScript : public JXComponent {};
JXComponentScript* createComponentScript(const std::shared_ptr<JXModelComponentScript>& model);
