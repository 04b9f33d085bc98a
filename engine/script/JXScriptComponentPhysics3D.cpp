/*
 * Lets scripts drive the rigid body of an entity: the natives check their arguments, find the
 * JXComponentPhysics3D behind the script object and hand it velocities, factors, damping, shape
 * settings and groups. Plain reads go through physicsResult and plain writes through
 * physicsSetter, while setType, predictedPosition and the contact queries run their own checks.
 * disableDeactivation, predictedPosition and angularFactor reach the Bullet body itself and first
 * test that there is one. Contact data is built anew from the component's contact map as nested
 * script objects, held in rooted handles because making an object can start a garbage collection.
 */
#include "JXScriptComponentPhysics3D.h"

#include "JXComponentPhysics3D.h"
#include "JXEntityCc.h"
#include "JXMath.h"
#include "JXModelAsset.h"
#include "JXModelMesh.h"
#include "JXNativeCall.h"
#include "JXScriptAssetModel.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptEntity.h"
#include "JXScriptMeshModel.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptNameOrModelArgument.h"
#include "JXScriptShapeNatives.h"
#include "JXScriptSharedNatives.h"

#include <btBulletDynamicsCommon.h>
#include <js/PropertySpec.h>

#include <array>
#include <string>

namespace {

// kinds holds one letter per argument, so its length has to match count: "b" for the single
// boolean here, "nnn" for three numbers below.
constexpr JXExpectedArguments kBooleanArgument{.count = 1, .countText = "expecting 1 argument - boolean",
                                               .kinds = "b", .kindsText = "expecting boolean argument"};
constexpr JXExpectedArguments kVelocityArguments{.count = 3, .countText = "expecting 3 arguments - x,y,z velocity",
                                                 .kinds = "nnn", .kindsText = "expecting number arguments"};
// Checks the same as kVelocityArguments in other words; the factors and gravity use it.
constexpr JXExpectedArguments kVectorArguments{.count = 3, .countText = "expecting 3 argument - x,y,z",
                                               .kinds = "nnn", .kindsText = "expecting 3 number arguments"};

// The body kinds setType accepts; "kNo" is read as "kNone" before the lookup.
constexpr std::array<const char*, 4> kBodyTypes = {"kDynamic", "kKinematic", "kStatic", "kNone"};

// Properties of the contact data a script receives.
constexpr unsigned kContactPropertyAttributes = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// Reports nothing itself: checked, or a caller that uses this directly such as collisionData,
// turns null into "null reference".
JXComponentPhysics3D* physicsOf(const JXNativeCall& call)
{
    return dynamic_cast<JXComponentPhysics3D*>(
        call.engineObject<JXJsObject>(ComponentPhysics3DScriptClassRecord()));
}

// btVector3 carries a fourth component besides x, y and z, which is dropped here.
fw::Vec3 physics3DFromBullet(const btVector3& vector)
{
    return fw::Vec3(vector.x(), vector.y(), vector.z());
}

// Arguments first .. first + 2 as a vector (checked as numbers).
fw::Vec3 vectorArgument(const JXNativeCall& call, unsigned first)
{
    // The indexes are not tested here, so the count and the kinds must have been checked before:
    // with first 0, arguments 0, 1 and 2 become x, y and z.
    return fw::Vec3(call.number(first), call.number(first + 1), call.number(first + 2));
}

// The natives without arguments: "expecting 0 arguments", then "null reference", then result.
template <class Result>
bool physicsResult(JSContext* cx, unsigned argc, JS::Value* vp, Result result)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentPhysics3D* physics = call.checked(kNoArguments, physicsOf);
    // result returns a bool as well: its false means that the answer could not be made, and goes
    // to the engine like a failed check.
    return physics && result(call, *physics);
}

// The natives whose arguments JXExpectedArguments describes fully: the checks in their order,
// then apply (which gives nothing back: these natives answer undefined).
template <class Apply>
bool physicsSetter(JSContext* cx, unsigned argc, JS::Value* vp, const JXExpectedArguments& expected, Apply apply)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentPhysics3D* physics = call.checked(expected, physicsOf);
    if (!physics) {
        // False needs a pending error to go with it, which checked has set; without one the engine
        // would end the script with nothing to catch.
        return false;
    }
    // Nothing apply does can fail the call, so a native that may still refuse a value after these
    // checks, as setType does, cannot be built on this helper.
    apply(call, *physics);
    return true;
}

