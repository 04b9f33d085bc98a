// Object transfers and spawn placement of a game field. A teleport has the field make a fresh copy
// of an object at the destination: the copy takes the old body's damping and velocity, the old
// object's tag and component states, and the objects linked to the old one are made again beside
// it and linked to it. Transfers are queued while the world steps and carried out after the fixed
// update of the same frame. Spawned objects join the game layer where their spawner places them.
#include "JXPScreenScene.h"

#include "JXDebugLog.h"
#include "JXModelController.h"
#include "JXModelLinker.h"
#include "JXModelObjectAsset.h"
#include "JXModelObjectLabel.h"
#include "JXPBodyWrites.h"
#include "JXPGameFieldCamera.h"
#include "JXPObjectAsset.h"
#include "JXPObjectAssetTeleport.h"
#include "JXPObjectText.h"
#include "base/AffineTransform.h"

#include <box2d/box2d.h>

#include <cmath>
#include <map>

namespace {

constexpr float kTransfersRadiansToDegrees = 57.29578f;
constexpr int kSpawnZOrder = 1000;
constexpr int kTransfersKindCharacter = 1;
constexpr int kKindTeleport = 256;

float signOf(float value) { return value < 0.0f ? -1.0f : 1.0f; }

// The node takes the placement of an affine transform: its translation, the rotation of its x
// axis (that of its y axis when d is exactly 0) and the lengths of its columns as scales; with
// keepSigns the scales carry the signs of a and d.
void placeByTransform(fw::Node& node, const fw::AffineTransform& t, bool keepSigns)
{
    node.setPosition(t.tx, t.ty);
    const float rotation = t.d == 0.0f ? std::atan(t.c / t.d) : std::atan(-t.b / t.a);
    node.setRotation(rotation * kTransfersRadiansToDegrees);
    float scaleX = std::sqrt(t.a * t.a + t.b * t.b);
    float scaleY = std::sqrt(t.c * t.c + t.d * t.d);
    if (keepSigns) {
        scaleX *= signOf(t.a);
        scaleY *= signOf(t.d);
    }
    node.setScaleX(scaleX);
    node.setScaleY(scaleY);
}

// A text of the label, shifted as the transfer moved the copy, on the game layer.
JXPObjectText* addShiftedText(const std::shared_ptr<JXModelObjectLabel>& label, const fw::Vec2& shift,
                              JXPGameFieldCamera& gameLayer)
{
    JXPObjectText* text = JXPObjectText::create(label);
    if (!text) {
        return nullptr;
    }
    text->setPositionOffset(shift);
    text->setTag(label->getId());
    gameLayer.addChild(text, label->getZDepth());
    text->setGameLayer(&gameLayer);
    text->update(0.0f);
    return text;
}

}  // namespace

// ---- transfers ----------------------------------------------------------------------------------

void JXPScreenScene::queueTransfer(JXPObjectAsset* object, fw::Node* destination, const fw::Vec2& position,
                                   float rotation)
{
    if (!object) {
        return;
    }
    b2Body* body = object->getBody();
    if (!body) {
        debugLog("[JXPScreenScene] queueTransfer: the object has no body; it is not transferred");
        return;
    }
    object->retain();
    // Held until the transfer runs: the destination may leave the field in the same step.
    if (destination) {
        destination->retain();
    }
    TransferRecord record;
    record.object = object;
    record.bodyDamping = body->GetLinearDamping();
    record.bodyVelocity = fw::Vec2(body->GetLinearVelocity().x, body->GetLinearVelocity().y);
    record.destination = destination;
    record.targetPosition = position;
    record.targetRotation = rotation;
    pendingTransfers.push_back(record);
}

std::vector<JXPObjectAssetTeleport*> JXPScreenScene::findTeleports(float groupId) const
{
    std::vector<JXPObjectAssetTeleport*> teleports;
    if (!gameLayer) {
        return teleports;
    }
    for (fw::Node* child : gameLayer->getChildren()) {
        auto* teleport = dynamic_cast<JXPObjectAssetTeleport*>(child);
        if (teleport && teleport->getType() == kKindTeleport && teleport->getGroupId() == groupId) {
            teleports.push_back(teleport);
        }
    }
    return teleports;
}

// Records queued while the pass runs (a copy's update may queue one) wait for the next pass. A
// transfer whose destination left the field since it was queued (a receiving teleport deleted
// in the same step) is dropped, as one whose copy cannot be made.
void JXPScreenScene::processTransfers()
{
    if (pendingTransfers.empty()) {
        return;
    }
    std::vector<TransferRecord> records;
    records.swap(pendingTransfers);
    for (const TransferRecord& record : records) {
        if (!record.destination || record.destination->getParent()) {
            carryOutTransfer(record);
        }
        record.object->release();
        if (record.destination) {
            record.destination->release();
        }
    }
}

