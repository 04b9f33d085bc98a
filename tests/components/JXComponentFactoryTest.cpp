#include "JXAllModelClasses.h"
#include "JXComponent.h"
#include "JXComponentAnimation.h"
#include "JXComponentAnimation3D.h"
#include "JXComponentAnimationCurve.h"
#include "JXComponentAttraction.h"
#include "JXComponentCollision.h"
#include "JXComponentConverter.h"
#include "JXComponentDelay.h"
#include "JXComponentDistance.h"
#include "JXComponentEvent.h"
#include "JXComponentHealth.h"
#include "JXComponentIsoJump.h"
#include "JXComponentFactory.h"
#include "JXComponentFollow.h"
#include "JXComponentGotoEvent.h"
#include "JXComponentJoystick.h"
#include "JXComponentKeyButton.h"
#include "JXComponentKeyMove.h"
#include "JXComponentKeyframeAnimation.h"
#include "JXComponentMouseButton.h"
#include "JXComponentMouseMove.h"
#include "JXComponentMouseScroll.h"
#include "JXComponentLabel.h"
#include "JXComponentLevelPath.h"
#include "JXComponentLinker.h"
#include "JXComponentMath.h"
#include "JXComponentMotor.h"
#include "JXComponentMove.h"
#include "JXComponentMove3D.h"
#include "JXComponentParticles.h"
#include "JXComponentPhysics3D.h"
#include "JXComponentPhysics3DMove.h"
#include "JXPhysics3DServices.h"
#include "JXComponentPostEffects.h"
#include "JXComponentRemove.h"
#include "JXComponentRotationMapper.h"
#include "JXComponentSceneGraphicsSettings.h"
#include "JXComponentSlide.h"
#include "JXComponentSound.h"
#include "JXComponentSpawner.h"
#include "JXComponentSubScene.h"
#include "JXComponentState.h"
#include "JXComponentTimer.h"
#include "JXComponentTouch.h"
#include "JXComponentTrail.h"
#include "JXComponentTriggerBrainEvent.h"
#include "JXComponentUIButton.h"
#include "base/AutoreleasePool.h"

#include "os/DebugOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct Case {
    std::string kind;
    std::function<std::shared_ptr<JXModelComponent>()> model;
    // True when the component is of the kind's runtime class.
    std::function<bool(JXComponent*)> isRuntimeClass;
};