// The script gets a copy: changing the returned vector does not change the body.
bool returnVector(const JXNativeCall& call, const fw::Vec3& vector)
{
    return call.returnObject(createJsVec3(call.cx(), vector));
}

bool isEntityObject(JS::HandleValue value)
{
    // isObject guards toObject, which may only be called on a value that holds an object. The
    // class test in turn is what makes reading slot 0 in physics3DEntityOf valid.
    return value.isObject() && EntityScriptClassRecord().isClassOf(&value.toObject());
}

// The entity node of an "Entity" object; null once the entity is gone.
JXEntityCc* physics3DEntityOf(JS::HandleValue value)
{
    // The value must have passed isEntityObject, as the slot is read without a class check. The
    // slot is read as JXJsObject, the type the entity's wrapper stores, and only then cast, so
    // that dynamic_cast can adjust the pointer to the derived class. An empty slot gives null, and
    // the cast keeps it null.
    return dynamic_cast<JXEntityCc*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(&value.toObject(), 0));
}

// --- Kind, switches and groups ---

// Also "setDynamic": an inactive body is kinematic and follows its node.
bool physics3DSetActive(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kBooleanArgument, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        physics.setActive(call.boolean(0));
    });
}

// A name outside the four is refused after every other check.
bool setType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Written out instead of using physicsSetter, because the value itself can be refused and not
    // just its kind.
    JXNativeCall call(cx, argc, vp);
    JXComponentPhysics3D* physics =
        call.checked({.count = 1, .countText = "expecting 1 argument - string", .kinds = "s",
                      .kindsText = "expecting string argument"},
                     physicsOf);
    if (!physics) {
        return false;
    }
    std::string kind = call.text(0);
    // Translated before the search, since "kNo" is not in kBodyTypes and would end in the error;
    // the component is handed "kNone" and never sees the short form.
    if (kind == "kNo") {
        kind = "kNone";
    }
    for (const char* known : kBodyTypes) {
        // The comparison is exact and minds the case: "kStatic" is taken, while "static" and
        // "KStatic" run through the whole loop to the error. The component is written only here,
        // so a refused name changes nothing.
        if (kind == known) {
            physics->setType(kind);
            return true;
        }
    }
    return call.fail("uknown type");
}

bool setCreated(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kBooleanArgument, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        // Only sends the boolean on. The body's kind is changed with setType and its place in the
        // physics world with setPhysics.
        physics.emitCreated(call.boolean(0));
    });
}

bool type(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return call.returnText(physics.getType());
    });
}

bool setPhysics(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kBooleanArgument, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        physics.setBodyEnabled(call.boolean(0));
    });
}

bool isPhysics(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return call.returnBool(physics.isBodyEnabled());
    });
}

bool setCollisionGroup(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp,
                         {.count = 1, .countText = "expecting 1 argument - group", .kinds = "s",
                          .kindsText = "expecting string argument"},
                         [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
                             // In contrast to setType, the name is not looked up here: any string
                             // goes on to the component and an unknown group raises no error.
                             physics.setCollisionGroup(call.text(0));
                         });
}

bool collisionGroup(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return call.returnText(physics.getCollisionGroupName());
    });
}

bool activateBody(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall&, JXComponentPhysics3D& physics) {
        // Bullet puts a body that has come to rest to sleep and stops simulating it until
        // something wakes it; this lets a script do so.
        physics.activateBody();
        return true;
    });
}

// --- Body values (model units, unchanged) ---

bool setLinearVelocity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kVelocityArguments, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        // Passed on without scaling: (0, 5, 0) means 5 model units per second along y.
        physics.setLinearVelocity(vectorArgument(call, 0));
    });
}

bool linearVelocity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return returnVector(call, physics.getLinearVelocity());
    });
}

// Radians per second.
bool setAngularVelocity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kVelocityArguments, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        // Mind the unit, as the shape's rotation uses degrees: one full turn per second is about
        // 6.283 here and not 360.
        physics.setAngularVelocity(vectorArgument(call, 0));
    });
}

bool angularVelocity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return returnVector(call, physics.getAngularVelocity());
    });
}

// One call after a group of shape setters is enough, since those only store their values.
bool physics3DRebuildShape(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall&, JXComponentPhysics3D& physics) {
        physics.rebuildShape();
        return true;
    });
}

