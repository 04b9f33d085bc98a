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
#include "JXScriptEntity.h"
#include "app/Director.h"
#include "scene/Camera.h"

#include <limits>

