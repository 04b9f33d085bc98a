// Script-visible engine objects and the rules of natives: wrappers and their lifetime, the
// order and outcomes of checks, plain wrappers with weak handles, kept script callbacks.
#include "fixtures/ScriptTestSupport.h"

#include "JXJsObject.h"
#include "JXLivenessToken.h"
#include "JXModelScreen.h"
#include "JXNativeCall.h"
#include "JXPlainWrapper.h"
#include "JXScriptCallback.h"
#include "JXScriptClass.h"
#include "JXScriptQuaternion.h"
#include "JXScriptSharedNatives.h"

#include <js/Object.h>

#include <memory>

namespace {

// Both counters belong to the process, not to a test. SetUp zeroes them after a collection, so
// wrappers left over from earlier work do not count in the test that follows.
int s_wrappersFinalized = 0;
int s_plainWrappersFinalized = 0;

void countWrapper(JS::GCContext*, JSObject*) { ++s_wrappersFinalized; }

JXScriptClass& thingClass()
{
    // A function-local static gives one record for the process. Installing, making wrappers and
    // checking receivers must all refer to this same record, so always go through the function
    // instead of building a second record with the same name.
    static JXScriptClass record("TestThing", JXScriptClass::Kind::kWrapper, countWrapper);
    return record;
}

JXScriptClass& specialThingClass()
{
    static JXScriptClass record("TestSpecialThing", JXScriptClass::Kind::kWrapper, countWrapper);
    return record;
}

// An engine object with a script class of its own; it answers "name" as a component does.
class TestThing : public JXJsObject {
public:
    // The wrapper is made during construction, so a context with this class installed must already
    // exist. The fixture's SetUp sees to that by calling context().
    explicit TestThing(std::shared_ptr<JXModel> model) : m_model(std::move(model)) { createJsObject(thingClass()); }
    const std::shared_ptr<JXModel>& getModel() const { return m_model; }

    // The starting value is behind the expected results below: check(3, 'a') gives 2.0 x 3 = 6.
    double factor = 2.0;

private:
    std::shared_ptr<JXModel> m_model;
};

// A subclass that makes its own wrapper after its base made one.
class TestSpecialThing : public TestThing {
public:
    explicit TestSpecialThing(std::shared_ptr<JXModel> model) : TestThing(std::move(model))
    {
        // Runs after the TestThing constructor has already made a wrapper. The second call takes
        // its place, and the first wrapper is left for the collector.
        createJsObject(specialThingClass());
    }
};

// "check" (n: number, s: string): factor x n; shared by both classes.
bool checkNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The checks run in a fixed order: argument count, then argument kinds with one letter per
    // argument, then the receiver. With a removed object, check('a') therefore reports the count,
    // check('a', 'b') the kinds, and only check(1, 'b') the null reference.
    auto* thing = call.checked({.count = 2,
                                .countText = "expecting 2 arguments",
                                .kinds = "ns",
                                .kindsText = "expecting number and string arguments"},
                               [](const JXNativeCall& checkedCall) {
                                   // The native sits on both prototypes, so both classes must be
                                   // listed. With one of them left out, its live objects would be
                                   // answered with a null reference.
                                   return checkedCall.engineObject<TestThing>({&thingClass(), &specialThingClass()});
                               });
    // The failed check has already set the exception with its text, so returning false is enough
    // to pass it on to the script.
    if (!thing) {
        return false;
    }
    return call.returnNumber(thing->factor * call.numberAsDouble(0));
}

// Quiet without an engine object; no result of its own either way.
bool quietNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // No exception is raised for a missing engine object. Returning true without setting a result
    // gives the script undefined, for a live object and a removed one alike.
    if (auto* thing = call.engineObject<TestThing>(thingClass())) {
        thing->factor += 1.0;
    }
    return true;
}

bool percentNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The text holds format directives on purpose. It must reach the script unchanged, as "%d of
    // %s", with no arguments read for it.
    return JXNativeCall(cx, argc, vp).fail("%d of %s");
}

