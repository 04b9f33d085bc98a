#pragma once
// A character placed on a 2D game field: the player's figure. Its values come from its character
// asset; on an asset of another type every forwarding getter answers empty, or the value a new
// character asset has.
#include "JXModelObjectAsset.h"

#include <memory>
#include <string>

class JXModelAnimation;
class JXModelAssetCharacter;
class JXModelSound;

class JXModelObjectAssetCharacter : public JXModelObjectAsset {
    JX_MODEL_IDENTITY(JXModelObjectAssetCharacter, JXModelObjectAsset)
    JX_MODEL_CLONE(JXModelObjectAssetCharacter)

public:
    static std::shared_ptr<JXModelObjectAssetCharacter> create()
    {
        return makeModel<JXModelObjectAssetCharacter>("");
    }

    // The asset when it is exactly a character asset; else empty.
    std::shared_ptr<JXModelAssetCharacter> getCharacterAsset() const;

    bool isAutoTilt() const;
    bool isCastShadow() const;
    float getCameraFlash() const;
    float getCameraShake() const;
    float getFallAttribute() const;
    std::shared_ptr<JXModelAnimation> getDefaultAnimation() const;
    std::shared_ptr<JXModelAnimation> getBulletAnimation() const;
    std::shared_ptr<JXModelAnimation> getDefeatedAnimation() const;
    std::shared_ptr<JXModelAnimation> getJumpAnimation() const;
    std::shared_ptr<JXModelAnimation> getMoveAnimation() const;
    std::shared_ptr<JXModelAnimation> getShootingAnimation() const;
    std::shared_ptr<JXModelSound> getDefeatedSound() const;
    std::shared_ptr<JXModelSound> getGroundCollision() const;
    std::shared_ptr<JXModelSound> getJumpSound() const;
    std::shared_ptr<JXModelSound> getShootSound() const;

protected:
    explicit JXModelObjectAssetCharacter(const std::string& name) : JXModelObjectAsset(name) {}
    JXModelObjectAssetCharacter(const JXModelObjectAssetCharacter& source) : JXModelObjectAsset(source) {}
};