// Bullet keeps a state of 4 (never deactivate) or 5 (no simulation) whatever is set after it,
// so false after true leaves the body never deactivating.
bool disableDeactivation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kBooleanArgument, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        if (btRigidBody* body = physics.getRigidBody()) {
            // On a body that was never given true, false marks it active, which also wakes it if
            // it was asleep. Without a body the call does nothing and raises no error.
            body->setActivationState(call.boolean(0) ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        }
    });
}

// Where the body's origin would be after that many seconds at its current velocities.
bool predictedPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentPhysics3D* physics =
        call.checked({.count = 1, .countText = "expecting 1 argument - time", .kinds = "n",
                      .kindsText = "expecting number argument"},
                     physicsOf);
    if (!physics) {
        return false;
    }
    // Stays at its default when there is no body, so the script receives a vector in either case.
    fw::Vec3 position;
    if (btRigidBody* body = physics->getRigidBody()) {
        btTransform predicted;
        // Fills predicted and leaves the body where it is. The origin moves by velocity times
        // time: at x = 1 with a speed of 2 along x, a time of 0.5 gives x = 2. Gravity and
        // contacts on the way are not taken into account.
        body->predictIntegratedTransform(call.number(0), predicted);
        position = physics3DFromBullet(predicted.getOrigin());
    }
    return returnVector(call, position);
}

bool setLinearFactor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kVectorArguments, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        // The factors work as multipliers per axis: (1, 0, 1) leaves motion along x and z free and
        // stops it along y.
        physics.setLinearFactor(vectorArgument(call, 0));
    });
}

bool linearFactor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return returnVector(call, physics.getLinearFactor());
    });
}

bool setAngularFactor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kVectorArguments, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        physics.setAngularFactor(vectorArgument(call, 0));
    });
}

bool angularFactor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        const btRigidBody* body = physics.getRigidBody();
        // Read from the Bullet body, where linearFactor asks the component, hence the test for a
        // body here; without one the default vector is returned.
        return returnVector(call, body ? physics3DFromBullet(body->getAngularFactor()) : fw::Vec3());
    });
}

bool setRestitution(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp,
                         {.count = 1, .countText = "expecting 1 argument - restitution", .kinds = "n",
                          .kindsText = "expecting number argument"},
                         [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
                             // The checks cover the kind only: a number outside 0 to 1 is handed
                             // on and raises no error here.
                             physics.setRestitution(call.number(0));
                         });
}

bool restitution(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return call.returnNumber(physics.getRestitution());
    });
}

// The body's own gravity acceleration (model units per second squared).
bool setGravity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kVectorArguments, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        physics.setGravity(vectorArgument(call, 0));
    });
}

bool setFriction(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp,
                         {.count = 1, .countText = "expecting 1 argument - friction", .kinds = "n",
                          .kindsText = "expecting number argument"},
                         [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
                             physics.setFriction(call.number(0));
                         });
}

bool friction(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return call.returnNumber(physics.getFriction());
    });
}

bool gravity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return returnVector(call, physics.getGravity());
    });
}

// --- Shape settings and mass (stored; the shape takes them at rebuildShape) ---

bool physics3DSetShapeType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp,
                         {.count = 1, .countText = "expecting 1 argument - type", .kinds = "s",
                          .kindsText = "expecting string argument"},
                         [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
                             // Any text is accepted at this point; an unknown kind is a matter for
                             // setShapeKind and not reported as an error.
                             physics.setShapeKind(call.text(0));
                         });
}

bool physics3DShapeType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return call.returnText(physics.getShapeKind());
    });
}

// A "Mesh Model" object or a mesh name; a name that names no mesh keeps the stored one. A "Mesh
// Model" object whose model is gone names no mesh: "null reference".
bool physics3DSetMesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // JXModelMesh tells the shared setter which kind of model to expect inside the object, and
    // modelClass which script class the object must have. The two lambdas then store by name or by
    // model.
    return scriptSetNameOrModel<JXModelMesh>(
        cx, argc, vp,
        {.countText = "expecting 1 arguments - name or object of the mesh",
         .kindText = "expecting string or Mesh argument", .modelClass = meshModelScriptClass},
        physicsOf, [](JXComponentPhysics3D& physics, const std::string& name) { physics.setMesh(name); },
        [](JXComponentPhysics3D& physics, std::shared_ptr<JXModelMesh> physics3DMesh) {
            // Taken by value and then moved, so the reference passes on without another change of
            // its count.
            physics.setCollisionMesh(std::move(physics3DMesh));
        });
}