// Fails with no exception pending, so a script's catch block has nothing to receive and the script
// ends there.
bool stopObjectNative(JSContext* cx, unsigned argc, JS::Value* vp) { return JXNativeCall(cx, argc, vp).stop(); }

bool getFactor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    auto* thing = call.engineObject<TestThing>(thingClass());
    // Reading the property of a removed object is no error: the getter succeeds and leaves the
    // result undefined.
    return thing ? call.returnNumber(thing->factor) : true;
}

bool setFactor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    auto* thing = call.engineObject<TestThing>(thingClass());
    // A value that is not a number is ignored without an exception, and the old factor stays.
    if (thing && call.isNumber(0)) {
        thing->factor = call.numberAsDouble(0);
    }
    return true;
}

// Both properties read the same factor. The setter of readOnly stores nothing, so an assignment is
// accepted without effect: after (live.readOnly = 9) the property still reads 5 when factor is 5.
const JSPropertySpec kThingProperties[] = {
    JS_PSGS("factor", getFactor, setFactor, kScriptPropertyAttributes),
    JS_PSGS("readOnly", getFactor, scriptNoConstructor, kScriptPropertyAttributes),
    JS_PS_END,
};

const JSFunctionSpec kThingFunctions[] = {
    JS_FN("check", checkNative, 2, kScriptFunctionAttributes),
    JS_FN("quiet", quietNative, 0, kScriptFunctionAttributes),
    JS_FN("percent", percentNative, 0, kScriptFunctionAttributes),
    JS_FN("stop", stopObjectNative, 0, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<TestThing>, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// check is the same native as in kThingFunctions, which is why it has to accept receivers of both
// classes.
const JSFunctionSpec kSpecialThingFunctions[] = {
    JS_FN("check", checkNative, 2, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// Plain wrappers: of a model, and of an engine object that carries a liveness token.
struct TestPath {
    TestPath() : token(this) {}
    // Members are destroyed in reverse order, so name would go before token. Resetting the token
    // in the destructor body ends the weak handles while the whole object is still there.
    ~TestPath() { token.reset(); }
    JXLivenessToken<TestPath> token;
    std::string name = "path";
};

template <class Target>
void countPlainWrapper(JS::GCContext* gcx, JSObject* object)
{
    // The count is only an addition for the tests. The wrapper's own finalizer must still be
    // called, because it frees the weak handle that the wrapper holds.
    ++s_plainWrappersFinalized;
    JXPlainWrapper<Target>::finalize(gcx, object);
}

JXScriptClass& modelWrapperClass()
{
    static JXScriptClass record("TestModel", JXScriptClass::Kind::kOwning, countPlainWrapper<JXModel>);
    return record;
}

JXScriptClass& pathWrapperClass()
{
    static JXScriptClass record("TestPath", JXScriptClass::Kind::kOwning, countPlainWrapper<TestPath>);
    return record;
}

// Weak, so that a test can end the target by dropping its own pointer while script wrappers of it
// still exist.
std::weak_ptr<JXModel> s_wrappedModel;
std::weak_ptr<TestPath> s_wrappedPath;

bool wrapModelNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // When the target is already gone, create makes no wrapper and the script receives null, not
    // an exception.
    return call.returnObject(JXPlainWrapper<JXModel>::create(cx, modelWrapperClass(), s_wrappedModel));
}

bool wrapPathNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    return call.returnObject(JXPlainWrapper<TestPath>::create(cx, pathWrapperClass(), s_wrappedPath));
}

// "nameOf" (plain wrapper): the target's name.
template <class Target>
bool plainNameNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 1) {
        return call.fail("expecting 1 argument");
    }
    // The expected class goes along with the argument, so a wrapper of the other class, or a plain
    // object, yields no target instead of having its slot read as the wrong type.
    const JXScriptClass& scriptClass = std::is_same_v<Target, JXModel> ? modelWrapperClass() : pathWrapperClass();
    // The shared pointer keeps the target alive until its name has been copied into the result. A
    // target that has ended comes back empty and takes the same path as a wrong class.
    const std::shared_ptr<Target> target = JXPlainWrapper<Target>::target(cx, call.argument(0), scriptClass);
    if (!target) {
        return call.fail("null reference");
    }
    // The branch must be chosen at compile time: a model has getName() and a TestPath has a name
    // field, so neither branch compiles for both types.
    if constexpr (std::is_same_v<Target, JXModel>) {
        return call.returnText(target->getName());
    } else {
        return call.returnText(target->name);
    }
}

