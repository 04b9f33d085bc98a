/*
 * Gives scripts the class "Scene", a wrapper around the 3D screen being played, together with the
 * natives behind its methods. Plain functions over a JXScreenScene3D become natives through
 * sceneNative, sceneGetter and sceneSetter, which look up the screen behind the receiver;
 * functions that need their own order of checks build a JXNativeCall themselves. A check that
 * fails reports through the call and the native returns false, so nothing after it runs. Scores
 * live in JXPScoreTable and not in the screen: the scene's record is found by the name of its
 * model, and the global one needs no screen. installSceneClass hands the function table and its
 * descriptions to the class record that the receiver lookup also uses.
 */
#include "JXScriptScene.h"

#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCameraCc.h"
#include "JXEntityCc.h"
#include "JXModelAsset.h"
#include "JXModelScene.h"
#include "JXObjectNatives.h"
#include "JXPScoreTable.h"
#include "JXScenePath.h"
#include "JXScreenScene3D.h"
#include "JXScriptAssetModel.h"
#include "JXScriptClass.h"
#include "JXScriptEntity.h"
#include "JXScriptLevelSector.h"
#include "JXScriptConversion.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptScenePath.h"

#include <js/Object.h>
#include <js/PropertySpec.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// ---- Receivers and arguments ----

JXScreenScene3D* sceneOf(const JXNativeCall& call)
{
    // The record passed here must be the one that installSceneClass installs, since it tells a
    // Scene receiver from other objects. The result can be null, which sceneOrFail turns into a
    // script error.
    return call.engineObject<JXScreenScene3D>(SceneScriptClassRecord());
}

bool isObjectOf(const JXScriptClass& scriptClass, JS::HandleValue value)
{
    // The order matters: toObject may only be called on a value that holds an object, so numbers,
    // strings, null and undefined have to drop out first.
    return value.isObject() && scriptClass.isClassOf(&value.toObject());
}

// Tells "not an Entity at all" apart from "an Entity whose node is gone", which sceneEntityOf
// alone cannot do as it returns null for both. Callers test this first and so can answer the two
// cases differently.
bool sceneIsEntityObject(JS::HandleValue value) { return isObjectOf(EntityScriptClassRecord(), value); }

// The entity node of an "Entity" object; null for any other value and once the entity is gone.
JXEntityCc* sceneEntityOf(JS::HandleValue value)
{
    // The class has to be known before slot 0 is read as a pointer: what a slot holds depends on
    // the class, and a LevelSector keeps a number there.
    if (!sceneIsEntityObject(value)) {
        return nullptr;
    }
    // An empty slot reads as null here, and dynamic_cast passes null through, so a wrapper that
    // has lost its entity needs no test of its own. The slot is read as the base type JXJsObject,
    // and the cast also gives null when the object behind it is not a JXEntityCc.
    return dynamic_cast<JXEntityCc*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(&value.toObject(), 0));
}

// A "LevelSector" object holds the instance id of its level section as a number in slot 0.
bool levelSectorId(JS::HandleValue value, int& id)
{
    if (!isObjectOf(LevelSectorScriptClassRecord(), value)) {
        return false;
    }
    // An object of the right class can still have no number in its slot. It then counts as no
    // level section, and id keeps the value the caller gave it, because id is written only on
    // success.
    const JS::Value slot = JS::GetReservedSlot(&value.toObject(), 0);
    if (!slot.isNumber()) {
        return false;
    }
    id = truncateToInt(slot.toNumber());
    return true;
}

// The script object of an engine object, or null when there is no engine object or it has no
// script object yet. The returned value is not rooted, so a caller must root it or hand it on
// before anything else allocates in the engine.
JS::Value sceneWrapperValue(const JXJsObject* object)
{
    JSObject* wrapper = object ? object->getJsObject() : nullptr;
    return wrapper ? JS::ObjectValue(*wrapper) : JS::NullValue();
}

// Binds sceneOf into the shared native templates, so that a function of the form (call, screen) or
// a member of the screen becomes a complete JSNative. Expected is a reference used as a template
// argument and must therefore name an object with static storage, which is why the argument
// descriptions used this way are constants at namespace scope and not written in place.
template <const JXExpectedArguments& Expected, auto Act>
constexpr JSNative sceneNative = objectNative<sceneOf, Expected, Act>;
// For functions that take no arguments and whose result becomes the script's value. Get may be a
// member function of the screen or a free function over it, as sceneName and sceneGravity are.
template <auto Get>
constexpr JSNative sceneGetter = objectGetter<sceneOf, Get>;
// For functions that change the screen and give nothing back. Set receives converted arguments and
// not the call, so it has no means of reporting an error: a setter that must refuse a value can
// only ignore it, as sceneSetGravity does.
template <const JXExpectedArguments& Expected, auto Set>
constexpr JSNative sceneSetter = objectSetter<sceneOf, Expected, Set>;

// The screen after a check that needs nothing of the arguments yet (the count only).
JXScreenScene3D* sceneOrFail(const JXNativeCall& call)
{
    // A null result means that the error has already been reported. The caller only has to return
    // false and must not report a second one.
    JXScreenScene3D* screen = sceneOf(call);
    if (!screen) {
        call.fail("null reference");
    }
    return screen;
}

