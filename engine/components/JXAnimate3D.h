#pragma once
// The 3D animation action of the sub-scene component: the framework's Animate3D, made under a
// name of its own so that the sub-scene's playing list can tell its actions apart.
#include "3d/Animate3D.h"

class JXAnimate3D : public fw::Animate3D {
public:
    // Autoreleased; null without an animation or when the framework refuses it.
    static JXAnimate3D* create(fw::Animation3D* animation);

protected:
    JXAnimate3D() = default;
};
