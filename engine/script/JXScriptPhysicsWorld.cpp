#include "JXScriptPhysicsWorld.h"

#include "JXBaseScriptContext.h"
#include "JXComponentCollision.h"
#include "JXComponentPhysics3D.h"
#include "JXDebugLog.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityCc.h"
#include "JXModelAsset.h"
#include "JXNativeCall.h"
#include "JXPhysicsFilterBits.h"
#include "JXScriptAssetModel.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptEntity.h"
#include "JXScriptModelWrapper.h"

#include <js/PropertySpec.h>
#include <jsapi.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kResultAttributes = JSPROP_ENUMERATE | JSPROP_PERMANENT;

JXDiscreteDynamicsWorld* worldOf(const JXNativeCall& call)
{
    return dynamic_cast<JXDiscreteDynamicsWorld*>(call.engineObject<JXJsObject>(PhysicsWorldScriptClassRecord()));
}

// ---- Query arguments ----

// What a query's optional third argument selects, in the world's three filter forms.
struct QueryFilter {
    int group = JXPhysicsFilter::kDynamic | JXPhysicsFilter::kStatic | JXPhysicsFilter::kSensor;
    int mask = JXPhysicsFilter::kDynamic | JXPhysicsFilter::kStatic | JXPhysicsFilter::kSensor;
    std::shared_ptr<JXModelAsset> asset;  // the asset form when set
    fw::Node* owner = nullptr;            // the owner form when set
};

// The mask a kind name selects; other names the default. The ray test knows no "kGround".
int maskOfName(const std::string& name, bool withGround)
{
    const std::pair<const char*, int> names[] = {
        {"kSensor", JXPhysicsFilter::kSensor},   {"kEnemy", JXPhysicsFilter::kEnemy},
        {"kPlatform", JXPhysicsFilter::kPlatform}, {"kCoin", JXPhysicsFilter::kCoin},
        {"kCharacter", JXPhysicsFilter::kCharacter},
    };
    for (const auto& [text, mask] : names) {
        if (name == text) {
            return mask;
        }
    }
    if (withGround && name == "kGround") {
        return JXPhysicsFilter::kStatic;
    }
    return QueryFilter().mask;
}

// The filter of the third argument, when there is one. An "Asset Model" or "Entity" object
// whose engine thing is gone reports "null reference"; any other value than a string or those
// two objects "invalid filter, expecting type string/asset/entity". False after a report.
bool readFilter(const JXNativeCall& call, bool withGround, QueryFilter& filter)
{
    if (call.count() < 3) {
        return true;
    }
    JS::HandleValue argument = call.argument(2);
    if (argument.isString()) {
        filter.mask = maskOfName(call.text(2), withGround);
        return true;
    }
    JSObject* object = argument.isObject() ? &argument.toObject() : nullptr;
    if (assetModelScriptClass().isClassOf(object)) {
        filter.asset = modelCast<JXModelAsset>(wrappedModel(call.cx(), argument, assetModelScriptClass()));
        return filter.asset ? true : call.fail("null reference");
    }
    if (EntityScriptClassRecord().isClassOf(object)) {
        filter.owner = dynamic_cast<JXEntityCc*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(object, 0));
        return filter.owner ? true : call.fail("null reference");
    }
    return call.fail("invalid filter, expecting type string/asset/entity");
}

// A sphere query's world, centre, radius and filter; null after a reported failure. A position
// object whose "x", "y" or "z" cannot be read (a getter that throws, reported by the
// conversion) counts as no vector.
JXDiscreteDynamicsWorld* sphereArguments(const JXNativeCall& call, fw::Vec3& centre, float& radius,
                                         QueryFilter& filter)
{
    JXDiscreteDynamicsWorld* world =
        call.checked({.count = 2, .countText = "expecting 2 arguments. position, radius, filter:optional",
                      .kinds = "on", .kindsText = "expecting 1 Vec3 and 1 number argument", .optional = 1},
                     worldOf);
    if (!world) {
        return nullptr;
    }
    if (!toVec3(call.cx(), call.argument(0), centre)) {
        call.fail("expecting 1 Vec3 and 1 number argument");
        return nullptr;
    }
    radius = call.number(1);
    return readFilter(call, true, filter) ? world : nullptr;
}