// ---- Entities and objects ----

constexpr JXExpectedArguments kAssetName{
    .count = 1, .countText = "Expecting 1 argument - string name", .kinds = "s", .kindsText = "expecting string name"};

bool find(const JXNativeCall& call, JXScreenScene3D& screen)
{
    // The text can be read without a further test because kAssetName makes the wrapper check the
    // argument's kind before this function is entered.
    const auto found = screen.findEntitiesByAssetName(call.text(0));
    return call.returnList(found.size(), [&](std::size_t i) { return sceneWrapperValue(found[i]); });
}

bool findFirst(const JXNativeCall& call, JXScreenScene3D& screen)
{
    const auto found = screen.findEntitiesByAssetName(call.text(0));
    // The empty case needs its own branch, since front() on an empty container is undefined.
    return found.empty() ? call.returnNull() : call.returnWrapper(found.front());
}

bool entities(const JXNativeCall& call, JXScreenScene3D& screen)
{
    // Entities without a script object are left out, so the script's array has no holes or nulls
    // for them: of five entities with two unwrapped, the array has length 3. They are gathered
    // first because returnList has to be told the length before it asks for the elements.
    std::vector<const JXJsObject*> wrapped;
    for (const JXEntityCc* entity : screen.getEntities()) {
        if (entity->getJsObject()) {
            wrapped.push_back(entity);
        }
    }
    return call.returnList(wrapped.size(), [&](std::size_t i) { return sceneWrapperValue(wrapped[i]); });
}

bool characters(const JXNativeCall& call, JXScreenScene3D& screen)
{
    // Unlike entities, this does not filter: an actor without a script object keeps its place in
    // the array and appears there as null.
    const std::vector<JXEntityAssetCc*> actors = screen.getActorEntities();
    return call.returnList(actors.size(), [&](std::size_t i) { return sceneWrapperValue(actors[i]); });
}

// What create and createGlobal are asked to place: a named asset, or the model of an "Asset
// Model" object (empty when that model is gone).
struct AssetRequest {
    // Selects which of the two other fields counts. It is needed because an empty model is a
    // possible request of its own and so cannot stand for "a name was given".
    bool byName = false;
    std::string name;
    std::shared_ptr<JXModelAsset> model;
};

bool readAssetRequest(const JXNativeCall& call, AssetRequest& request)
{
    // A string is always taken as an asset name. Only a value that is no string is tested for
    // being an Asset Model.
    if (call.isString(0)) {
        request.byName = true;
        request.name = call.text(0);
        return true;
    }
    if (isObjectOf(assetModelScriptClass(), call.argument(0))) {
        // A model that is gone does not fail here: the request succeeds with an empty pointer,
        // which createEntity passes on to createEntityFromAsset.
        request.model = modelCast<JXModelAsset>(wrappedModel(call.cx(), call.argument(0), assetModelScriptClass()));
        return true;
    }
    return call.fail("1st argument - expecting string asset name or Asset");
}

// The parent of create: an entity, the node of a laid-out level section, or none (the screen)
// for any other object. False after a reported failure.
bool readCreateParent(const JXNativeCall& call, JXScreenScene3D* screen, fw::Node*& parent)
{
    parent = nullptr;
    // Only leaving the argument out selects the screen without a test. An explicit null or
    // undefined counts as an argument, is not an object, and ends in the error below.
    if (call.count() < 2) {
        return true;
    }
    JS::HandleValue value = call.argument(1);
    if (!value.isObject()) {
        return call.fail("2nd argument - expecting parent entity or level");
    }
    if (sceneIsEntityObject(value)) {
        // The value is known to be an Entity, so a null parent can only mean that its node is
        // gone. That is an error and does not fall back to the screen, which would place the new
        // entity somewhere the script did not ask for.
        parent = sceneEntityOf(value);
        return parent ? true : call.fail("null reference");
    }
    // The object holds only an id, so the node is looked up afresh on each call. A screen without
    // a path and a section the path has no node for end in the same "null reference".
    if (int id = 0; levelSectorId(value, id)) {
        JXScenePath* path = screen->getScenePath();
        parent = path ? path->getSectorNode(id) : nullptr;
        return parent ? true : call.fail("null reference");
    }
    return true;
}

// The parent of createGlobal and clone: an "Entity" object whose entity lives, when given.
bool readEntityParent(const JXNativeCall& call, fw::Node*& parent)
{
    parent = nullptr;
    if (call.count() < 2) {
        return true;
    }
    // Stricter than readCreateParent: a LevelSector or any other object is refused here and does
    // not stand for the screen.
    if (!sceneIsEntityObject(call.argument(1))) {
        return call.fail("2nd argument - expecting parent entity");
    }
    parent = sceneEntityOf(call.argument(1));
    return parent ? true : call.fail("null reference");
}

// No kinds are given, because each of the two arguments may be of several kinds. readAssetRequest
// and the parent readers test them and have error texts of their own.
constexpr JXExpectedArguments kCreateArguments{
    .count = 1, .countText = "expecting 1 or 2 arguments - Name of asset that can be created and optional parent",
    .optional = 1};