#define JX_CASE(Model, Runtime)                                                                   \
    Case{#Model, [] { return std::shared_ptr<JXModelComponent>(JXModelComponent##Model::create()); }, \
         [](JXComponent* c) { return dynamic_cast<JXComponent##Runtime*>(c) != nullptr; }}

// Every constructed kind gives its runtime class with initWithModel called.
TEST(ComponentFactoryTest, EachKindGivesItsRuntimeClassWithItsModel)
{
    const Case cases[] = {
        JX_CASE(Motor, Motor), JX_CASE(IsoJump, IsoJump), JX_CASE(Slide, Slide), JX_CASE(Move, Move),
        JX_CASE(RotationMapper, RotationMapper), JX_CASE(Health, Health), JX_CASE(Animation3D, Animation3D),
        JX_CASE(Physics3D, Physics3D), JX_CASE(Physics3DMove, Physics3DMove), JX_CASE(Move3D, Move3D),
        JX_CASE(AnimationCurve, AnimationCurve), JX_CASE(Math, Math), JX_CASE(LevelPath, LevelPath),
        JX_CASE(Distance, Distance), JX_CASE(Follow, Follow), JX_CASE(Trail, Trail), JX_CASE(Spawner, Spawner),
        JX_CASE(Touch, Touch), JX_CASE(KeyButton, KeyButton), JX_CASE(KeyMove, KeyMove), JX_CASE(Label, Label),
        JX_CASE(Collision, Collision), JX_CASE(Particles, Particles), JX_CASE(Animation, Animation),
        JX_CASE(Linker, Linker), JX_CASE(State, State), JX_CASE(Delay, Delay), JX_CASE(Event, Event),
        JX_CASE(Remove, Remove), JX_CASE(Attraction, Attraction), JX_CASE(Sound, Sound),
        JX_CASE(Joystick, Joystick), JX_CASE(Converter, Converter), JX_CASE(Timer, Timer),
        JX_CASE(UIButton, UIButton), JX_CASE(MouseButton, MouseButton), JX_CASE(MouseMove, MouseMove),
        JX_CASE(MouseScroll, MouseScroll), JX_CASE(PostEffects, PostEffects), JX_CASE(SubScene, SubScene),
        JX_CASE(KeyframeAnimation, KeyframeAnimation), JX_CASE(TriggerBrainEvent, TriggerBrainEvent),
        JX_CASE(GotoEvent, GotoEvent), JX_CASE(GraphicsSettings, SceneGraphicsSettings),
    };
    for (const Case& c : cases) {
        const auto model = c.model();
        std::unique_ptr<JXComponent> component(createRuntimeComponent(model));
        ASSERT_NE(component, nullptr) << c.kind;
        EXPECT_TRUE(c.isRuntimeClass(component.get())) << c.kind;
        EXPECT_EQ(component->getModel(), model) << c.kind;
        // Only the physics component starts active.
        EXPECT_EQ(component->isActive(), dynamic_cast<JXComponentPhysics3D*>(component.get()) != nullptr) << c.kind;
    }
    // The input components' listeners are made autoreleased; without a frame nothing drains the pool.
    fw::AutoreleasePool::getInstance().clear();
}

#define JX_NULL_CASE(Model) \
    Case{#Model, [] { return std::shared_ptr<JXModelComponent>(JXModelComponent##Model::create()); }, nullptr}

TEST(ComponentFactoryTest, ModelsWithoutARuntimeKindGiveNull)
{
    const Case cases[] = {
        JX_NULL_CASE(Shape), JX_NULL_CASE(BrainEvent), JX_NULL_CASE(Group), JX_NULL_CASE(ScriptedGenerator),
        JX_NULL_CASE(BillboardIcon), JX_NULL_CASE(SimpleEffects), JX_NULL_CASE(GaussianBlurEffect),
        JX_NULL_CASE(TileSheet), JX_NULL_CASE(TileMap), JX_NULL_CASE(CharacterGameplaySettings),
        JX_NULL_CASE(CharacterIcon), JX_NULL_CASE(Damage), JX_NULL_CASE(DeletionThreshold),
        JX_NULL_CASE(ForcedMovement), JX_NULL_CASE(Score), JX_NULL_CASE(Wakeup),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(createRuntimeComponent(c.model()), nullptr) << c.kind;
    }
    EXPECT_EQ(createRuntimeComponent(nullptr), nullptr);
}

// The 3D physics registers the makers of its two kinds at start-up: without them the factory makes
// nothing for those models and says why; registered again, they work.
TEST(ComponentFactoryTest, PhysicsKindsWithoutTheirMakerGiveNullAndSaySo)
{
    const Case cases[] = {JX_CASE(Physics3D, Physics3D), JX_CASE(Collision, Collision)};
    for (const Case& c : cases) {
        const auto model = c.model();
        std::string log;
        fw::setDebugOutputSink([&log](const std::string& line) { log += line + "\n"; });
        setComponentMaker(model->typeId(), nullptr);
        EXPECT_EQ(createRuntimeComponent(model), nullptr) << c.kind;
        fw::setDebugOutputSink(nullptr);
        JXPhysics3DServices::install();
        EXPECT_NE(log.find("[JXComponentFactory] no maker installed for JXModelComponent" + c.kind), std::string::npos)
            << log;
        std::unique_ptr<JXComponent> component(createRuntimeComponent(model));
        EXPECT_TRUE(c.isRuntimeClass(component.get())) << c.kind;
    }
}

} // namespace
