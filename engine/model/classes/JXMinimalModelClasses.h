#pragma once
// MINIMAL MODEL CLASSES — placeholders, not finished classes.
//
// Every registered model class whose own issue has not been built yet lives here, so that the
// class registry is complete and kind queries and the class tree hold: each class has its class
// name, its direct base (a generated half is skipped where it has no identity and nothing reads
// it), its identity, its factory with the default name, a constructor from a name and a copying
// constructor. Only the members that already-built code reads are present, with their types and
// defaults. The issue that builds a class moves it out of this file into its own .h/.cpp pair in
// its subsystem's folder and replaces it in place; nothing else needs to change.
#include "JXModel.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeEntity.h"
#include "JXAttributeStringList.h"
#include "JXBaseModelEntityLight.h"
#include "JXModelAsset.h"
#include "JXModelCircle.h"
#include "JXModelComponent.h"
#include "JXModelCompound.h"
#include "JXModelEntity.h"
#include "JXModelNode.h"
#include "JXModelObject.h"
#include "JXModelObjectAsset.h"
#include "JXModelObjectImage.h"
#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// A class without members of its own: identity, clone, factory with its default name.
#define JX_MINIMAL_MODEL_BODY(Class, Base, DefaultName)                                        \
    JX_MODEL_IDENTITY(Class, Base)                                                             \
    JX_MODEL_CLONE(Class)                                                                      \
                                                                                               \
public:                                                                                        \
    static std::shared_ptr<Class> create() { return std::shared_ptr<Class>(new Class(DefaultName)); } \
                                                                                               \
protected:                                                                                     \
    explicit Class(const std::string& name) : Base(name) {}                                    \
    Class(const Class& source) : Base(source) {}

#define JX_MINIMAL_MODEL(Class, Base, DefaultName)                                             \
    class Class : public Base {                                                                \
        JX_MINIMAL_MODEL_BODY(Class, Base, DefaultName)                                        \
    };

// ---- Placed objects -------------------------------------------------------------------------
// Built in their own files (objects/); included here so that every registered class is still
// reachable through this header.

#include "JXModelObjectAccelerometer.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectBackground.h"
#include "JXModelObjectButton.h"
#include "JXModelObjectButtonCharacterUnlock.h"
#include "JXModelObjectButtonControl.h"
#include "JXModelObjectButtonFacebook.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXModelObjectButtonPurchase.h"
#include "JXModelObjectButtonRevokeConsent.h"
#include "JXModelObjectButtonSoundControl.h"
#include "JXModelObjectButtonSwitch.h"
#include "JXModelObjectButtonUrl.h"
#include "JXModelObjectCharacterSelector.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelObjectEventObserver.h"
#include "JXModelObjectFlag.h"
#include "JXModelObjectGatekeeper.h"
#include "JXModelObjectGroup.h"
#include "JXModelObjectInstance.h"
#include "JXModelObjectLabel.h"
#include "JXModelObjectLight.h"
#include "JXModelObjectLoadingBar.h"
#include "JXModelObjectLockButton.h"
#include "JXModelObjectLogic.h"
#include "JXModelObjectManipulator.h"
#include "JXModelObjectMirror.h"
#include "JXModelObjectParticles.h"
#include "JXModelObjectParticlesEmitter.h"
#include "JXModelObjectPath.h"
#include "JXModelObjectScreenJump.h"
#include "JXModelObjectSwipeControl.h"
#include "JXModelObjectTeleport.h"
#include "JXModelObjectTrail.h"
#include "JXModelObjectUnlocker.h"

// ---- Level sections, screens and screen-flow nodes; linker, sub-scene, brain event, SDK ------
// Built in their own files; included here so that every registered class is still reachable
// through this header.

#include "JXModelBrainEvent.h"
#include "JXModelLevelSection.h"
#include "JXModelLinker.h"
#include "JXModelRandomNode.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXModelScreenScene.h"
#include "JXModelScreenStart.h"
#include "JXModelSdk.h"
#include "JXModelSubScene.h"
#include "JXNodeScene.h"
#include "JXNodeUI.h"
#include "JXNodeUIStart.h"