// One body serves both create (false) and createGlobal (true). The flag selects the rule for the
// parent and is passed on to the screen. The checks run in a fixed order, count, asset, screen,
// parent, and the first that fails decides which error the script sees.
template <bool Global>
bool createEntity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    AssetRequest request;
    if (!call.check(kCreateArguments) || !readAssetRequest(call, request)) {
        return false;
    }
    JXScreenScene3D* screen = sceneOrFail(call);
    fw::Node* parent = nullptr;
    // The test of screen must stay on the left: readCreateParent dereferences it to reach the
    // level path.
    if (!screen || !(Global ? readEntityParent(call, parent) : readCreateParent(call, screen, parent))) {
        return false;
    }
    JXEntityCc* created = request.byName ? screen->createEntity(request.name, parent, Global)
                                         : screen->createEntityFromAsset(request.model, parent, Global);
    return call.returnWrapper(created);
}

// Written as a full native because its checks stand in an order of their own: the screen comes
// before the kind of the first argument, and the source entity before the parent.
bool clone(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 or 2 arguments - entity and optional parent", .optional = 1})) {
        return false;
    }
    JXScreenScene3D* screen = sceneOrFail(call);
    if (!screen) {
        return false;
    }
    if (!sceneIsEntityObject(call.argument(0))) {
        return call.fail("1st argument - expecting entity to clone");
    }
    JXEntityCc* source = sceneEntityOf(call.argument(0));
    if (!source) {
        // A source whose node is gone ends the script without an error, whereas a parent that is
        // gone is reported by readEntityParent as "null reference".
        return call.stop();
    }
    fw::Node* parent = nullptr;
    if (!readEntityParent(call, parent)) {
        return false;
    }
    return call.returnWrapper(screen->cloneEntity(source, parent));
}

bool sceneAddChild(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 arguments - child"})) {
        return false;
    }
    // The argument's kind is tested before the screen here, the other way round from clone. With
    // both wrong, the script sees "expecting Entity" and not "null reference".
    if (!sceneIsEntityObject(call.argument(0))) {
        return call.fail("expecting Entity");
    }
    JXScreenScene3D* screen = sceneOrFail(call);
    if (!screen) {
        return false;
    }
    JXEntityCc* child = sceneEntityOf(call.argument(0));
    if (!child) {
        // As in clone, an Entity object that has outlived its node stops the script silently and
        // raises no error that it could catch.
        return call.stop();
    }
    screen->addChildKeepingWorldTransform(child);
    return true;
}

bool path(const JXNativeCall& call, JXScreenScene3D& screen)
{
    return call.returnObject(createScenePathObject(call.cx(), screen.getScenePath()));
}

std::string sceneName(const JXScreenScene3D& screen) { return screen.getModel()->getName(); }

// ---- Level sections and navigation ----

constexpr JXExpectedArguments kAddLevelArguments{
    .count = 1,
    .countText = "expecting 1 argument - Name of Level Section (optional second argument boolean - schedule level)",
    .kinds = "s",
    .kindsText = "1st argument - expecting string name",
    .optional = 1};

// The second argument's kind is checked after the screen is found.
bool addLevel(const JXNativeCall& call, JXScreenScene3D& screen)
{
    // The wrapper has checked only the first argument, as kinds is "s". The boolean is tested
    // before addLevel is called on the screen, so a wrong second argument leaves the level path
    // unchanged.
    if (call.count() == 2 && !call.isBoolean(1)) {
        return call.fail("2nd argument - expecting boolean (false to skip queue)");
    }
    // Left out, the flag is true and the section waits its turn in the schedule; false skips the
    // queue. The boolean may be read only when the count is 2.
    screen.addLevel(call.text(0), call.count() == 2 ? call.boolean(1) : true);
    return true;
}

constexpr JXExpectedArguments kPurgeLevelArguments{.countText = "Expecting 0 arguments"};

bool purgeLevel(const JXNativeCall&, JXScreenScene3D& screen)
{
    // A screen without a path is no error: the call then does nothing and still succeeds.
    if (JXScenePath* path = screen.getScenePath()) {
        path->purgeFirstSector();
    }
    return true;
}

std::string currentLevelName(const JXScreenScene3D& screen)
{
    const JXScenePath* path = screen.getScenePath();
    return path ? path->getCurrentSectionName() : std::string();
}

constexpr JXExpectedArguments kPushNavigationArguments =
    oneTextArgument("expecting 1 argument - Name of button to press", "expecting string name");

bool restart(const JXNativeCall&, JXScreenScene3D& screen)
{
    // This only schedules the restart, so the script that asked for it goes on running in the
    // present scene after the call.
    screen.scheduleRestart();
    return true;
}

// ---- Scores and coins ----

using ScoreGroup = JXPScoreValue<int>;
using GroupOfRecord = ScoreGroup JXPScoreRecord::*;
using FieldOfGroup = int ScoreGroup::*;

// Sums and differences of scores stay within the int range, as the table's own sums do.
int saturatingSum(int a, std::int64_t b)
{
    // b is 64 bits wide, so the addition is done in 64 bits and cannot overflow for amounts that
    // come from an int; only then is it clamped. For example, 2147483647 + 1 stays 2147483647 and
    // does not turn negative.
    return static_cast<int>(std::clamp<std::int64_t>(a + b, INT_MIN, INT_MAX));
}

