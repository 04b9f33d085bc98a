/*
 * Creates the action in two steps: a failed init deletes it, a successful one autoreleases it.
 */
#include "JXAnimate3D.h"

JXAnimate3D* JXAnimate3D::create(fw::Animation3D* animation)
{
    auto* action = new JXAnimate3D();
    if (!action->init(animation)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}