bool physics3DMesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        // Gives an object of the class that setMesh accepts, so a script can carry a mesh from one
        // component to another.
        return call.returnObject(createModelWrapper(call.cx(), meshModelScriptClass(), physics.getCollisionMesh()));
    });
}

bool setMass(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp,
                         {.count = 1, .countText = "expecting 1 arguments - mass", .kinds = "n",
                          .kindsText = "expecting number argument"},
                         [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
                             // In Bullet a mass of 0 does not mean very light: it marks a body
                             // that forces cannot move.
                             physics.setMass(call.number(0));
                         });
}

bool mass(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return call.returnNumber(physics.getMass());
    });
}

bool physics3DSetShapePosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scriptShapeSetter(cx, argc, vp, physicsOf, [](JXComponentPhysics3D& physics, const fw::Vec3& position) {
        physics.setShapePosition(position);
    });
}

bool physics3DShapePosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return returnVector(call, physics.getShapePosition());
    });
}

// Euler degrees; the z angle enters negated and quaternionToEuler gives it back as it was set.
bool physics3DSetShapeRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scriptShapeSetter(cx, argc, vp, physicsOf, [](JXComponentPhysics3D& physics, const fw::Vec3& degrees) {
        // The conversion has to stay the counterpart of quaternionToEuler in
        // physics3DShapeRotation: (0, 0, 45) is stored as the turn for z = -45 and has to read as
        // 45.
        physics.setShapeRotation(quaternionFromEulerNegZ(degrees));
    });
}

bool physics3DShapeRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return returnVector(call, quaternionToEuler(physics.getShapeRotation()));
    });
}

bool physics3DSetShapeScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scriptShapeSetter(cx, argc, vp, physicsOf, [](JXComponentPhysics3D& physics, const fw::Vec3& scale) {
        physics.setShapeScale(scale);
    });
}

bool physics3DShapeScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return returnVector(call, physics.getShapeScale());
    });
}

// --- Contacts ---

// The objects below are made into a rooted handle of the caller; each maker answers false when
// the engine failed (its error pending).

bool defineContactProperty(JSContext* cx, JS::HandleObject object, const char* name, JS::HandleValue value)
{
    // Enumerable, so that for-in loops and JSON.stringify see the field; permanent, so that it
    // cannot be deleted. It is not read-only: a script may overwrite the value in its copy.
    return JS_DefineProperty(cx, object, name, value, kContactPropertyAttributes);
}

// Sets value to a new vector object and defines it; false when the engine failed.
bool defineContactVector(JSContext* cx, JS::HandleObject object, const char* name, const btVector3& vector,
                         JS::MutableHandleValue value)
{
    // The new object goes straight into the caller's rooted value, because defining the property
    // can allocate and start a collection that would free an object nobody holds. A failed
    // creation arrives as null and is caught in the next line.
    value.setObjectOrNull(createJsVec3(cx, physics3DFromBullet(vector)));
    return !value.isNull() && defineContactProperty(cx, object, name, value);
}

// {"impulse", "position", "normal"}: the point on the manifold's second body, in world space.
bool makeContactPoint(JSContext* cx, const btManifoldPoint& point, JS::MutableHandleObject object)
{
    object.set(JS_NewPlainObject(cx));
    if (!object) {
        return false;
    }
    // One rooted value serves the three properties in turn; each is defined on the object before
    // the next overwrites it.
    JS::RootedValue value(cx, numberToScript(point.getAppliedImpulse()));
    // && stops at the first failure, so no further engine call is made while an error is pending.
    return defineContactProperty(cx, object, "impulse", value) &&
           defineContactVector(cx, object, "position", point.getPositionWorldOnB(), &value) &&
           defineContactVector(cx, object, "normal", point.m_normalWorldOnB, &value);
}

// The points' objects in manifold order.
bool makeContactPoints(JSContext* cx, const JXComponentPhysics3D::ContactPoints& points, JS::MutableHandleObject list)
{
    list.set(JS::NewArrayObject(cx, points.size()));
    if (!list) {
        return false;
    }
    // One root is enough for all the points: once a point is defined in the list, the list keeps
    // it alive, and the next round may replace what the root holds.
    JS::RootedObject point(cx);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!makeContactPoint(cx, points[i], &point) ||
            !JS_DefineElement(cx, list, static_cast<uint32_t>(i), point, JSPROP_ENUMERATE)) {
            return false;
        }
    }
    return true;
}

