/*
 * Declares typed getters over attribute pointers that the constructors fill from a static table.
 * The constructors are protected, so a character asset is made through a derived class. Attributes
 * that are listed in the table without a member here have no getter and are reached by name.
 */
#pragma once
// Generated half of the character asset: the player's figure with its animations, sounds, camera
// effects and purchase method.
#include "JXModelAsset.h"

#include <memory>
#include <string>

// Pointers and shared pointers to these types need only a declaration here; the source file
// includes the attribute headers where members are called.
class JXAttributeAnimation;
class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeSound;
class JXAttributeString;
class JXAttributeStringList;
class JXModelAnimation;
class JXModelSound;
template <class Model> class JXAttributeRow;

class JXBaseModelAssetCharacter : public JXModelAsset {
public:
    // The animation and sound getters return shared pointers by value, so a caller keeps the
    // target alive while it holds the result.
    std::shared_ptr<JXModelAnimation> getDefaultAnimation() const;
    std::shared_ptr<JXModelAnimation> getShootingAnimation() const;
    std::shared_ptr<JXModelAnimation> getBulletAnimation() const;
    std::shared_ptr<JXModelAnimation> getJumpAnimation() const;
    std::shared_ptr<JXModelAnimation> getMoveAnimation() const;
    std::shared_ptr<JXModelAnimation> getDefeatedAnimation() const;
    std::shared_ptr<JXModelSound> getShootSound() const;
    std::shared_ptr<JXModelSound> getDefeatedSound() const;
    std::shared_ptr<JXModelSound> getGroundCollision() const;
    bool isCastShadow() const;
    float getGameOverDelay() const;
    float getCameraShake() const;
    float getCameraFlash() const;
    float getFallAttribute() const;
    // Returns a reference, to a shared empty string when the attribute is missing; copy it if the
    // text must be kept.
    const std::string& getStoreIdentifier() const;
    float getPrice() const;

    // The sprite container recorded by "Default Animation".
    std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const override;

protected:
    explicit JXBaseModelAssetCharacter(const std::string& name);
    JXBaseModelAssetCharacter(const JXBaseModelAssetCharacter& source);

private:
    // Static, so all characters share one table. The row type is still incomplete here, which is
    // allowed for a declaration; the definition needs the full template.
    static const JXAttributeRow<JXBaseModelAssetCharacter> kAttributes[];

    // These pointers are plain and this class never deletes them. They start null, and each getter
    // checks its pointer before use.
    JXAttributeAnimation* m_defaultAnimation = nullptr;
    JXAttributeAnimation* m_shootingAnimation = nullptr;
    JXAttributeAnimation* m_bulletAnimation = nullptr;
    JXAttributeAnimation* m_jumpAnimation = nullptr;
    JXAttributeAnimation* m_moveAnimation = nullptr;
    JXAttributeAnimation* m_defeatedAnimation = nullptr;
    JXAttributeSound* m_shootSound = nullptr;
    JXAttributeSound* m_defeatedSound = nullptr;
    JXAttributeSound* m_groundCollision = nullptr;
    JXAttributeBool* m_castShadow = nullptr;
    JXAttributeFloat* m_gameOverDelay = nullptr;
    JXAttributeFloat* m_cameraShake = nullptr;
    JXAttributeFloat* m_cameraFlash = nullptr;
    JXAttributeFloat* m_fallAttribute = nullptr;
    JXAttributeString* m_storeIdentifier = nullptr;
    JXAttributeFloat* m_price = nullptr;
};