// Callbacks the engine keeps.
std::unique_ptr<JXScriptCallback> s_kept;
// Both slots hold on to script functions, so TearDown empties them before the base fixture takes
// its turn.
std::unique_ptr<JXScriptCallback> s_oneShot;

template <JXScriptCallback::Lifetime kLifetime>
bool keepCallbackNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The lifetime picks the slot, and the assignment below destroys the callback that was there.
    // A second keep() thus replaces the first, while a callback from once() is left alone.
    auto& slot = kLifetime == JXScriptCallback::Lifetime::kKept ? s_kept : s_oneShot;
    slot = std::make_unique<JXScriptCallback>(cx, call.argument(0), kLifetime);
    return true;
}

// The arguments (n, "x").
JXScriptCallback::ArgumentMaker numberAndText(int n)
{
    // n is captured by value because the maker outlives this call. Making the string or growing
    // the vector can run out of memory, and the result is then false.
    return [n](JSContext* cx, JS::RootedValueVector& arguments) {
        JSString* text = JS_NewStringCopyZ(cx, "x");
        return text && arguments.append(JS::Int32Value(n)) && arguments.append(JS::StringValue(text));
    };
}

// The test classes are in no reference.
constexpr JXScriptClassDescription kUndescribed{"", {}};

void installTestClasses(JSContext* cx, JS::HandleObject global)
{
    // ASSERT_TRUE returns from this function only. A failed installation is recorded and skips the
    // classes and globals after it, but the caller goes on.
    ASSERT_TRUE(thingClass().install(cx, global, scriptNoConstructor, kThingProperties, kThingFunctions, nullptr,
                                     kUndescribed));
    ASSERT_TRUE(specialThingClass().install(cx, global, scriptNoConstructor, nullptr, kSpecialThingFunctions, nullptr,
                                            kUndescribed));
    ASSERT_TRUE(installQuaternionClass(cx, global));
    // Holds nothing but the end marker: the plain wrapper classes have no methods, and their
    // targets are read through the global functions below.
    static const JSFunctionSpec modelFunctions[] = {JS_FS_END};
    ASSERT_TRUE(
        modelWrapperClass().install(cx, global, scriptNoConstructor, nullptr, modelFunctions, nullptr, kUndescribed));
    ASSERT_TRUE(
        pathWrapperClass().install(cx, global, scriptNoConstructor, nullptr, modelFunctions, nullptr, kUndescribed));
    static const JSFunctionSpec globals[] = {
        JS_FN("wrapModel", wrapModelNative, 0, 0),
        JS_FN("wrapPath", wrapPathNative, 0, 0),
        JS_FN("modelName", plainNameNative<JXModel>, 1, 0),
        JS_FN("pathName", plainNameNative<TestPath>, 1, 0),
        JS_FN("keep", keepCallbackNative<JXScriptCallback::Lifetime::kKept>, 1, 0),
        JS_FN("once", keepCallbackNative<JXScriptCallback::Lifetime::kOneShot>, 1, 0),
        JS_FS_END,
    };
    ASSERT_TRUE(JS_DefineFunctions(cx, global, globals));
}

std::shared_ptr<JXModel> namedModel(const std::string& name)
{
    auto model = JXModelScreen::create();
    model->setName(name);
    return model;
}

}  // namespace

class JXJsObjects : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Must be set before context() is called, because the classes are installed while the
        // context is made.
        installer = installTestClasses;
        context();
        // Collects what earlier work left behind before the counters are zeroed. In the other
        // order, those finalizers could run during a test and spoil its exact counts.
        JS_GC(cx());
        s_wrappersFinalized = 0;
        s_plainWrappersFinalized = 0;
    }
    void TearDown() override
    {
        // The callbacks go first, while the context and the engine they belong to are still in
        // place.
        s_kept.reset();
        s_oneShot.reset();
        ScriptTest::TearDown();
    }
};

