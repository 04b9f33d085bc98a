#pragma once
// The obstacle asset (see JXBaseModelAssetObstacle); the 2D game field also makes obstacles at
// run time from a sprite container.
#include "JXBaseModelAssetObstacle.h"

#include <memory>

class JXModelAssetObstacle : public JXBaseModelAssetObstacle {
    JX_MODEL_IDENTITY(JXModelAssetObstacle, JXBaseModelAssetObstacle)
    JX_MODEL_CLONE(JXModelAssetObstacle)

public:
    // Side of the collision square of an obstacle set up without a container, in scene points.
    static constexpr float kDefaultCollisionSide = 10.0f;

    static std::shared_ptr<JXModelAssetObstacle> create()
    {
        return makeModel<JXModelAssetObstacle>("Obstacle");
    }

    // "Idle Animation" refers to the model (reported); nothing when it already does.
    void setIdleAnimation(const std::shared_ptr<JXModelAnimation>& animation);
    // With a container: "Idle Animation" is rebuilt to show it and the collision rectangle of its
    // first frame is added; without one: a 10 x 10 collision square.
    void initFromSpriteContainer(const std::shared_ptr<JXModelSpriteContainer>& container);

protected:
    explicit JXModelAssetObstacle(const std::string& name) : JXBaseModelAssetObstacle(name) {}
    JXModelAssetObstacle(const JXModelAssetObstacle& source) : JXBaseModelAssetObstacle(source) {}
};