// ---- Results ----

template <class Component>
JS::Value physicsWorldWrapperValue(const Component* component)
{
    JSObject* wrapper = component ? component->getJsObject() : nullptr;
    return wrapper ? JS::ObjectValue(*wrapper) : JS::NullValue();
}

// A new array of n elements, element i being makeElement(i) (a JS::Value, null when the engine
// could not make it); null when the engine fails.
template <class MakeElement>
JSObject* newArray(JSContext* cx, std::size_t n, MakeElement makeElement)
{
    JS::RootedObject array(cx, JS::NewArrayObject(cx, n));
    if (!array) {
        return nullptr;
    }
    JS::RootedValue element(cx);
    for (std::size_t i = 0; i < n; ++i) {
        element = makeElement(i);
        if (!JS_DefineElement(cx, array, static_cast<uint32_t>(i), element, kResultAttributes)) {
            return nullptr;
        }
    }
    return array;
}

// pair := a new plain object of two properties; false when the engine fails.
bool newPair(JSContext* cx, JS::MutableHandleObject pair, const char* firstName, JS::HandleValue first,
             const char* secondName, JS::HandleValue second)
{
    pair.set(JS_NewPlainObject(cx));
    return pair && JS_DefineProperty(cx, pair, firstName, first, kResultAttributes) &&
           JS_DefineProperty(cx, pair, secondName, second, kResultAttributes);
}