// {"entity", "collisionPoints", "totalImpulse"} of one touching entity.
bool makeContactElement(JSContext* cx, const JXEntityCc* other, const JXComponentPhysics3D::ContactPoints& points,
                        JS::MutableHandleObject element)
{
    // The fields are defined as entity, points, total, and scripts that enumerate the element meet
    // them in this order.
    element.set(JS_NewPlainObject(cx));
    if (!element) {
        return false;
    }
    // Uses the object the entity already has instead of making a new one, so a script can compare
    // it with an entity it holds. A missing entity or one without an object gives null.
    JS::RootedValue value(cx, JS::ObjectOrNullValue(other ? other->getJsObject() : nullptr));
    if (!defineContactProperty(cx, element, "entity", value)) {
        return false;
    }
    // Needs a root of its own, because many objects are made while the list is not yet attached to
    // the element.
    JS::RootedObject list(cx);
    if (!makeContactPoints(cx, points, &list)) {
        return false;
    }
    value.setObject(*list);
    if (!defineContactProperty(cx, element, "collisionPoints", value)) {
        return false;
    }
    // Adds up what the points report: impulses of 0.5, 0.25 and 1 give 1.75, and an entity without
    // points gives 0.
    double totalImpulse = 0.0;
    for (const btManifoldPoint& point : points) {
        totalImpulse += point.getAppliedImpulse();
    }
    value = numberToScript(totalImpulse);
    return defineContactProperty(cx, element, "totalImpulse", value);
}

// Every touching entity's element, in the contact record's order.
bool returnAllContacts(const JXNativeCall& call, const JXComponentPhysics3D& physics)
{
    JSContext* cx = call.cx();
    // Starts at length 0 and grows with each element defined at the next index.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) {
        return false;
    }
    JS::RootedObject element(cx);
    uint32_t index = 0;
    // The map is walked while script objects are being made, so nothing called in this loop may
    // add or remove contacts.
    for (const auto& [entity, contact] : physics.getContacts()) {
        // The index moves on only after an element was made, which leaves no gaps. On a failure
        // the half-filled array is simply dropped and left to the collector.
        if (!makeContactElement(cx, entity, contact.points, &element) ||
            !JS_DefineElement(cx, array, index++, element, JSPROP_ENUMERATE)) {
            return false;
        }
    }
    return call.returnObject(array);
}

// The checks collisionData and hasCollision share once the count passed: an "Entity" argument,
// the component, then the argument's entity. Null after a reported failure.
JXComponentPhysics3D* checkedEntityArgument(const JXNativeCall& call, JXEntityCc*& entity)
{
    // Tested before the component is looked up, so an argument of the wrong kind is reported as
    // such even when the component is gone too.
    if (!isEntityObject(call.argument(0))) {
        call.fail("expecting Entity argument");
        return nullptr;
    }
    JXComponentPhysics3D* physics = physicsOf(call);
    // A missing component leaves entity null as well, so the one test below covers both losses
    // with the same message.
    entity = physics ? physics3DEntityOf(call.argument(0)) : nullptr;
    if (!entity) {
        call.fail("null reference");
        return nullptr;
    }
    // Reached only with entity set, so the callers need to test nothing but the returned pointer.
    return physics;
}

// No argument: an array of every contact; an entity: its element, null when it is not touching.
bool collisionData(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // Only the count is checked: the kind letters describe plain values, and whether the argument
    // is an "Entity" object is decided in checkedEntityArgument.
    if (!call.check({.count = 0, .countText = "expecting 0 or 1 arguments - entity[optional]", .optional = 1})) {
        return false;
    }
    if (call.count() == 0) {
        JXComponentPhysics3D* physics = physicsOf(call);
        return physics ? returnAllContacts(call, *physics) : call.fail("null reference");
    }
    JXEntityCc* entity = nullptr;
    JXComponentPhysics3D* physics = checkedEntityArgument(call, entity);
    if (!physics) {
        return false;
    }
    // Found by the entity's address. The iterator is compared with the end of the same map, so
    // getContacts has to go on returning a reference; with a copy the comparison would be
    // meaningless.
    const auto contact = physics->getContacts().find(entity);
    if (contact == physics->getContacts().end()) {
        return call.returnNull();
    }
    JS::RootedObject element(cx);
    // The same element as in the full list, so scripts can treat both answers alike; it is
    // returned only once it is complete.
    return makeContactElement(cx, contact->first, contact->second.points, &element) && call.returnObject(element);
}

