// Actors and unit actors: their rules, the actor's place among the input controller's characters,
// the unit actor's sensors, and the components' activation in every update.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "JXComponent.h"
#include "JXModelAsset.h"
#include "JXModelObjectAsset.h"
#include "JXModelObjectEntityProxy.h"
#include "JXPInputController.h"
#include "JXPObjectAssetActor.h"
#include "JXPObjectAssetUnitActor.h"
#include "base/__Array.h"
#include "field2d/fixtures/GameFieldFixture.h"

namespace {

using fieldtest::kFrame;

// Counts its owner's activations.
class ActivationCounter : public JXComponent {
public:
    // The base class calls this hook, so the count grows only when the owner activates its
    // components. A test reads the count through a raw pointer it keeps.
    void onOwnerActivate() override { ++activations; }
    int activations = 0;
};

// A placed model of that kind whose asset has a 20 x 20 collision box, at the position.
template <class Model>
std::shared_ptr<Model> placedActor(fw::Vec2 position)
{
    auto asset = JXModelAsset::create();
    asset->addCollisionRectangle(fw::Size(20, 20), fw::Vec2(0, 0));
    auto model = Model::create();
    model->setAsset(asset);
    // The word template is needed because the type of model depends on the template parameter;
    // without it the < would be read as a comparison.
    model->template getAttribute<JXAttributePoint>("Position")->setValue(position, true);
    return model;
}

class Actors : public fieldtest::GameFieldTest {
protected:
    Actors() : world(b2Vec2(0.0f, -10.0f)) {}
    void TearDown() override
    {
        // Before the world: the objects destroy their bodies in it.
        for (fw::Ref* object : held) object->release();
        GameFieldTest::TearDown();
    }
    // Held by the test until its end.
    template <class Object>
    Object* made(const std::shared_ptr<JXBaseModelObject>& model)
    {
        // The reference that comes with new is the one TearDown gives back, so a test must not
        // release the object itself. TearDown also runs when an ASSERT ends a test early.
        auto* object = new Object(model);
        object->init();
        held.push_back(object);
        return object;
    }

    b2World world;
    std::vector<fw::Ref*> held;
};

TEST_F(Actors, KindsAndRulesByClass)
{
    // Both objects are read through pointers to their const base class, so the differing answers
    // have to come through calls the base offers.
    const JXPObjectAsset* actor = made<JXPObjectAssetActor>(placedActor<JXModelObjectAsset>(fw::Vec2(0, 0)));
    const JXPObjectAsset* unitActor = made<JXPObjectAssetUnitActor>(placedActor<JXModelObjectEntityProxy>(fw::Vec2(0, 0)));
    EXPECT_EQ(actor->getType(), 1);
    EXPECT_EQ(actor->getCollisionType(), JXPObjectAsset::kCharacterCollision);
    EXPECT_EQ(actor->getDestroyType(), JXPObjectAsset::kDestroyEnemyCollision);
    EXPECT_EQ(unitActor->getType(), 2);
    EXPECT_EQ(unitActor->getCollisionType(), JXPObjectAsset::kNoCollision);
    EXPECT_EQ(unitActor->getDestroyType(), JXPObjectAsset::kDestroyNo);
}

TEST_F(Actors, AnActorCountsAmongTheCharactersUntilItIsRemoved)
{
    JXPInputController* controller = JXPInputController::getInstance();
    auto* actor = made<JXPObjectAssetActor>(placedActor<JXModelObjectAsset>(fw::Vec2(0, 0)));
    controller->addCharacter(actor);  // as the factory registers it
    // Death alone leaves the actor in the list. The next two checks separate being listed from
    // being alive: the list still holds it, yet no live character is found. The second also needs
    // the controller to hold no other live character at this point.
    actor->setState(JXPObject::kStateDead);
    EXPECT_TRUE(controller->getCharacters()->containsObject(actor)) << "dead, not yet removed";
    EXPECT_FALSE(controller->hasLiveCharacter());
    // No update runs between this call and the check, so the state change itself has to take the
    // actor out.
    actor->setState(JXPObject::kStateRemove);
    EXPECT_FALSE(controller->getCharacters()->containsObject(actor));

    auto* unitActor = made<JXPObjectAssetUnitActor>(placedActor<JXModelObjectEntityProxy>(fw::Vec2(0, 0)));
    controller->addCharacter(unitActor);
    unitActor->setState(JXPObject::kStateRemove);
    EXPECT_TRUE(controller->getCharacters()->containsObject(unitActor)) << "only actors leave by themselves";
    // The unit actor is still listed here, so it is taken out by hand before TearDown releases it.
    controller->removeCharacter(unitActor);
}

TEST_F(Actors, AUnitActorBlocksNothing)
{
    auto* unitActor = made<JXPObjectAssetUnitActor>(placedActor<JXModelObjectEntityProxy>(fw::Vec2(0, 0)));
    unitActor->initPhysics(&world, false);
    // An ASSERT, because the loop below dereferences the body.
    ASSERT_NE(unitActor->getBody(), nullptr);
    for (const b2Fixture* fixture = unitActor->getBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        EXPECT_TRUE(fixture->IsSensor());
    }
    // A box dropped onto it falls through.
    b2BodyDef definition;
    // A Box2D body is static by default and would not fall.
    definition.type = b2_dynamicBody;
    definition.position.Set(0.0f, 1.5f);
    b2Body* box = world.CreateBody(&definition);
    b2PolygonShape square;
    // SetAsBox takes half sizes, so this is a 1 x 1 box that starts with its lower edge at y =
    // 1.0.
    square.SetAsBox(0.5f, 0.5f);
    box->CreateFixture(&square, 1.0f);
    for (int i = 0; i < 60; ++i) world.Step(kFrame, 6, 6);
    // Resting on a solid shape around the origin, the box would keep its centre above 0. Falling
    // from 1.5 to below -1.0 means it went through.
    EXPECT_LT(box->GetPosition().y, -1.0f);
}

TEST_F(Actors, BothActivateTheirComponentsInEveryUpdate)
{
    JXPObjectAsset* objects[] = {made<JXPObjectAssetActor>(placedActor<JXModelObjectAsset>(fw::Vec2(0, 0))),
                                 made<JXPObjectAssetUnitActor>(placedActor<JXModelObjectEntityProxy>(fw::Vec2(0, 0)))};
    for (JXPObjectAsset* object : objects) {
        auto counter = std::make_unique<ActivationCounter>();
        // The raw pointer is taken before the move empties counter. It stays usable while the
        // object, held until TearDown, keeps the component.
        ActivationCounter* component = counter.get();
        object->addComponent(std::move(counter));
        object->initPhysics(&world, false);
        for (int i = 0; i < 3; ++i) object->update(kFrame);
        // Each object has its own counter, so three updates give 3 for each and not 6 for the
        // second. An activation on adding the component or in initPhysics would also break the
        // count.
        EXPECT_EQ(component->activations, 3);
    }
}

}  // namespace