// A decreased value below 1 becomes 0.
int decreased(int value, int amount)
{
    // The amount is widened before it is negated, because the negative of INT_MIN does not fit in
    // an int. For example, 10 less 3 gives 7, while 5 less 7 gives -2 and so 0.
    const int result = saturatingSum(value, -static_cast<std::int64_t>(amount));
    return result < 1 ? 0 : result;
}

// With value 90, total 500 and best 100, adding 20 gives 110, 520 and 110. best is compared after
// value has changed and so follows it at once. A negative amount is possible, as the functions
// using this do not ask for a positive one; it lowers value and total and leaves best alone.
void addAmount(ScoreGroup& group, int amount)
{
    group.value = saturatingSum(group.value, amount);
    group.total = saturatingSum(group.total, amount);
    group.best = std::max(group.best, group.value);
}

// Replaces the current value but only ever raises the other two. With total 520 and best 110,
// setting 50 changes value alone, while setting 600 makes all three 600.
void setAmount(ScoreGroup& group, int amount)
{
    group.value = amount;
    group.total = std::max(group.total, amount);
    group.best = std::max(group.best, amount);
}

// Spends from the current value only; total and best keep what was once reached.
void decreaseValue(ScoreGroup& group, int amount) { group.value = decreased(group.value, amount); }

// Keeps value from exceeding total after a decrease. With total 100 and value 80, taking 30 leaves
// total 70 and pulls value down to 70; taking 10 leaves 90 and 80. best is not touched.
void decreaseTotal(ScoreGroup& group, int amount)
{
    group.total = decreased(group.total, amount);
    group.value = std::min(group.value, group.total);
}

// The key is the name of the screen's model, the same text that name() gives to scripts, so the
// screen must have a model. A reference is returned, and changes made through it are changes to
// the record itself.
JXPScoreRecord& sceneRecord(const JXScreenScene3D& screen) { return JXPScoreTable::getRecord(screen.getModel()->getName()); }
JXPScoreRecord& globalRecord() { return JXPScoreTable::getRecord(""); }

// The amount of a score function: a number, narrowed to float, truncated toward zero.
template <GroupOfRecord Group, void (*Change)(ScoreGroup&, int), bool MustBePositive>
bool changeScore(const JXNativeCall& call, JXScreenScene3D& screen)
{
    // The amount is truncated before it is tested, so where a positive one is required 0.9 becomes
    // 0 and is refused, while 1.9 counts as 1.
    const int amount = truncateToInt(call.number(0));
    if (MustBePositive && amount <= 0) {
        return call.fail("amount must be greater than 0");
    }
    // The change is passed as a function over one record, not as a finished number, because its
    // result depends on the record's own values: the same decrease can reach 0 in one record and
    // not in another.
    JXPScoreTable::changeWorldAndGlobal(sceneRecord(screen),
                                        [amount](JXPScoreRecord& record) { Change(record.*Group, amount); });
    return true;
}

constexpr JXExpectedArguments kAmountArguments =
    oneNumberArgument("expecting 1 argument - amount", "1st argument - expecting number");
// Differs from kAmountArguments only in the space that ends the count text. addScorePoint and
// setScorePoint use this one, so merging the two would change an error text that scripts can see.
constexpr JXExpectedArguments kPointsArguments =
    oneNumberArgument("expecting 1 argument - amount ", "1st argument - expecting number");

// Stored integers reach scripts as unsigned 32-bit values.
template <GroupOfRecord Group, FieldOfGroup Field>
std::uint32_t sceneScore(const JXScreenScene3D& screen)
{
    // The conversion wraps modulo 2^32 and does not clamp: a stored 7 reads as 7, but a stored -5
    // reads as 4294967291.
    return static_cast<std::uint32_t>(sceneRecord(screen).*Group.*Field);
}

// The global record needs no screen.
template <GroupOfRecord Group, FieldOfGroup Field>
bool globalScore(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Built by hand because sceneGetter would look for a screen first. This way the call also
    // works on a Scene object whose screen is gone.
    JXNativeCall call(cx, argc, vp);
    return call.check(kNoArguments) && call.returnNumber(static_cast<std::uint32_t>(globalRecord().*Group.*Field));
}

// No argument acts as false; the screen is tested before the kind of the argument.
template <GroupOfRecord Group, bool EveryRecord>
bool resetScore(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.countText = "expecting 0 or 1 argument - bool:optional", .optional = 1})) {
        return false;
    }
    JXScreenScene3D* screen = sceneOrFail(call);
    if (!screen) {
        return false;
    }
    if (call.count() == 1 && !call.isBoolean(0)) {
        return call.fail("expecting boolean argument");
    }
    const bool bestAndTotal = call.count() == 1 && call.boolean(0);
    // Both forms share the checks above, so even a reset of every record needs a living screen,
    // though it does not use it.
    if constexpr (EveryRecord) {
        // Group decides which of the two middle flags is set: resetGlobalPoints passes true, false
        // and resetGlobalCoins passes false, true. Each therefore leaves the other kind of score
        // alone.
        constexpr bool points = Group == &JXPScoreRecord::points;
        JXPScoreTable::resetValues(false, points, !points, bestAndTotal);
    } else {
        JXPScoreRecord::resetGroup(sceneRecord(*screen).*Group, bestAndTotal);
    }
    return true;
}

// ---- World, camera and settings ----

