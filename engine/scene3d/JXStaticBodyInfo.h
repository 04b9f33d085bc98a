#pragma once
// The construction settings of the scene's fixed bodies (the ground and the level path's pieces):
// mass 0, so Bullet makes the body static and asks the motion state for its start transform;
// friction 0.5 and restitution 0.5; no damping; Bullet's own sleeping thresholds and additional
// damping settings.
#include <BulletDynamics/Dynamics/btRigidBody.h>

class btCollisionShape;
class btMotionState;

btRigidBody::btRigidBodyConstructionInfo staticBodyInfo(btMotionState* motionState, btCollisionShape* shape);
