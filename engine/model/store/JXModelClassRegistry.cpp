/*
 * Fills the class registry in which JXModelController::getFactory finds the factory for a
 * class-name text. The constructor runs it, so the registry is complete before getInstance first
 * returns the store. A text without an entry gets an empty Factory, which the caller has to test
 * before calling it. The registry is separate from the id map and the class lists, which addModel
 * fills without consulting it.
 */
#include "JXModelController.h"

#include "JXAllModelClasses.h"
#include "JXModelAnimation.h"
#include "JXModelAsset.h"
#include "JXModelAssetActor.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetObstacle.h"
#include "JXModelAssetPowerup.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelAssetUnitActorUi.h"
#include "JXModelAtlas.h"
#include "JXModelCircle.h"
#include "JXModelFont.h"
#include "JXModelGeneralSettings.h"
#include "JXModelKeyframeAnimation.h"
#include "JXModelMesh.h"
#include "JXModelObject.h"
#include "JXModelObjectImage.h"
#include "JXModelPolygon.h"
#include "JXModelSkeleton.h"
#include "JXModelSound.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"

// The order is fixed: the settings first, then resources, assets, placed objects, level sections,
// screens and screen-flow nodes, and from the gameplay-settings component on component, entity
// and further resource and asset classes interleaved. Each text is registered once.
void JXModelController::registerModelClasses()
{
    // clear() destroys the shared settings object but leaves the class registry alone, so the
    // registrations still hold after it and need no repeat.
    registerModel<JXModelGeneralSettings>();
    registerModel<JXModelSprite>();
    registerModel<JXModelSound>();
    registerModel<JXModelFont>();
    registerModel<JXModelPolygon>();
    registerModel<JXModelCircle>();
    registerModel<JXModelSpriteContainer>();
    registerModel<JXModelAnimation>();
    registerModel<JXModelAtlas>();
    registerModel<JXModelSdk>();
    // The registry is searched for the whole text, with no step up to a base class, so the
    // character, obstacle and power-up assets have entries of their own. getAsset is a different
    // look-up: it searches stored models by id and gives null for ids of 0 or below.
    registerModel<JXModelAsset>();
    registerModel<JXModelAssetCharacter>();
    registerModel<JXModelAssetObstacle>();
    registerModel<JXModelAssetPowerup>();
    registerModel<JXModelLinker>();
    // getModelsByTypeId returns the one list kept under the given type id, so asking with this
    // class's id does not gather the models listed under the ids of the JXModelObject... classes
    // below.
    registerModel<JXModelObject>();
    registerModel<JXModelObjectAccelerometer>();
    registerModel<JXModelObjectAsset>();
    registerModel<JXModelObjectAssetCharacter>();
    registerModel<JXModelObjectAssetPowerup>();
    registerModel<JXModelObjectAssetUnit>();
    registerModel<JXModelObjectEntityProxy>();
    registerModel<JXModelObjectBackground>();
    registerModel<JXModelObjectButton>();
    registerModel<JXModelObjectButtonCharacterUnlock>();
    registerModel<JXModelObjectButtonControl>();
    registerModel<JXModelObjectButtonFacebook>();
    registerModel<JXModelObjectButtonPowerup>();
    registerModel<JXModelObjectButtonPurchase>();
    registerModel<JXModelObjectButtonRevokeConsent>();
    registerModel<JXModelObjectButtonSoundControl>();
    registerModel<JXModelObjectButtonSwitch>();
    registerModel<JXModelObjectButtonUrl>();
    registerModel<JXModelObjectCharacterSelector>();
    registerModel<JXModelObjectEventObserver>();
    registerModel<JXModelObjectFlag>();
    registerModel<JXModelObjectGatekeeper>();
    registerModel<JXModelObjectGroup>();
    registerModel<JXModelObjectImage>();
    registerModel<JXModelObjectInstance>();
    registerModel<JXModelObjectLight>();
    registerModel<JXModelObjectLoadingBar>();
    registerModel<JXModelObjectLockButton>();
    registerModel<JXModelObjectLogic>();
    registerModel<JXModelObjectManipulator>();
    registerModel<JXModelObjectMirror>();
    registerModel<JXModelObjectParticles>();
    registerModel<JXModelObjectParticlesEmitter>();
    registerModel<JXModelObjectPath>();
    registerModel<JXModelObjectScreenJump>();
    registerModel<JXModelObjectSwipeControl>();
    registerModel<JXModelObjectTeleport>();
    registerModel<JXModelObjectTrail>();
    registerModel<JXModelObjectUnlocker>();
    registerModel<JXModelObjectLabel>();
    registerModel<JXModelLevelSection>();
    registerModel<JXModelScreen>();
    registerModel<JXModelScreenStart>();
    registerModel<JXModelScreenScene>();
    // The three JXNode... types are the ones here without the JXModel prefix. The type argument
    // selects what is registered, so the prefix has no bearing on it.
    registerModel<JXNodeScene>();
    registerModel<JXNodeUI>();
    registerModel<JXNodeUIStart>();
    // Components do not form one closed run from here: assets, entities and scenes come between
    // them. Search the whole list before adding a class, since its neighbours do not show whether
    // it is already registered.
    registerModel<JXModelComponentCharacterGameplaySettings>();
    registerModel<JXModelComponentCharacterIcon>();
    registerModel<JXModelComponentDamage>();
    registerModel<JXModelComponentDeletionThreshold>();
    registerModel<JXModelComponentForcedMovement>();
    registerModel<JXModelComponentHealth>();
    registerModel<JXModelComponentIsoJump>();
    registerModel<JXModelComponentMotor>();
    registerModel<JXModelComponentMove>();
    registerModel<JXModelComponentRotationMapper>();
    registerModel<JXModelComponentSlide>();
    registerModel<JXModelComponentSpawner>();
    registerModel<JXModelComponentWakeup>();
    registerModel<JXModelComponentScore>();
    registerModel<JXModelComponentAnimation3D>();
    registerModel<JXModelComponentAnimation>();
    registerModel<JXModelComponentPhysics3D>();
    registerModel<JXModelComponentPhysics3DMove>();
    registerModel<JXModelComponentMove3D>();
    registerModel<JXModelAssetUnitActor>();
    registerModel<JXModelAssetUnitActorUi>();
    registerModel<JXModelAssetActor>();
    // When a sub-scene is added to the store, subSceneAssets gathers its descendants of this class
    // and the asset of each one that has an asset is added too; removing the sub-scene removes
    // those assets again.
    registerModel<JXModelEntityAsset>();
    registerModel<JXModelLightSun>();
    registerModel<JXModelScene>();
    registerModel<JXModelCamera>();
    registerModel<JXModelMesh>();
    registerModel<JXModelComponentConverter>();
    registerModel<JXModelComponentJoystick>();
    registerModel<JXModelComponentTimer>();
    registerModel<JXModelComponentAnimationCurve>();
    registerModel<JXModelComponentMath>();
    registerModel<JXModelLevelBorder>();
    registerModel<JXModelComponentLevelPath>();
    registerModel<JXModelComponentDistance>();
    registerModel<JXModelComponentFollow>();
    registerModel<JXModelComponentTrail>();
    registerModel<JXModelComponentCollision>();
    registerModel<JXModelComponentState>();
    registerModel<JXModelComponentDelay>();
    registerModel<JXModelComponentRemove>();
    registerModel<JXModelComponentAttraction>();
    registerModel<JXModelComponentTouch>();
    registerModel<JXModelComponentShape>();
    registerModel<JXModelComponentLinker>();
    registerModel<JXModelComponentScript>();
    registerModel<JXModelComponentLabel>();
    registerModel<JXModelComponentEvent>();
    registerModel<JXModelComponentSound>();
    registerModel<JXModelComponentKeyButton>();
    registerModel<JXModelComponentKeyMove>();
    registerModel<JXModelComponentParticles>();
    registerModel<JXModelComponentUIButton>();
    registerModel<JXModelEntityLabel>();
    registerModel<JXModelComponentMouseButton>();
    registerModel<JXModelComponentMouseMove>();
    registerModel<JXModelComponentMouseScroll>();
    registerModel<JXModelEntityLinker>();
    registerModel<JXModelLevelPath>();
    registerModel<JXModelEntityPointLight>();
    registerModel<JXModelEntitySpotLight>();
    registerModel<JXModelEntityGround>();
    registerModel<JXModelRandomNode>();
    registerModel<JXModelComponentBillboardIcon>();
    registerModel<JXModelComponentGroup>();
    registerModel<JXModelComponentPostEffects>();
    registerModel<JXModelComponentSimpleEffects>();
    registerModel<JXModelComponentGaussianBlurEffect>();
    registerModel<JXModelKeyframeAnimation>();
    registerModel<JXModelComponentSubScene>();
    registerModel<JXModelSkeleton>();
    // subSceneAssets compares a model's type id for equality with this class's, so the extra asset
    // handling on adding and removing applies to this type and not to JXModelComponentSubScene,
    // whose own entry stands just above.
    registerModel<JXModelSubScene>();
    registerModel<JXModelComponentKeyframeAnimation>();
    registerModel<JXModelComponentTriggerBrainEvent>();
    registerModel<JXModelComponentGotoEvent>();
    registerModel<JXModelComponentBrainEvent>();
    registerModel<JXModelBrainEvent>();
    registerModel<JXModelComponentScriptedGenerator>();
    registerModel<JXModelComponentGraphicsSettings>();
    registerModel<JXModelComponentTileSheet>();
    // An entry added after this one leaves the order of the existing ones as it is. The type must
    // be declared by the includes above, because registerModel takes it as a template argument. A
    // class without an entry can still be stored through addModel, but getFactory returns an empty
    // Factory for its text.
    registerModel<JXModelComponentTileMap>();
}