bool hasCollision(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 argument - entity"})) {
        return false;
    }
    JXEntityCc* entity = nullptr;
    JXComponentPhysics3D* physics = checkedEntityArgument(call, entity);
    // The same lookup as in collisionData without making any objects, which makes it the cheaper
    // question when only yes or no matters.
    return physics && call.returnBool(physics->getContacts().contains(entity));
}

// --- Affected asset, velocities, damping, friction cutoff ---

// A kind name, or an "Asset Model" object for that asset. An "Asset Model" object whose model
// is gone names no asset: "null reference".
bool physics3DSetAffectedAsset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scriptSetNameOrModel<JXModelAsset>(
        cx, argc, vp,
        {.countText = "expecting 1 argument - group or asset", .kindText = "expecting string or Asset argument",
         .modelClass = assetModelScriptClass},
        physicsOf, [](JXComponentPhysics3D& physics, const std::string& name) { physics.setAffectedAsset(name); },
        [](JXComponentPhysics3D& physics, const std::shared_ptr<JXModelAsset>& asset) {
            physics.setAffectedAsset(asset);
        });
}

// An asset id answers with an "Asset Model" object (null when no asset has that id), any other
// setting with its kind name.
bool physics3DAffectedAsset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        // The sign decides the form of the answer: 7 gives the object of asset 7, 0 or a negative
        // value the text. A script therefore has to expect either an object, null or a string.
        if (physics.getAffectedAsset() > 0) {
            return call.returnObject(
                createModelWrapper(call.cx(), assetModelScriptClass(), physics.getAffectedAssetModel()));
        }
        return call.returnText(physics.getAffectedAssetName());
    });
}

bool clearVelocities(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall&, JXComponentPhysics3D& physics) {
        // Ends the spinning together with the movement, which setLinearVelocity(0, 0, 0) alone
        // would not do.
        physics.clearVelocities();
        return true;
    });
}

// Shared by both damping setters. The range is not among these checks: 1.5 passes them without an
// error and is limited further on.
constexpr JXExpectedArguments kDampingArgument{.count = 1, .countText = "expecting 1 arguments - damping",
                                               .kinds = "n", .kindsText = "expecting number argument"};

bool setLinearDamping(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kDampingArgument, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        // In Bullet, damping is the share of speed lost per second: with 0.5 and no other force, a
        // speed of 8 has dropped to 4 after one second.
        physics.setLinearDamping(call.number(0));
    });
}

bool linearDamping(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return call.returnNumber(physics.getLinearDamping());
    });
}

bool setAngularDamping(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kDampingArgument, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        physics.setAngularDamping(call.number(0));
    });
}

bool angularDamping(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return call.returnNumber(physics.getAngularDamping());
    });
}

bool setFrictionCutoff(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsSetter(cx, argc, vp, kBooleanArgument, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        physics.setFrictionCutoff(call.boolean(0));
    });
}

bool frictionCutoff(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return physicsResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentPhysics3D& physics) {
        return call.returnBool(physics.isFrictionCutoff());
    });
}

