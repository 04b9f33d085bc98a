#pragma once
// 3D SCENE STAND-INS — the entity nodes that later issues build, with the names and operations
// the real classes will have. Each is a JXEntityCc subclass built from (model, screen) that does
// only what its callers rely on now. The issues that build these classes replace each here by the
// real one and delete it from this file.
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXEntityGroundCc.h"
#include "JXEntityLevelPathCc.h"
#include "JXLevelPathShapeCc.h"
#include "JXLivenessToken.h"
#include "JXScenePath.h"
#include "JXScreenScene3D.h"
#include "scene/Node.h"

#include "base/Mat4.h"
#include "base/Ray.h"
#include "base/Vec2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class JXDiscreteDynamicsWorld;
class JXModelEntityAsset;
class JXModelLevelSection;
class JXModelObjectEntityProxy;
class JXModelScene;
class JXScreenScene3D;

namespace fw {
class Camera;
}