fw::Vec3 sceneGravity(const JXScreenScene3D& screen)
{
    // Without a physics world the gravity reads as zero and is not an error, which matches
    // sceneSetGravity doing nothing in that case.
    const btVector3 value = screen.getPhysicsWorld() ? screen.getPhysicsWorld()->getGravity() : btVector3(0, 0, 0);
    return fw::Vec3(value.x(), value.y(), value.z());
}

constexpr JXExpectedArguments kSetGravityArguments =
    threeNumberArguments("expecting 3 arguments - x,y,z ", "expecting 3 numbers");

// A gravity with a component that is not finite never reaches the physics world: it would make
// every dynamic body's state NaN at the next step.
void sceneSetGravity(JXScreenScene3D& screen, const fw::Vec3& gravity)
{
    const btVector3 value(gravity.x, gravity.y, gravity.z);
    // The components are tested after the conversion to btVector3, so the numbers checked are
    // exactly those the world would receive. One bad component rejects the whole vector, and the
    // old gravity stays.
    if (screen.getPhysicsWorld() && std::isfinite(value.x()) && std::isfinite(value.y()) && std::isfinite(value.z())) {
        screen.getPhysicsWorld()->setGravity(value);
    }
}

fw::Color3B backgroundColor(const JXScreenScene3D& screen)
{
    const fw::Color4F& clear = screen.getClearColor();
    // The screen stores fractions and scripts see bytes: 1.0 gives 255, and 0.5 gives 127.5, which
    // is cut to 127 and not rounded up.
    auto channel = [](float fraction) { return truncateToLowByte(fraction * 255.0f); };
    return fw::Color3B(channel(clear.r), channel(clear.g), channel(clear.b));
}

constexpr JXExpectedArguments kSetBackgroundColorArguments =
    threeNumberArguments("expecting 3 arguments, RGB", "expecting 3 numbers");

// Channels 0..255.
void setBackgroundColor(JXScreenScene3D& screen, const fw::Vec3& channels)
{
    // The reverse of backgroundColor: a channel of 51 becomes 0.2. Alpha is fixed at 1, since
    // scripts pass three channels only.
    screen.setBackgroundColor(fw::Color4F(channels.x / 255.0f, channels.y / 255.0f, channels.z / 255.0f, 1.0f));
}

constexpr JXExpectedArguments kSetShadowsEnabledArguments =
    oneFlagArgument("expecting 1 argument - on or off", "expecting boolean");
constexpr JXExpectedArguments kSetPauseArguments = oneFlagArgument("expecting 1 argument - bool");
constexpr JXExpectedArguments kSetSpeedArguments = oneNumberArgument("expecting 1 argument - Speed");

// A point of rayTest: anything that is not a vector object is the origin.
fw::Vec3 rayPoint(const JXNativeCall& call, unsigned index)
{
    fw::Vec3 point;
    if (!toVec3(call.cx(), call.argument(index), point)) {
        // A failed conversion may leave an exception pending. It has to be cleared, or it would
        // surface later although the call succeeds. The point is then reset, so that nothing a
        // partial conversion wrote remains in it.
        JS_ClearPendingException(call.cx());
        point = fw::Vec3();
    }
    return point;
}

// {entity, hitPoint}, both enumerable and permanent; null when the engine cannot make it.
JSObject* rayHitObject(JSContext* cx, const JXScreenScene3D::RayHit& hit)
{
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object) {
        return nullptr;
    }
    // Without the read-only flag a script may assign new values to both properties, but it cannot
    // delete them.
    constexpr unsigned kAttributes = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    // The wrapper is rooted before createJsVec3 runs, since that creates an object and may set off
    // a garbage collection. Evaluating both first and rooting them afterwards would leave the
    // entity's value exposed.
    JS::RootedValue entity(cx, sceneWrapperValue(hit.entity));
    JS::RootedValue point(cx, JS::ObjectOrNullValue(createJsVec3(cx, hit.point)));
    if (!JS_DefineProperty(cx, object, "entity", entity, kAttributes) ||
        !JS_DefineProperty(cx, object, "hitPoint", point, kAttributes)) {
        return nullptr;
    }
    return object;
}

// No kinds are given, as rayPoint accepts any value; only the number of arguments can be wrong.
constexpr JXExpectedArguments kRayTestArguments{.count = 2, .countText = "expecting 2 arguments - Vec3 to and Vec3 from"};

bool sceneRayTest(const JXNativeCall& call, JXScreenScene3D& screen)
{
    const auto hits = screen.rayTest(rayPoint(call, 0), rayPoint(call, 1));
    // The list callback can return only a value, not a failure. An object that could not be made
    // goes into the list as null and is remembered here, so that the native still returns false as
    // the engine requires after an error. Once false, the flag stays false for the remaining hits.
    bool made = true;
    const bool listed = call.returnList(hits.size(), [&](std::size_t i) {
        JSObject* object = rayHitObject(call.cx(), hits[i]);
        made = made && object;
        return JS::ObjectOrNullValue(object);
    });
    return listed && made;
}

constexpr JXExpectedArguments kScreenPointArguments{
    .count = 2, .countText = "expecting 2 arguments - x, y", .kinds = "nn", .kindsText = "expecting two number arguments"};

