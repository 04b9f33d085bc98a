#include "JXSceneStandIns.h"

#include "JXBrainEventRegistry.h"
#include "JXComponentCollision.h"
#include "JXComponentPhysics3D.h"
#include "JXMinimalModelClasses.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelEntityAsset.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelScene.h"
#include "JXScriptClassStandIns.h"
#include "JXScriptEntity.h"
#include "app/Director.h"
#include "scene/Camera.h"

#include <limits>

float JXScenePath::positionOnPath(const JXEntityCc* entity, bool wholePath) const
{
    (void)wholePath;
    return entity ? entity->getPosition3D().x : 0.0f;
}

JXScenePath* JXScenePath::create(JXScreenScene3D* screen, const std::vector<std::shared_ptr<JXModelLevelSection>>& sections)
{
    (void)sections;
    auto* path = new JXScenePath(screen);
    path->init();
    path->autorelease();
    return path;
}
