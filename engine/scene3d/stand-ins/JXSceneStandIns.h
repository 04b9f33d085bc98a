#pragma once
// 3D SCENE STAND-INS — the entity nodes that later issues build, with the names and operations
// the real classes will have. Each is a JXEntityCc subclass built from (model, screen) that does
// only what its callers rely on now: the level path places holder nodes nowhere. The issues that
// build these classes replace each here by the real one and delete it from this file.
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXEntityGroundCc.h"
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

// A mesh piece of the level path, child of the level-path entity: the node whose static body
// sensors report as that entity. The piece itself (mesh, body) is not built here.
class JXLevelPathShapeCc : public fw::Node {
public:
    // Autoreleased.
    static JXLevelPathShapeCc* create()
    {
        auto* piece = new JXLevelPathShapeCc();
        piece->autorelease();
        return piece;
    }
};

// The level path entity: places the holder node of a child at a path parameter.
class JXEntityLevelPathCc : public JXEntityCc {
public:
    using JXEntityCc::JXEntityCc;
    // Without sectors the holder keeps its default transform.
    void placeChild(fw::Node* holder, float pathParameter) { (void)holder, (void)pathParameter; }
};