bool sceneScreenToWorld(const JXNativeCall& call, JXScreenScene3D& screen)
{
    // Both arguments are known to be numbers, as kinds "nn" was checked before this function was
    // entered.
    return call.returnValue(screen.screenToWorld(fw::Vec2(call.number(0), call.number(1))));
}

constexpr JXExpectedArguments kWorldPointArguments =
    threeNumberArguments("expecting 3 arguments - x,y,z", "expecting 3 number arguments");

bool sceneWorldToScreen(const JXNativeCall& call, JXScreenScene3D& screen)
{
    return call.returnValue(screen.worldToScreen(fw::Vec3(call.number(0), call.number(1), call.number(2))));
}

using Record = JXPScoreRecord;
using Group = ScoreGroup;

// The number in each entry is only the length property that scripts see; argument counts are
// enforced by the natives. An entry whose template has several arguments needs its extra
// parentheses, or JS_FN would split it at the commas. coins shares its native with
// totalGlobalCoins, and decreaseCoins works on the total, not on the current value. The closing
// JS_FS_END must stay last, as the engine reads up to it.
const JSFunctionSpec kSceneFunctions[] = {
    JS_FN("find", (sceneNative<kAssetName, find>), 1, kScriptFunctionAttributes),
    JS_FN("findFirst", (sceneNative<kAssetName, findFirst>), 1, kScriptFunctionAttributes),
    JS_FN("entities", (sceneNative<kNoArguments, entities>), 0, kScriptFunctionAttributes),
    JS_FN("characters", (sceneNative<kNoArguments, characters>), 0, kScriptFunctionAttributes),
    JS_FN("create", createEntity<false>, 1, kScriptFunctionAttributes),
    JS_FN("createGlobal", createEntity<true>, 1, kScriptFunctionAttributes),
    JS_FN("clone", clone, 1, kScriptFunctionAttributes),
    JS_FN("createLinker", sceneGetter<&JXScreenScene3D::createLinker>, 0, kScriptFunctionAttributes),
    JS_FN("addChild", sceneAddChild, 1, kScriptFunctionAttributes),
    JS_FN("camera", sceneGetter<&JXScreenScene3D::getCamera>, 0, kScriptFunctionAttributes),
    JS_FN("physicsWorld", sceneGetter<&JXScreenScene3D::getPhysicsWorld>, 0, kScriptFunctionAttributes),
    JS_FN("path", (sceneNative<kNoArguments, path>), 0, kScriptFunctionAttributes),
    JS_FN("name", sceneGetter<sceneName>, 0, kScriptFunctionAttributes),

    JS_FN("addLevel", (sceneNative<kAddLevelArguments, addLevel>), 1, kScriptFunctionAttributes),
    JS_FN("purgeLevel", (sceneNative<kPurgeLevelArguments, purgeLevel>), 0, kScriptFunctionAttributes),
    JS_FN("currentLevelName", sceneGetter<currentLevelName>, 0, kScriptFunctionAttributes),
    JS_FN("pushNavigation", (sceneSetter<kPushNavigationArguments, &JXScreenScene3D::pushNavigation>), 1,
          kScriptFunctionAttributes),
    JS_FN("restart", (sceneNative<kNoArguments, restart>), 0, kScriptFunctionAttributes),

    JS_FN("addScorePoint", (sceneNative<kPointsArguments, changeScore<&Record::points, addAmount, false>>), 1,
          kScriptFunctionAttributes),
    JS_FN("setScorePoint", (sceneNative<kPointsArguments, changeScore<&Record::points, setAmount, false>>), 1,
          kScriptFunctionAttributes),
    JS_FN("addScoreCoin", (sceneNative<kAmountArguments, changeScore<&Record::coins, addAmount, false>>), 1,
          kScriptFunctionAttributes),
    JS_FN("decreaseCurrentPoints", (sceneNative<kAmountArguments, changeScore<&Record::points, decreaseValue, true>>), 1,
          kScriptFunctionAttributes),
    JS_FN("decreaseTotalPoints", (sceneNative<kAmountArguments, changeScore<&Record::points, decreaseTotal, true>>), 1,
          kScriptFunctionAttributes),
    JS_FN("decreaseCoins", (sceneNative<kAmountArguments, changeScore<&Record::coins, decreaseTotal, true>>), 1,
          kScriptFunctionAttributes),
    JS_FN("currentPoints", (sceneGetter<sceneScore<&Record::points, &Group::value>>), 0, kScriptFunctionAttributes),
    JS_FN("bestPoints", (sceneGetter<sceneScore<&Record::points, &Group::best>>), 0, kScriptFunctionAttributes),
    JS_FN("totalPoints", (sceneGetter<sceneScore<&Record::points, &Group::total>>), 0, kScriptFunctionAttributes),
    JS_FN("currentCoins", (sceneGetter<sceneScore<&Record::coins, &Group::value>>), 0, kScriptFunctionAttributes),
    JS_FN("bestCoins", (sceneGetter<sceneScore<&Record::coins, &Group::best>>), 0, kScriptFunctionAttributes),
    JS_FN("totalCoins", (sceneGetter<sceneScore<&Record::coins, &Group::total>>), 0, kScriptFunctionAttributes),
    JS_FN("currentGlobalPoints", (globalScore<&Record::points, &Group::value>), 0, kScriptFunctionAttributes),
    JS_FN("bestGlobalPoints", (globalScore<&Record::points, &Group::best>), 0, kScriptFunctionAttributes),
    JS_FN("totalGlobalPoints", (globalScore<&Record::points, &Group::total>), 0, kScriptFunctionAttributes),
    JS_FN("currentGlobalCoins", (globalScore<&Record::coins, &Group::value>), 0, kScriptFunctionAttributes),
    JS_FN("bestGlobalCoins", (globalScore<&Record::coins, &Group::best>), 0, kScriptFunctionAttributes),
    JS_FN("totalGlobalCoins", (globalScore<&Record::coins, &Group::total>), 0, kScriptFunctionAttributes),
    JS_FN("coins", (globalScore<&Record::coins, &Group::total>), 0, kScriptFunctionAttributes),
    JS_FN("resetPoints", (resetScore<&Record::points, false>), 0, kScriptFunctionAttributes),
    JS_FN("resetCoins", (resetScore<&Record::coins, false>), 0, kScriptFunctionAttributes),
    JS_FN("resetGlobalPoints", (resetScore<&Record::points, true>), 0, kScriptFunctionAttributes),
    JS_FN("resetGlobalCoins", (resetScore<&Record::coins, true>), 0, kScriptFunctionAttributes),

    JS_FN("gravity", sceneGetter<sceneGravity>, 0, kScriptFunctionAttributes),
    JS_FN("setGravity", (sceneSetter<kSetGravityArguments, sceneSetGravity>), 3, kScriptFunctionAttributes),
    JS_FN("backgroundColor", sceneGetter<backgroundColor>, 0, kScriptFunctionAttributes),
    JS_FN("setBackgroundColor", (sceneSetter<kSetBackgroundColorArguments, setBackgroundColor>), 3,
          kScriptFunctionAttributes),
    JS_FN("shadowsEnabled", sceneGetter<&JXScreenScene3D::isShadowsEnabled>, 0, kScriptFunctionAttributes),
    JS_FN("setShadowsEnabled", (sceneSetter<kSetShadowsEnabledArguments, &JXScreenScene3D::setShadowsEnabled>), 1,
          kScriptFunctionAttributes),
    JS_FN("isPaused", sceneGetter<&JXScreenScene3D::isPaused>, 0, kScriptFunctionAttributes),
    JS_FN("setPause", (sceneSetter<kSetPauseArguments, &JXScreenScene3D::setPause>), 1, kScriptFunctionAttributes),
    JS_FN("speed", sceneGetter<&JXScreenScene3D::getSpeed>, 0, kScriptFunctionAttributes),
    JS_FN("setSpeed", (sceneSetter<kSetSpeedArguments, &JXScreenScene3D::setSpeed>), 1, kScriptFunctionAttributes),
    JS_FN("rayTest", (sceneNative<kRayTestArguments, sceneRayTest>), 2, kScriptFunctionAttributes),
    JS_FN("screenToWorld", (sceneNative<kScreenPointArguments, sceneScreenToWorld>), 2, kScriptFunctionAttributes),
    JS_FN("worldToScreen", (sceneNative<kWorldPointArguments, sceneWorldToScreen>), 3, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr const char* kScoreAmount = "amount: number, truncated to a whole number";
// Belongs to the functions whose changeScore is instantiated with MustBePositive; the others use
// kScoreAmount.
constexpr const char* kScoreDecrease = "amount: number above 0, truncated to a whole number";
constexpr const char* kScoreResetAll = "all: boolean, true to zero the best and total too (left out: false)";

// Has one entry for each function of kSceneFunctions, in the same order and under the same name; a
// function added, renamed or removed there needs the same change here. The texts give the name,
// the parameters, what they mean, and the result. A result in parentheses describes an effect and
// not a returned value.
constexpr JXScriptFunctionDescription kSceneDescriptions[] = {
    {"find", "name", "name: string, an asset's name", "array of the Entity objects of that asset, in the order they joined the scene"},
    {"findFirst", "name", "name: string, an asset's name", "the first Entity of that asset, null when none"},
    {"entities", "", "", "array of the objects of every entity of the scene (Entity, Camera, lights, ...)"},
    {"characters", "", "", "array of the Entity objects whose asset is an actor, in creation order"},
    {"create", "asset, [parent]",
     "asset: string (the name of an actor or unit-actor asset) or Asset Model; parent: Entity or LevelSector to "
     "place it under (left out: the scene); it belongs to the parent's level section or the current one",
     "the new Entity, null when no asset has that name, and while the scene is being left (in the \"onRemove\" "
     "its closing or restart runs); it joins the scene at the next step (or at forceInit)"},
    {"createGlobal", "asset, [parent]",
     "asset: string (the name of an actor or unit-actor asset) or Asset Model; parent: Entity (left out: the "
     "scene); it belongs to no level section, so none takes it away",
     "the new Entity, null when no asset has that name, and while the scene is being left"},
    {"clone", "entity, [parent]", "entity: Entity to copy; parent: Entity to place the copy under (left out: the scene)",
     "the copy's Entity, placed where the original stands in the scene; null for an entity that is not an "
     "asset's, and while the scene is being left"},
    {"createLinker", "", "",
     "a new Linker in the current level section, null when none could be made (as while the scene is being left)"},
    {"addChild", "child", "child: Entity, moved under the scene itself where it stands", ""},
    {"camera", "", "", "the scene's main Camera, null without one"},
    {"physicsWorld", "", "", "the scene's Physics World, null without one"},
    {"path", "", "", "the scene's level path, a ScenePath (a new object on each call)"},
    {"name", "", "", "the scene's name, a string"},
    {"addLevel", "name, [schedule]",
     "name: string, a level section's name (an unknown or muted one adds nothing); schedule: boolean, true (left "
     "out) to lay it out when the path reaches it, false to lay it out now",
     ""},
    {"purgeLevel", "", "", "(drops the oldest laid-out level section and its entities)"},
    {"currentLevelName", "", "", "the name of the level section the path is at, a string (empty when none)"},
    {"pushNavigation", "name",
     "name: string, the name of a button of the UI screen shown, pressed as by a tap (buttons without an action "
     "first, then back buttons; none of that name: nothing)",
     ""},
    {"restart", "", "", "(the scene opens again at its next step)"},
    {"addScorePoint", "amount", kScoreAmount, "(added to the scene's and the game's current and total points)"},
    {"setScorePoint", "amount", kScoreAmount, "(sets the scene's and the game's current points; best and total rise to it)"},
    {"addScoreCoin", "amount", kScoreAmount, "(added to the scene's and the game's current and total coins)"},
    {"decreaseCurrentPoints", "amount", kScoreDecrease, "(taken from the current points, not below 0)"},
    {"decreaseTotalPoints", "amount", kScoreDecrease, "(taken from the total points, not below 0)"},
    {"decreaseCoins", "amount", kScoreDecrease, "(taken from the total coins, not below 0)"},
    {"currentPoints", "", "", "the scene's current points, a number"},
    {"bestPoints", "", "", "the scene's best points, a number"},
    {"totalPoints", "", "", "the scene's total points, a number"},
    {"currentCoins", "", "", "the scene's current coins, a number"},
    {"bestCoins", "", "", "the scene's best coins, a number"},
    {"totalCoins", "", "", "the scene's total coins, a number"},
    {"currentGlobalPoints", "", "", "the game's current points over all scenes, a number"},
    {"bestGlobalPoints", "", "", "the game's best points, a number"},
    {"totalGlobalPoints", "", "", "the game's total points, a number"},
    {"currentGlobalCoins", "", "", "the game's current coins, a number"},
    {"bestGlobalCoins", "", "", "the game's best coins, a number"},
    {"totalGlobalCoins", "", "", "the game's total coins, a number"},
    {"coins", "", "", "the game's total coins, a number (as totalGlobalCoins)"},
    {"resetPoints", "[all]", kScoreResetAll, "(zeroes the scene's current points)"},
    {"resetCoins", "[all]", kScoreResetAll, "(zeroes the scene's current coins)"},
    {"resetGlobalPoints", "[all]", kScoreResetAll, "(zeroes the current points of every scene and of the game)"},
    {"resetGlobalCoins", "[all]", kScoreResetAll, "(zeroes the current coins of every scene and of the game)"},
    {"gravity", "", "", "the physics world's gravity, a JSVec3 in model units per second squared"},
    {"setGravity", "x, y, z", "numbers, the gravity in model units per second squared", ""},
    {"backgroundColor", "", "", "the colour the scene is cleared with, {r, g, b} 0-255"},
    {"setBackgroundColor", "r, g, b", "numbers 0-255", ""},
    {"shadowsEnabled", "", "", "whether shadows are drawn, a boolean"},
    {"setShadowsEnabled", "on", "on: boolean", ""},
    {"isPaused", "", "", "whether the scene is paused, a boolean"},
    {"setPause", "paused", "paused: boolean; a paused scene stops its steps and its sounds", ""},
    {"speed", "", "", "the scene's speed, a number (its \"Speed\" at first)"},
    {"setSpeed", "speed", "speed: number, how fast the level path advances", ""},
    {"rayTest", "from, to", "from, to: Vec3, the ends of the ray in scene points (50 to a model unit)",
     "array of {entity, hitPoint} for every entity whose 3D models or 2D animations the ray enters (hitPoint a "
     "JSVec3 in scene points), in the order the entities joined the scene"},
    {"screenToWorld", "x, y", "numbers, a screen point in points from the top left",
     "the point of the level path's plane under it, a JSVec3 in model units"},
    {"worldToScreen", "x, y, z", "numbers, a point of the scene in model units",
     "where the main camera shows it, a JSVec2 in points from the top left"},
};

constexpr JXScriptClassDescription kSceneDescription{
    "The 3D scene being played. From `component.scene()`; `new Scene()` makes none.", kSceneDescriptions};

}  // namespace

// The record is made on the first call, so it is ready whenever another file asks for it, whatever
// the order of static initialisation. Every caller gets the same object, which lets an installed
// class and later class tests refer to one record.
JXScriptClass& SceneScriptClassRecord()
{
    static JXScriptClass record("Scene", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installSceneClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // scriptNoConstructor fits a class whose objects come from the engine: a script gets its Scene
    // from a component and cannot make one itself.
    return SceneScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kSceneFunctions, nullptr,
                                            kSceneDescription);
}