TEST_F(JXJsObjects, AWrapperOutlivesItsEngineObjectWithoutIt)
{
    auto thing = std::make_unique<TestThing>(namedModel("Brain"));
    ASSERT_NE(thing->getJsObject(), nullptr);
    EXPECT_EQ(thing->getScriptContext(), &context());
    // From here on the global property keeps the wrapper alive, independent of the engine object's
    // own root.
    withGlobal("kept", thing->getJsObject());
    EXPECT_EQ(outcome("[kept.isRemoved(), kept.name(), kept.check(3, 'a')]"), R"([false,"Brain",6])");

    // Destroying the engine object detaches it from the wrapper. Natives called on the wrapper now
    // find no object: isRemoved answers true and check throws.
    thing.reset();
    EXPECT_EQ(outcome("kept.isRemoved()"), "true");
    EXPECT_EQ(outcome("kept.check(3, 'a')"), "throws: null reference");
    JS_GC(cx());
    EXPECT_EQ(s_wrappersFinalized, 0) << "the script still holds the wrapper";
    EXPECT_EQ(outcome("[kept.isRemoved(), kept instanceof TestThing]"), "[true,true]");
    EXPECT_EQ(outcome("kept.name()"), "throws: null reference");
}

TEST_F(JXJsObjects, ASubclassWrapperReplacesTheBaseWrapper)
{
    // Construction makes two wrappers, one in each constructor. Only the second is still rooted,
    // so the collection below finalizes exactly one.
    TestSpecialThing special(namedModel("Special"));
    JS_GC(cx());
    EXPECT_EQ(s_wrappersFinalized, 1) << "the base's wrapper was no longer rooted";
    ASSERT_NE(special.getJsObject(), nullptr);
    EXPECT_STREQ(JS::GetClass(special.getJsObject())->name, "TestSpecialThing");
    withGlobal("special", special.getJsObject());
    EXPECT_EQ(outcome("[special.check(2, 'b'), special.isRemoved()]"), "[4,false]");
}

TEST_F(JXJsObjects, ObjectsWithoutContextOrPrototypeHaveNoWrapper)
{
    struct Bare : JXJsObject {
        explicit Bare(JXBaseScriptContext* context) : JXJsObject(context) {}
    };
    Bare noContext(nullptr);
    noContext.createJsObject(thingClass());
    EXPECT_EQ(noContext.getJsObject(), nullptr);

    static JXScriptClass notInstalled("NotInstalled", JXScriptClass::Kind::kWrapper);
    // The constructor gives this object a TestThing wrapper first. The call with the class that
    // was not installed must leave it with none, not with the earlier one.
    TestThing thing(nullptr);
    thing.createJsObject(notInstalled);
    EXPECT_EQ(thing.getJsObject(), nullptr) << "no wrapper for a class without prototype";
}

// Engine objects below the script layer name their class: the installed class of that name makes
// the wrapper; a name no installed class has leaves the object without one.
TEST_F(JXJsObjects, AScriptClassNameMakesTheWrapperOfTheInstalledClass)
{
    TestThing thing(namedModel("ByName"));
    thing.createJsObject("TestSpecialThing");
    ASSERT_NE(thing.getJsObject(), nullptr);
    EXPECT_STREQ(JS::GetClass(thing.getJsObject())->name, "TestSpecialThing");
    withGlobal("byName", thing.getJsObject());
    EXPECT_EQ(outcome("byName.check(2, 'b')"), "4");

    // A failed lookup also takes away the wrapper the object had. The script still holds that
    // wrapper as byName, and it now reports itself removed.
    thing.createJsObject("No Such Class");
    EXPECT_EQ(thing.getJsObject(), nullptr);
    EXPECT_EQ(outcome("byName.isRemoved()"), "true") << "the replaced wrapper lost its engine object";
}

