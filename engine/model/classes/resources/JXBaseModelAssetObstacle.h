#pragma once
// Generated half of the obstacle asset: an asset that idles, wakes up and can be defeated.
#include "JXModelAsset.h"

#include <memory>
#include <string>

class JXAttributeAnimation;
class JXModelAnimation;
template <class Model> class JXAttributeRow;

class JXBaseModelAssetObstacle : public JXModelAsset {
public:
    std::shared_ptr<JXModelAnimation> getIdleAnimation() const;
    // The sprite container recorded by "Idle Animation".
    std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const override;

protected:
    explicit JXBaseModelAssetObstacle(const std::string& name);
    JXBaseModelAssetObstacle(const JXBaseModelAssetObstacle& source);

    JXAttributeAnimation* m_idleAnimation = nullptr;

private:
    static const JXAttributeRow<JXBaseModelAssetObstacle> kAttributes[];
};
