// The physics world's "Physics World" script object: made with the world in the application's
// script context, and left without an engine object when the world dies before it.
#include "script/fixtures/ScriptTestSupport.h"

#include "JXDiscreteDynamicsWorld.h"
#include "JXScriptClass.h"
#include "JXScriptPhysicsWorld.h"

#include <js/Object.h>

#include <memory>

namespace {

class PhysicsWorldWrapperTest : public ScriptTest {
protected:
    // The world gets only pointers to the fixture's members, so it has to be destroyed before the
    // fixture.
    std::unique_ptr<JXDiscreteDynamicsWorld> makeWorld()
    {
        return std::make_unique<JXDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    }

    btDefaultCollisionConfiguration configuration;
    // Takes the configuration's address, so it is declared after it.
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
};

TEST_F(PhysicsWorldWrapperTest, ScriptObjectOutlivesTheWorldWithoutIt)
{
    // Set before the context and the world are made; the other test leaves it alone and its world
    // has no script object.
    usePlayerContext = true;
    JSContext* jsContext = cx();
    JSAutoRealm realm(jsContext, context().getGlobalObject());
    auto world = makeWorld();
    JS::RootedObject kept(jsContext, world->getJsObject());
    ASSERT_TRUE(kept);
    EXPECT_EQ(JS::GetClass(kept), PhysicsWorldScriptClassRecord().getJsClass());
    // Slot 0 is read back as the base type JXJsObject, hence the cast of the world's pointer.
    EXPECT_EQ(JS::GetMaybePtrFromReservedSlot<JXJsObject>(kept, 0), static_cast<JXJsObject*>(world.get()));

    JS::RootedValue value(jsContext, JS::ObjectValue(*kept));
    ASSERT_TRUE(JS_SetProperty(jsContext, context().getGlobalObject(), "world", value));
    world.reset();
    EXPECT_EQ(JS::GetMaybePtrFromReservedSlot<JXJsObject>(kept, 0), nullptr);
    // The object is still reachable here, so the collection meets it with its slot already empty.
    JS_GC(JXScriptRuntime::getInstance()->getRuntime());
    EXPECT_TRUE(runNamed("var kind = typeof world;", "keep.js"));
}

TEST_F(PhysicsWorldWrapperTest, NoScriptContextNoScriptObject)
{
    EXPECT_EQ(makeWorld()->getJsObject(), nullptr);
}

}  // namespace