TEST_F(JXJsObjects, ChecksComeInOrderAndEndInOneOfThreeWays)
{
    TestThing live(namedModel("Live"));
    // The global property keeps this object's wrapper after the reset below, which gives the cases
    // a receiver of the right class with no engine object.
    auto gone = std::make_unique<TestThing>(nullptr);
    withGlobal("live", live.getJsObject());
    withGlobal("dead", gone->getJsObject());
    gone.reset();
    ASSERT_TRUE(context().evaluate("var q = new Quaternion();"));

    struct Case {
        const char* expression;
        const char* outcome;
    };
    // The cases share one live object, so their order matters. check(1.5, 'b') expects 2.0 x 1.5 =
    // 3 and must come before live.quiet(), which raises the factor to 3. The setter case then
    // stores 5, which the case after it reads back.
    const Case cases[] = {
        {"live.check(1)", "throws: expecting 2 arguments"},
        {"live.check(1, 'b', 2)", "throws: expecting 2 arguments"},
        {"dead.check('a')", "throws: expecting 2 arguments"},
        {"dead.check('a', 'b')", "throws: expecting number and string arguments"},
        {"dead.check(1, 'b')", "throws: null reference"},
        {"live.check(true, 'b')", "throws: expecting number and string arguments"},
        {"live.check(null, 'b')", "throws: expecting number and string arguments"},
        {"live.check(1.5, 'b')", "3"},
        {"dead.name(1)", "throws: expecting 0 arguments"},
        {"dead.name()", "throws: null reference"},
        {"dead.isRemoved(1)", "throws: expecting 0 arguments"},
        // Borrowed onto receivers of other classes: no engine object is read.
        {"TestThing.prototype.check.call(q, 1, 'a')", "throws: null reference"},
        {"TestThing.prototype.check.call({}, 1, 'a')", "throws: null reference"},
        {"TestThing.prototype.check.call(5, 1, 'a')", "throws: null reference"},
        {"TestThing.prototype.name.call(q)", "throws: null reference"},
        {"TestThing.prototype.isRemoved.call(q)", "true"},
        {"TestThing.prototype.check.call(TestThing.prototype, 1, 'a')", "throws: null reference"},
        // A reported text is never a format.
        {"live.percent()", "throws: %d of %s"},
        // No result of its own: undefined, not the function.
        {"live.quiet()", "undefined"},
        {"dead.quiet()", "undefined"},
        {"Object.getOwnPropertyDescriptor(TestThing.prototype, 'factor').set.call(live, 5)", "undefined"},
        {"[live.factor, (live.readOnly = 9), live.readOnly]", "[5,9,5]"},
        {"new TestThing()", "undefined"},
        {"TestThing()", "undefined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        logLines.clear();
        EXPECT_EQ(outcome(c.expression), c.outcome);
        // The outcome is handed to the script as an exception or a value, so no case may also
        // write a log line.
        EXPECT_TRUE(logLines.empty()) << ::testing::PrintToString(logLines);
    }
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(JXJsObjects, ASilentStopEndsTheScriptWithoutAnythingToCatchOrLog)
{
    TestThing live(namedModel("Live"));
    withGlobal("live", live.getJsObject());
    logLines.clear();
    // Both flags are set to false before the stop. Afterwards they show that neither the rest of
    // the try block nor the catch block ran.
    EXPECT_FALSE(context().evaluate("var caught = false, after = false;"
                                    "try { live.stop(); after = true; } catch (e) { caught = true; }"));
    EXPECT_TRUE(logLines.empty()) << ::testing::PrintToString(logLines);
    EXPECT_TRUE(hookLines.empty());
    EXPECT_EQ(outcome("[caught, after]"), "[false,false]");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(JXJsObjects, PlainWrappersLoseTheirTargetWithoutReadingFreedMemory)
{
    auto model = namedModel("Hero");
    auto path = std::make_shared<TestPath>();
    s_wrappedModel = model;
    s_wrappedPath = path;
    // Each call makes a new wrapper, so m and m2 are different objects for the same model, and
    // three wrappers exist in all.
    ASSERT_TRUE(context().evaluate("var m = wrapModel(), p = wrapPath(), m2 = wrapModel();"));
    EXPECT_EQ(outcome("[modelName(m), pathName(p), m === m2, m instanceof TestModel]"), R"(["Hero","path",false,true])");
    EXPECT_EQ(outcome("modelName(p)"), "throws: null reference") << "the class is checked before the slot is read";
    EXPECT_EQ(outcome("modelName({})"), "throws: null reference");

    // These were the only owning pointers, so both targets end here while their wrappers stay
    // reachable from the script.
    model.reset();
    path.reset();
    EXPECT_EQ(outcome("modelName(m)"), "throws: null reference");
    EXPECT_EQ(outcome("pathName(p)"), "throws: null reference");
    EXPECT_EQ(outcome("wrapModel()"), "null") << "no wrapper of a target that is gone";

    // Clearing the three globals makes the wrappers collectable. The wrapModel() call above
    // returned null and made none, so the count stays at three.
    ASSERT_TRUE(context().evaluate("m = p = m2 = null;"));
    JS_GC(cx());
    EXPECT_EQ(s_plainWrappersFinalized, 3) << "each finalizer frees its handle";
}

TEST_F(JXJsObjects, AOneShotCallbackRunsOnceAndReleasesItsRoots)
{
    ASSERT_TRUE(context().evaluate("var calls = []; once(function (n, s) { calls.push([n, s, this === globalThis]); });"));
    ASSERT_TRUE(s_oneShot);
    EXPECT_FALSE(s_oneShot->isReleased());
    // The callback releases its roots during this call, so the call with 8 does nothing and the
    // array keeps the single entry for 7.
    s_oneShot->call(numberAndText(7));
    EXPECT_TRUE(s_oneShot->isReleased());
    s_oneShot->call(numberAndText(8));
    EXPECT_EQ(outcome("calls"), R"([[7,"x",true]])");
}

TEST_F(JXJsObjects, AKeptCallbackRunsUntilReplacedAndAThrowIsLogged)
{
    ASSERT_TRUE(context().evaluate("var calls = []; keep(function (n) { calls.push('first ' + n); });"));
    s_kept->call(numberAndText(1));
    s_kept->call(numberAndText(2));
    EXPECT_FALSE(s_kept->isReleased());
    // Replaces the kept callback in its slot, so the next call reaches only the second function.
    ASSERT_TRUE(context().evaluate("keep(function (n) { calls.push('second ' + n); });"));
    s_kept->call(numberAndText(3));
    EXPECT_EQ(outcome("calls"), R"(["first 1","first 2","second 3"])");

    ASSERT_TRUE(context().evaluate("keep(function () { calls.push('thrown'); throw new Error('callback failed'); });"));
    logLines.clear();
    // Throwing does not release a kept callback. The second call runs the function again, which
    // gives two log lines and two more entries in calls.
    s_kept->call();
    s_kept->call();
    EXPECT_EQ(count(logLines, "E: callback failed"), 2);
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    // The value is accepted when it is stored, and only the call fails. It adds no entry, so calls
    // ends with five: "first 1", "first 2", "second 3" and "thrown" twice.
    ASSERT_TRUE(context().evaluate("keep(5);"));
    logLines.clear();
    s_kept->call();
    EXPECT_EQ(logLines.size(), 1u) << "a value that is not a function fails and is logged";
    EXPECT_EQ(outcome("calls.length"), "5");
}

// An engine object that outlives the script context and the engine context (destroyed at exit
// in no set order) finds its root already dropped by the engine and touches nothing.
TEST_F(JXJsObjects, AnObjectOutlivingTheEngineContextIsDestroyedSafely)
{
    // No model is needed, because the test never asks for the name.
    auto survivor = std::make_unique<TestThing>(nullptr);
    ASSERT_NE(survivor->getJsObject(), nullptr);
    // The script context goes before the runtime, while the engine object still exists. This is
    // the exit order that its destructor has to cope with.
    dropContext();
    JXScriptRuntime::destroyInstanceForTesting();
    EXPECT_EQ(survivor->getJsObject(), nullptr);
    // The destructor runs here with no engine left, so it must not try to unroot or detach a
    // wrapper.
    survivor.reset();
    // Makes a runtime again, so that one exists for TearDown and for the tests that follow in this
    // process.
    JXScriptRuntime::getInstance();
}