// Scripts see the quoted names; the physics3D prefix belongs to the C++ functions alone. setActive
// and setDynamic run the same native. The number is the function's length and counts required
// arguments, hence 0 for collisionData, whose entity may be left out. JS_FS_END must remain the
// last row.
const JSFunctionSpec kPhysics3DFunctions[] = {
    JS_FN("setActive", physics3DSetActive, 1, kScriptFunctionAttributes),
    JS_FN("setDynamic", physics3DSetActive, 1, kScriptFunctionAttributes),
    JS_FN("setType", setType, 1, kScriptFunctionAttributes),
    JS_FN("setCreated", setCreated, 1, kScriptFunctionAttributes),
    JS_FN("type", type, 0, kScriptFunctionAttributes),
    JS_FN("setPhysics", setPhysics, 1, kScriptFunctionAttributes),
    JS_FN("isPhysics", isPhysics, 0, kScriptFunctionAttributes),
    JS_FN("setCollisionGroup", setCollisionGroup, 1, kScriptFunctionAttributes),
    JS_FN("collisionGroup", collisionGroup, 0, kScriptFunctionAttributes),
    JS_FN("activateBody", activateBody, 0, kScriptFunctionAttributes),
    JS_FN("setLinearVelocity", setLinearVelocity, 3, kScriptFunctionAttributes),
    JS_FN("linearVelocity", linearVelocity, 0, kScriptFunctionAttributes),
    JS_FN("setAngularVelocity", setAngularVelocity, 3, kScriptFunctionAttributes),
    JS_FN("angularVelocity", angularVelocity, 0, kScriptFunctionAttributes),
    JS_FN("rebuildShape", physics3DRebuildShape, 0, kScriptFunctionAttributes),
    JS_FN("disableDeactivation", disableDeactivation, 1, kScriptFunctionAttributes),
    JS_FN("predictedPosition", predictedPosition, 1, kScriptFunctionAttributes),
    JS_FN("setLinearFactor", setLinearFactor, 3, kScriptFunctionAttributes),
    JS_FN("linearFactor", linearFactor, 0, kScriptFunctionAttributes),
    JS_FN("setAngularFactor", setAngularFactor, 3, kScriptFunctionAttributes),
    JS_FN("angularFactor", angularFactor, 0, kScriptFunctionAttributes),
    JS_FN("setRestitution", setRestitution, 1, kScriptFunctionAttributes),
    JS_FN("restitution", restitution, 0, kScriptFunctionAttributes),
    JS_FN("setGravity", setGravity, 3, kScriptFunctionAttributes),
    JS_FN("setFriction", setFriction, 1, kScriptFunctionAttributes),
    JS_FN("friction", friction, 0, kScriptFunctionAttributes),
    JS_FN("gravity", gravity, 0, kScriptFunctionAttributes),
    JS_FN("setShapeType", physics3DSetShapeType, 1, kScriptFunctionAttributes),
    JS_FN("shapeType", physics3DShapeType, 0, kScriptFunctionAttributes),
    JS_FN("setMesh", physics3DSetMesh, 1, kScriptFunctionAttributes),
    JS_FN("mesh", physics3DMesh, 0, kScriptFunctionAttributes),
    JS_FN("setMass", setMass, 1, kScriptFunctionAttributes),
    JS_FN("mass", mass, 0, kScriptFunctionAttributes),
    JS_FN("parentEntity", scriptComponentParentEntity, 0, kScriptFunctionAttributes),
    JS_FN("setShapePosition", physics3DSetShapePosition, 1, kScriptFunctionAttributes),
    JS_FN("shapePosition", physics3DShapePosition, 0, kScriptFunctionAttributes),
    JS_FN("setShapeRotation", physics3DSetShapeRotation, 1, kScriptFunctionAttributes),
    JS_FN("shapeRotation", physics3DShapeRotation, 0, kScriptFunctionAttributes),
    JS_FN("setShapeScale", physics3DSetShapeScale, 1, kScriptFunctionAttributes),
    JS_FN("shapeScale", physics3DShapeScale, 0, kScriptFunctionAttributes),
    JS_FN("collisionData", collisionData, 0, kScriptFunctionAttributes),
    JS_FN("hasCollision", hasCollision, 1, kScriptFunctionAttributes),
    JS_FN("setAffectedAsset", physics3DSetAffectedAsset, 1, kScriptFunctionAttributes),
    JS_FN("affectedAsset", physics3DAffectedAsset, 0, kScriptFunctionAttributes),
    JS_FN("clearVelocities", clearVelocities, 0, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FN("setLinearDamping", setLinearDamping, 1, kScriptFunctionAttributes),
    JS_FN("linearDamping", linearDamping, 0, kScriptFunctionAttributes),
    JS_FN("setAngularDamping", setAngularDamping, 1, kScriptFunctionAttributes),
    JS_FN("angularDamping", angularDamping, 0, kScriptFunctionAttributes),
    JS_FN("setFrictionCutoff", setFrictionCutoff, 1, kScriptFunctionAttributes),
    JS_FN("frictionCutoff", frictionCutoff, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// Without a body (kind "kNone") the body's setters do nothing and its getters give 0.
constexpr JXScriptFunctionDescription kPhysics3DOwnDescriptions[] = {
    {"setActive", "on", "on: boolean, false to make the body follow its entity instead of moving on its own", ""},
    {"setDynamic", "on", "on: boolean, as setActive", ""},
    {"setType", "type", "type: string, \"kDynamic\", \"kKinematic\", \"kStatic\" or \"kNone\" (no body)", ""},
    {"setCreated", "created", "created: boolean, sent on the component's \"Created\" output port", ""},
    {"type", "", "", "the body's kind, a string as setType takes it"},
    {"setPhysics", "on", "on: boolean, whether the body is in the physics world", ""},
    {"isPhysics", "", "", "whether the body is in the physics world, a boolean"},
    {"setCollisionGroup", "group",
     "group: string, \"kEnemy\", \"kPlatform\", \"kCoin\" or \"kCharacter\" (another: none)", ""},
    {"collisionGroup", "", "", "the group as setCollisionGroup names it, \"kNone\" for none"},
    {"activateBody", "", "", "(wakes the body)"},
    {"setLinearVelocity", "x, y, z", "numbers, model units per second", ""},
    {"linearVelocity", "", "", "the body's velocity, a JSVec3 in model units per second"},
    {"setAngularVelocity", "x, y, z", "numbers, radians per second about each axis", ""},
    {"angularVelocity", "", "", "the body's spin, a JSVec3 in radians per second"},
    {"disableDeactivation", "on", "on: boolean, true to keep the body from ever falling asleep (false after true "
                                  "does not undo it)",
     ""},
    {"predictedPosition", "time", "time: number, seconds",
     "where the body would be after that time at its present velocities, a JSVec3 in model units"},
    {"setLinearFactor", "x, y, z", "numbers, how much the body moves along each axis (0 locks it, 1 free)", ""},
    {"linearFactor", "", "", "the factors, a JSVec3"},
    {"setAngularFactor", "x, y, z", "numbers, how much the body turns about each axis (0 locks it, 1 free)", ""},
    {"angularFactor", "", "", "the factors, a JSVec3"},
    {"setRestitution", "restitution", "restitution: number, the bounciness (0 none, 1 full)", ""},
    {"restitution", "", "", "the bounciness, a number"},
    {"setGravity", "x, y, z", "numbers, the body's own gravity in model units per second squared", ""},
    {"setFriction", "friction", "friction: number", ""},
    {"friction", "", "", "the body's friction, a number"},
    {"gravity", "", "", "the body's gravity, a JSVec3 in model units per second squared"},
    {"setMass", "mass", "mass: number, 0 and below make it 0", ""},
    {"mass", "", "", "the mass, a number"},
    kScriptComponentParentEntityDescription,
    {"collisionData", "[entity]", "entity: Entity",
     "for the entity, {entity, collisionPoints, totalImpulse} of its latest contact (null when it is not touching); "
     "left out, array of that for every entity touching; collisionPoints is an array of {impulse, position, "
     "normal} (JSVec3 in model units)"},
    {"hasCollision", "entity", "entity: Entity", "whether the body touches it, a boolean"},
    {"clearVelocities", "", "", "(stops the body: velocities and forces to 0)"},
    kScriptComponentNameDescription,
    {"setLinearDamping", "damping", "damping: number 0-1 (held to that range), how fast moving slows down", ""},
    {"linearDamping", "", "", "the damping, a number 0-1"},
    {"setAngularDamping", "damping", "damping: number 0-1 (held to that range), how fast turning slows down", ""},
    {"angularDamping", "", "", "the damping, a number 0-1"},
    {"setFrictionCutoff", "on", "on: boolean, the component's \"Friction Cutoff\"", ""},
    {"frictionCutoff", "", "", "its \"Friction Cutoff\", a boolean"},
};

// The list above leaves out functions that the collision component has as well, such as
// setShapeType; the shared table is joined to both classes' own lists. A new function of this
// class alone is described above.
constexpr auto kPhysics3DDescriptions = joinedDescriptions(kPhysics3DOwnDescriptions, kScriptShapeDescriptions);

constexpr JXScriptClassDescription kPhysics3DDescription{
    "The physics component of an entity, which owns its rigid body; positions and speeds in model units. From "
    "`entity.physics()` and the functions that give components; `new ComponentPhysics3D()` makes none.",
    kPhysics3DDescriptions};

}  // namespace

// physicsOf checks script objects against this record and the installer registers it, so both must
// get the same instance; the static makes sure of that.
JXScriptClass& ComponentPhysics3DScriptClassRecord()
{
    static JXScriptClass record("ComponentPhysics3D", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installComponentPhysics3DClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return ComponentPhysics3DScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kPhysics3DFunctions,
                                                         nullptr, kPhysics3DDescription);
}