// {"object", "hitPoint"} of one ray hit; null when the engine cannot make it.
template <class Entry>
JS::Value rayHitValue(JSContext* cx, const Entry& entry)
{
    JS::RootedValue object(cx, physicsWorldWrapperValue(entry.component));
    JS::RootedValue point(cx, JS::ObjectOrNullValue(createJsVec3(cx, entry.point)));
    JS::RootedObject hit(cx);
    if (!newPair(cx, &hit, "object", object, "hitPoint", point)) {
        // Like the creating conversions: null in its place, nothing left pending.
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    return JS::ObjectValue(*hit);
}

// {"bodies": [...], "sensors": [...]}: each entry its component's script object, or for a ray
// test its {"object", "hitPoint"} object. False when the engine fails (its error pending).
bool returnCollisions(const JXNativeCall& call, const JXSphereCollisionResult& result, bool withHitPoints)
{
    JSContext* cx = call.cx();
    auto entries = [cx, withHitPoints](const auto& list) {
        return newArray(cx, list.size(), [cx, withHitPoints, &list](std::size_t i) {
            return withHitPoints ? rayHitValue(cx, list[i]) : physicsWorldWrapperValue(list[i].component);
        });
    };
    JS::RootedObject bodies(cx, entries(result.bodies));
    if (!bodies) {
        return false;
    }
    JS::RootedObject sensors(cx, entries(result.sensors));
    if (!sensors) {
        return false;
    }
    JS::RootedValue bodiesValue(cx, JS::ObjectValue(*bodies));
    JS::RootedValue sensorsValue(cx, JS::ObjectValue(*sensors));
    JS::RootedObject collisions(cx);
    return newPair(cx, &collisions, "bodies", bodiesValue, "sensors", sensorsValue) &&
           call.returnObject(collisions);
}

// ---- Queries ----

// A query of the world in the form the filter takes: its owner node, its asset, or else its
// group and mask. query receives those as its last arguments.
template <class Query>
auto queryByFilter(const QueryFilter& filter, Query query)
{
    if (filter.owner) {
        return query(filter.owner);
    }
    if (filter.asset) {
        return query(filter.asset);
    }
    return query(filter.group, filter.mask);
}

bool checkSphereCollision(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    fw::Vec3 centre;
    float radius = 0.0f;
    QueryFilter filter;
    JXDiscreteDynamicsWorld* world = sphereArguments(call, centre, radius, filter);
    if (!world) {
        return false;
    }
    return call.returnBool(queryByFilter(filter, [&](const auto&... selection) {
        return world->checkSphereCollision(centre, radius, selection...);
    }));
}

bool getSphereCollisions(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    fw::Vec3 centre;
    float radius = 0.0f;
    QueryFilter filter;
    JXDiscreteDynamicsWorld* world = sphereArguments(call, centre, radius, filter);
    if (!world) {
        return false;
    }
    const JXSphereCollisionResult result = queryByFilter(filter, [&](const auto&... selection) {
        return world->getSphereCollisions(centre, radius, selection...);
    });
    return returnCollisions(call, result, false);
}

bool rayTest(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXDiscreteDynamicsWorld* world =
        call.checked({.count = 2, .countText = "expecting 3 arguments. from, to, filter:optional", .kinds = "oo",
                      .kindsText = "expecting Vec3 arguments", .optional = 1},
                     worldOf);
    fw::Vec3 from;
    fw::Vec3 to;
    QueryFilter filter;
    if (!world) {
        return false;
    }
    if (!toVec3(cx, call.argument(0), from) || !toVec3(cx, call.argument(1), to)) {
        return call.fail("expecting Vec3 arguments");
    }
    if (!readFilter(call, false, filter)) {
        return false;
    }
    const JXSphereCollisionResult result =
        queryByFilter(filter, [&](const auto&... selection) { return world->rayTest(from, to, selection...); });
    return returnCollisions(call, result, true);
}

// ---- Time controls ----

// "timeWarp" and "timeStep".
bool timeWarp(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXDiscreteDynamicsWorld* world = call.checked(kNoArguments, worldOf);
    return world && call.returnNumber(world->timeWarp);
}

// A non-finite warp is stored as given; the world's step then leaves the simulation alone.
bool setTimeWarp(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXDiscreteDynamicsWorld* world =
        call.checked({.count = 1, .countText = "expecting 1 argument - timeWarp", .kinds = "n",
                      .kindsText = "expecting number argument"},
                     worldOf);
    if (!world) {
        return false;
    }
    world->timeWarp = call.number(0);
    return true;
}

bool subSteps(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXDiscreteDynamicsWorld* world = call.checked(kNoArguments, worldOf);
    return world && call.returnNumber(world->subSteps);
}

// A fraction stays a fraction, and NaN stays NaN (the step takes either as Bullet can). Below 0 the
// world's bodies would stand still, with forces piling up on them; above kMaxSubSteps a frame
// could go on for hours (a billion steps of a billionth of a frame): such a value is kept at the
// nearer end, with one line naming the script's line the first time the world keeps a value there.
bool setSubSteps(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXDiscreteDynamicsWorld* world = call.checked(
        {.count = 1, .countText = "expecting 1 argument - steps", .kinds = "n", .kindsText = "expecting number argument"},
        worldOf);
    if (!world) {
        return false;
    }
    const float steps = call.number(0);
    constexpr float most = JXDiscreteDynamicsWorld::kMaxSubSteps;
    if (!(steps < 0.0f || steps > most)) {
        world->subSteps = steps;
        return true;
    }
    world->subSteps = steps < 0.0f ? 0.0f : most;
    const unsigned end = steps < 0.0f ? 1u : 2u;
    if ((world->keptSubStepsLogged & end) != 0) {
        return true;
    }
    world->keptSubStepsLogged |= end;
    JS::AutoFilename fileName;
    unsigned line = 0;
    JS::DescribeScriptedCaller(cx, &fileName, &line);
    debugLog("JS Warning [%s] - setSubSteps(%g): the physics world takes 0 to %g steps a frame; kept at %g",
             JXBaseScriptContext::scriptPlace(fileName.get(), line).c_str(), static_cast<double>(steps),
             static_cast<double>(most), static_cast<double>(world->subSteps));
    return true;
}

// The time warp under another name, without a kind check: a value that is not a number leaves
// the warp as it was and the call succeeds.
bool setTimeStep(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXDiscreteDynamicsWorld* world =
        call.checked({.count = 1, .countText = "expecting 1 argument - timeStep"}, worldOf);
    if (!world) {
        return false;
    }
    if (call.isNumber(0)) {
        world->timeWarp = call.number(0);
    }
    return true;
}

const JSFunctionSpec kPhysicsWorldFunctions[] = {
    JS_FN("checkSphereCollision", checkSphereCollision, 2, kScriptFunctionAttributes),
    JS_FN("getSphereCollisions", getSphereCollisions, 2, kScriptFunctionAttributes),
    JS_FN("rayTest", rayTest, 2, kScriptFunctionAttributes),
    JS_FN("timeWarp", timeWarp, 0, kScriptFunctionAttributes),
    JS_FN("setTimeWarp", setTimeWarp, 1, kScriptFunctionAttributes),
    JS_FN("subSteps", subSteps, 0, kScriptFunctionAttributes),
    JS_FN("setSubSteps", setSubSteps, 1, kScriptFunctionAttributes),
    JS_FN("timeStep", timeWarp, 0, kScriptFunctionAttributes),
    JS_FN("setTimeStep", setTimeStep, 1, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr const char* kSphereQueryArguments =
    "position: Vec3, the sphere's centre in model units; radius: number, model units; filter: string (\"kSensor\", "
    "\"kEnemy\", \"kPlatform\", \"kCoin\", \"kCharacter\", \"kGround\"), Asset Model (that asset's entities) or "
    "Entity (that entity); left out: everything";

static_assert(JXDiscreteDynamicsWorld::kMaxSubSteps == 100.0f, "the description of setSubSteps names the limit");

constexpr JXScriptFunctionDescription kPhysicsWorldDescriptions[] = {
    {"checkSphereCollision", "position, radius, [filter]", kSphereQueryArguments,
     "whether anything the filter takes is in the sphere, a boolean"},
    {"getSphereCollisions", "position, radius, [filter]", kSphereQueryArguments,
     "{bodies, sensors}: arrays of the ComponentPhysics3D and ComponentCollision objects in the sphere"},
    {"rayTest", "from, to, [filter]",
     "from, to: Vec3, the ray's ends in model units; filter: as for checkSphereCollision, without \"kGround\"",
     "{bodies, sensors}: arrays of {object, hitPoint} for what the ray meets (object the component, hitPoint a "
     "JSVec3 in model units)"},
    {"timeWarp", "", "", "how fast physics runs against the clock, a number (1 as made)"},
    {"setTimeWarp", "warp", "warp: number, 1 for real time", ""},
    {"subSteps", "", "", "the physics steps per frame, a number"},
    {"setSubSteps", "steps",
     "steps: number, 0 to 100 (0, a fraction below 1 or NaN: one step of the frame's whole time; below 0 it is kept "
     "at 0, above 100 at 100, and the log names the line the first time)",
     ""},
    {"timeStep", "", "", "the same as timeWarp"},
    {"setTimeStep", "warp", "warp: number, as setTimeWarp takes it (another value changes nothing)", ""},
};

constexpr JXScriptClassDescription kPhysicsWorldDescription{
    "The physics world of a 3D scene; positions in model units. From `scene.physicsWorld()`; "
    "`new Physics World()` makes none.",
    kPhysicsWorldDescriptions};

}  // namespace

JXScriptClass& PhysicsWorldScriptClassRecord()
{
    static JXScriptClass record("Physics World", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installPhysicsWorldClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return PhysicsWorldScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kPhysicsWorldFunctions,
                                                   nullptr, kPhysicsWorldDescription);
}