// ---- Components -----------------------------------------------------------------------------

#include "JXModelComponentAnimation.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelComponentAttraction.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentCharacterGameplaySettings.h"
#include "JXModelComponentCharacterIcon.h"
#include "JXModelComponentCollision.h"
#include "JXModelComponentDamage.h"
#include "JXModelComponentDelay.h"
#include "JXModelComponentDeletionThreshold.h"
#include "JXModelComponentDistance.h"
#include "JXModelComponentFollow.h"
#include "JXModelComponentForcedMovement.h"
#include "JXModelComponentHealth.h"
#include "JXModelComponentIsoJump.h"
#include "JXModelComponentLevelPath.h"
#include "JXModelComponentMotor.h"
#include "JXModelComponentMove.h"
#include "JXModelComponentMove3D.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelComponentPhysics3DMove.h"
#include "JXModelComponentRemove.h"
#include "JXModelComponentRotationMapper.h"
#include "JXModelComponentScore.h"
#include "JXModelComponentScript.h"
#include "JXModelComponentScriptedGenerator.h"
#include "JXModelComponentShape.h"
#include "JXModelComponentSlide.h"
#include "JXModelComponentSpawner.h"
#include "JXModelComponentState.h"
#include "JXModelComponentTrail.h"
#include "JXModelComponentWakeup.h"

#include "JXModelComponentConverter.h"
#include "JXModelComponentJoystick.h"
#include "JXModelComponentTimer.h"
#include "JXModelComponentAnimationCurve.h"
#include "JXModelComponentMath.h"
#include "JXModelComponentTouch.h"
#include "JXModelComponentLinker.h"
#include "JXModelComponentLabel.h"
#include "JXModelComponentEvent.h"
#include "JXModelComponentSound.h"
#include "JXModelComponentKeyButton.h"
#include "JXModelComponentKeyMove.h"
#include "JXModelComponentParticles.h"
#include "JXModelComponentUIButton.h"
#include "JXModelComponentMouseButton.h"
#include "JXModelComponentMouseMove.h"
#include "JXModelComponentMouseScroll.h"
#include "JXModelComponentBillboardIcon.h"
#include "JXModelComponentGroup.h"
#include "JXModelComponentPostEffects.h"
#include "JXModelComponentSimpleEffects.h"
#include "JXModelComponentGaussianBlurEffect.h"
#include "JXModelComponentSubScene.h"
#include "JXModelComponentKeyframeAnimation.h"
#include "JXModelComponentTriggerBrainEvent.h"
#include "JXModelComponentGotoEvent.h"
#include "JXModelComponentGraphicsSettings.h"
JX_MINIMAL_MODEL(JXModelComponentTileSheet, JXModelComponent, "")
JX_MINIMAL_MODEL(JXModelComponentTileMap, JXModelComponentTileSheet, "")

// ---- Entities -------------------------------------------------------------------------------

#include "JXModelCamera.h"
#include "JXModelEntityAsset.h"
#include "JXModelEntityGround.h"
#include "JXModelLevelBorder.h"
#include "JXModelLightSun.h"