void JXPScreenScene::carryOutTransfer(const TransferRecord& record)
{
    JXPObjectAsset* old = record.object;
    JXPObjectAsset* copy = createTransferredObject(std::dynamic_pointer_cast<JXModelObject>(old->getModel()),
                                                   record.destination, record.targetPosition, record.targetRotation);
    if (!copy) {
        return;
    }
    if (b2Body* body = copy->getBody()) {
        body->SetLinearDamping(record.bodyDamping);
        setBodyLinearVelocity(body, b2Vec2(record.bodyVelocity.x, record.bodyVelocity.y));
    }
    copy->setTag(old->getTag());
    copy->copyComponentStates(*old);
    remakeLinkedObjects(copy, JXModelController::getInstance()->getModelKindOf<JXModelObjectAsset>(copy->getTag()));
}

// Every object joined to the placed model through a chain of linkers is made again, shifted by
// as much as the transfer moved the copy, and joined again; the old ones stay where they are.
void JXPScreenScene::remakeLinkedObjects(JXPObjectAsset* copy, const std::shared_ptr<JXModel>& placed)
{
    if (!placed) {
        return;
    }
    const std::vector<std::shared_ptr<JXModelLinker>> linkers = JXModelLinker::collectLinkers(placed, true);
    if (linkers.empty()) {
        return;
    }
    std::map<const JXModel*, JXPObject*> made{{placed.get(), copy}};
    const fw::Vec2 shift = copy->getPosition() - copy->getModel()->getPosition(0.0f, 0);

    // A label end makes a text of its own for every linker naming it.
    const auto resolve = [&](const std::shared_ptr<JXModelObject>& end) -> JXPObject* {
        if (const auto found = made.find(end.get()); found != made.end()) {
            return found->second;
        }
        if (const auto label = modelCastExact<JXModelObjectLabel>(end)) {
            return addShiftedText(label, shift, *gameLayer);
        }
        JXPObject* object = createObjectFromModel(end, 0, shift, false);
        if (object) {
            object->setEnabled(false);
            made[end.get()] = object;
        }
        return object;
    };

    struct Link {
        std::shared_ptr<JXModelLinker> linker;
        JXPObject* a = nullptr;
        JXPObject* b = nullptr;
    };
    std::vector<Link> links;
    for (const std::shared_ptr<JXModelLinker>& linker : linkers) {
        const std::shared_ptr<JXModelObject> modelA = linker->getObjectA();
        const std::shared_ptr<JXModelObject> modelB = linker->getObjectB();
        if (!modelA || !modelB) {
            continue;
        }
        JXPObject* a = resolve(modelA);
        JXPObject* b = resolve(modelB);
        links.push_back({linker, a, b});
    }
    for (const Link& link : links) {
        if (!link.a || !link.b) {
            continue;
        }
        linkObjects(link.a, link.b, link.linker, false);
        link.a->setEnabled(true);
        link.b->setEnabled(true);
    }
}

JXPObjectAsset* JXPScreenScene::createTransferredObject(const std::shared_ptr<JXModelObject>& model,
                                                        fw::Node* destination, const fw::Vec2& position,
                                                        float rotation)
{
    JXPObjectAsset* object = JXPObjectAsset::create(model);
    if (!object) {
        return nullptr;
    }
    object->setPosition(0.0f, 0.0f);
    gameLayer->addChild(object, model->getZDepth());
    if (destination) {
        placeByTransform(*object,
                         fw::AffineTransformConcat(object->getNodeToParentAffineTransform(),
                                                   destination->getNodeToParentAffineTransform()),
                         false);
    } else {
        object->setPosition(position);
        object->setRotation(rotation);
    }
    object->setSpawnedByCharacter(model->hasSpawnerComponent());
    object->setGameLayer(gameLayer);
    object->initPhysics(world, true);
    // A character cannot play without its body.
    if (object->getType() == kTransfersKindCharacter && !object->getBody()) {
        object->setState(JXPObject::kStateRemove);
        object->removeFromParent();
        return nullptr;
    }
    object->update(0.0f);
    return object;
}

// ---- spawn placement ----------------------------------------------------------------------------

// The object joins the game layer itself, never the spawner, at the place the spawner's transform
// gives it; a spawner inside another object adds that object's depth.
void JXPScreenScene::attachToParent(JXPObjectAsset* object, fw::Node* spawner)
{
    if (!object || !gameLayer) {
        return;
    }
    if (!spawner) {
        gameLayer->addChild(object, kSpawnZOrder);
    } else {
        const fw::AffineTransform spawnerInLayer = fw::AffineTransformConcat(
            spawner->getNodeToWorldAffineTransform(), fw::AffineTransformInvert(gameLayer->getNodeToWorldAffineTransform()));
        placeByTransform(*object, fw::AffineTransformConcat(object->getNodeToParentAffineTransform(), spawnerInLayer), true);
        int zOrder = object->getLocalZOrder();
        if (fw::Node* holder = spawner->getParent(); holder && holder != gameLayer) {
            zOrder += holder->getLocalZOrder();
        }
        gameLayer->addChild(object, zOrder);
    }
    object->setGameLayer(gameLayer);
    object->initPhysics(world, true);
}
