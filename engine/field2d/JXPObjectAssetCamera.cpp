/*
 * Turns a placed asset into a one-shot zoom trigger. The constructor reads offset, scale and speed
 * from the model once and remembers whether all three were there; initPhysics makes the base's
 * body a trigger, and the first qualifying contact hands the stored values to the game layer if
 * that is a field camera.
 */
#include "JXPObjectAssetCamera.h"

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXBaseAttribute.h"
#include "JXBaseModelObject.h"
#include "JXDebugLog.h"
#include "JXPGameFieldCamera.h"
#include "JXPTriggerBody.h"

#include <vector>

namespace {
constexpr int kPlatformObjectType = 1;
constexpr int kCameraCharacterKind = 1;
// The last attribute every placed asset object has; the model's own attributes follow it.
constexpr char kLastAssetObjectAttribute[] = "Asset";
}  // namespace

JXPObjectAssetCamera::JXPObjectAssetCamera(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kCharacterCollision;
    destroyType = kDestroyNo;
    linearMovement = false;
    objectType = kPlatformObjectType;
    sleepType = kNoSleep;
    zoomFound = readZoom();
    if (getModel() && !zoomFound) {
        debugLog("[JXPObjectAssetCamera] model %d has no zoom (two 2D vectors and a float): the trigger never zooms",
                 getModel()->getId());
    }
}

bool JXPObjectAssetCamera::readZoom()
{
    const std::shared_ptr<JXBaseModelObject>& model = getModel();
    if (!model) {
        return false;
    }
    const JXBaseAttribute* last = model->getAttribute(kLastAssetObjectAttribute);
    if (!last) {
        return false;
    }
    std::vector<fw::Vec2> vectors;
    bool speedFound = false;
    const std::vector<JXBaseAttribute*> attributes = model->getAttributes();
    // Attributes (10, 0), (2, 2) and 0.5 after "Asset" give offset (10, 0), scale (2, 2) and speed
    // 0.5; further vectors or floats are ignored.
    for (std::size_t i = static_cast<std::size_t>(model->indexOfAttribute(last)) + 1; i < attributes.size(); ++i) {
        const JXBaseAttribute* attribute = attributes[i];
        if (attribute->typeId() == JXAttributePoint::staticTypeId() && vectors.size() < 2) {
            vectors.push_back(static_cast<const JXAttributePoint*>(attribute)->getValue());
        } else if (attribute->typeId() == JXAttributeFloat::staticTypeId() && !speedFound) {
            zoomSpeed = static_cast<const JXAttributeFloat*>(attribute)->getValue();
            speedFound = true;
        }
    }
    if (vectors.size() < 2 || !speedFound) {
        return false;
    }
    zoomOffset = vectors[0];
    zoomScale = vectors[1];
    return true;
}

void JXPObjectAssetCamera::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    JXPObjectAsset::initPhysics(physicsWorld, allowSkip);
    // The base has to run first, because it creates the body converted here.
    makeTriggerBody(getBody());
}

void JXPObjectAssetCamera::beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag)
{
    (void)contact;
    (void)flag;
    if (triggered || !other || (other->getType() & kCameraCharacterKind) == 0) {
        return;
    }
    // Set before the zoom and camera checks, so a contact that can start no zoom still uses the
    // trigger up.
    triggered = true;
    auto* camera = dynamic_cast<JXPGameFieldCamera*>(getGameLayer());
    if (zoomFound && camera) {
        camera->startZoom(zoomScale, zoomOffset, zoomSpeed);
    }
}