#include "JXModelEntityPointLight.h"
#include "JXModelEntitySpotLight.h"
JX_MINIMAL_MODEL(JXModelEntityLabel, JXModelEntity, "")
// The joint entity model: only the two entities it joins ("Entity A", "Entity B"), which the 3D
// screen reads when it parents a new joint.
class JXModelEntityLinker : public JXModelEntity {
    JX_MODEL_IDENTITY(JXModelEntityLinker, JXModelEntity)
    JX_MODEL_CLONE(JXModelEntityLinker)

public:
    static std::shared_ptr<JXModelEntityLinker> create()
    {
        return std::shared_ptr<JXModelEntityLinker>(new JXModelEntityLinker("Linker"));
    }
    // Empty when unset.
    std::shared_ptr<JXModelEntity> getEntityA() const { return m_entityA->getValue(); }
    std::shared_ptr<JXModelEntity> getEntityB() const { return m_entityB->getValue(); }
    void setEntityA(std::shared_ptr<JXModelEntity> entity) { m_entityA->setValue(std::move(entity)); }
    void setEntityB(std::shared_ptr<JXModelEntity> entity) { m_entityB->setValue(std::move(entity)); }
    // "kPoint", "kHinge" or "kFixed"; empty by default.
    JXAttributeStringList* getType() const { return m_type; }
    // "kX", "kY" or "kZ"; empty by default.
    JXAttributeStringList* getHingeAxis() const { return m_hingeAxis; }

protected:
    explicit JXModelEntityLinker(const std::string& name)
        : JXModelEntity(name), m_entityA(new JXAttributeEntity("Entity A", this)),
          m_entityB(new JXAttributeEntity("Entity B", this)), m_type(new JXAttributeStringList("Type", this)),
          m_hingeAxis(new JXAttributeStringList("Hinge Axis", this))
    {
    }
    JXModelEntityLinker(const JXModelEntityLinker& source)
        : JXModelEntity(source), m_entityA(getAttribute<JXAttributeEntity>("Entity A")),
          m_entityB(getAttribute<JXAttributeEntity>("Entity B")), m_type(getAttribute<JXAttributeStringList>("Type")),
          m_hingeAxis(getAttribute<JXAttributeStringList>("Hinge Axis"))
    {
    }

private:
    JXAttributeEntity* m_entityA;
    JXAttributeEntity* m_entityB;
    JXAttributeStringList* m_type;
    JXAttributeStringList* m_hingeAxis;
};

// The level-path model: the drawing and physics settings of the course's mesh, which the
// level-path entity and its pieces read, and the path parameter of each child entity.
class JXModelLevelPath : public JXModelEntity {
    JX_MODEL_IDENTITY(JXModelLevelPath, JXModelEntity)
    JX_MODEL_CLONE(JXModelLevelPath)

public:
    static std::shared_ptr<JXModelLevelPath> create()
    {
        return std::shared_ptr<JXModelLevelPath>(new JXModelLevelPath(""));
    }

    // Empty when unset.
    std::shared_ptr<JXModelSpriteContainer> getTexture() const;
    std::string getMaterial() const;
    float getIncandescence() const;
    float getSpecularIntensity() const;
    float getSpecularHardness() const;
    bool isPhysics() const;
    // "kStrip" 0, "kCylinder" 1, "kCubeInside" 2, "kCubeOutside" 3, any other text 4.
    int getShape() const;
    // True with the stored path parameter of that child entity model; false (out untouched) when
    // the map has no entry for it.
    bool getChildPosition(std::uint32_t childId, float& position) const;

    // The children map travels under the model-level key "childrenPosMap": a map from child ids
    // (positive 32-bit integers, ascending) to float32 path parameters.
    void collectKeys() const override;
    void pack(JXMessagePackMap& map) const override;
    // A present "childrenPosMap" replaces the map (a repeated id keeps its later value); a value
    // that is not such a map, a key that is no 32-bit positive integer or a value that is no
    // number raises the MessagePack type error.
    void unpack(const JXMessagePackMap& map) override;

protected:
    explicit JXModelLevelPath(const std::string& name);
    JXModelLevelPath(const JXModelLevelPath& source);

private:
    std::map<std::uint32_t, float> m_childrenPosMap;
    JXAttributeFloat* m_incandescence;
    JXAttributeFloat* m_specularIntensity;
    JXAttributeFloat* m_specularHardness;
    JXAttributeStringList* m_material;
    JXAttributeSprite* m_texture;
    JXAttributeBool* m_physics;
    JXAttributeStringList* m_shape;
};

#undef JX_MINIMAL_MODEL
#undef JX_MINIMAL_MODEL_BODY
