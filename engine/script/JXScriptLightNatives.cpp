/*
 * Lets scripts read and change a light: its rotation, position, visibility, colour, intensity,
 * range and cut-off angle, and remove it. Each native first runs checkedLight, which checks the
 * arguments and then asks the JXLightClass record for the light behind the receiver; on failure
 * the error is already reported and the native only returns false. Getters then turn a node value
 * into a script value, while setters read argument 0 and write it to the node. No state is kept
 * here between calls.
 */
#include "JXScriptLightNatives.h"

#include "JXEntityCc.h"
#include "JXEntityLightCc.h"
#include "JXScriptConversion.h"

#include <cmath>

namespace {

// Scripts give positions in units and nodes hold them in points, so lightPosition divides by this
// and lightSetPosition multiplies.
constexpr float kLightNativesPointsPerUnit = JXEntityCc::kPointsPerUnit;

// The target after the count and kind checks; empty after a reported failure.
JXLightTarget checkedLight(const JXNativeCall& call, const JXLightClass& lightClass,
                           const JXExpectedArguments& expected = kNoArguments)
{
    // The arguments are checked before the receiver, so a wrong count on a removed light reports
    // the count and not the null reference.
    if (!call.check(expected)) {
        return {};
    }
    JXLightTarget target = lightClass.find(call);
    if (!target) {
        call.fail("null reference");
    }
    return target;
}

// The letter "o" admits an object without looking at its axes; reading them is left to
// lightNativesVectorArgument.
constexpr JXExpectedArguments oneVector(const char* countText)
{
    return {.count = 1, .countText = countText, .kinds = "o", .kindsText = "expecting Vec3 argument"};
}

constexpr JXExpectedArguments lightNativesOneNumber(const char* countText)
{
    return {.count = 1, .countText = countText, .kinds = "n", .kindsText = "expecting number argument"};
}

// An axis toVec3 cannot read is 0; a read that throws reads (0, 0, 0) and leaves nothing pending.
fw::Vec3 lightNativesVectorArgument(const JXNativeCall& call)
{
    fw::Vec3 value;
    if (!toVec3(call.cx(), call.argument(0), value)) {
        // The setters go on to return true, and SpiderMonkey requires that no exception is pending
        // then. The reset below drops axes that were read before the throw.
        JS_ClearPendingException(call.cx());
        value = fw::Vec3();
    }
    return value;
}

float wrapAngle(float degrees)
{
    // 450 leaves 90 after whole turns and becomes -270, which is the same direction. Values from
    // -360 to 360, both ends included, pass unchanged, and so does NaN, since it fails both
    // comparisons.
    if (degrees > 360.0f) return std::fmod(degrees, 360.0f) - 360.0f;
    if (degrees < -360.0f) return std::fmod(degrees, 360.0f) + 360.0f;
    return degrees;
}

}  // namespace

bool lightRotation(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass);
    // Rotation goes through target.turned, which a class may point at another node than
    // target.entity; for a placed light the two are the same.
    return target && call.returnObject(createJsVec3(call.cx(), target.turned->getRotation3D()));
}

bool lightRotationQuat(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass);
    return target && call.returnObject(createJsQuaternion(call.cx(), target.turned->getRotationQuat()));
}

bool lightSetRotation(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass, oneVector(lightClass.setRotationText));
    if (!target) {
        return false;
    }
    // Each axis wraps by itself: (450, 90, -400) is passed on as (-270, 90, 320).
    const fw::Vec3 degrees = lightNativesVectorArgument(call);
    target.turned->setRotation3D(fw::Vec3(wrapAngle(degrees.x), wrapAngle(degrees.y), wrapAngle(degrees.z)));
    return true;
}

bool lightSetRotationQuat(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass,
                                              {.count = 1,
                                               .countText = lightClass.setRotationQuatText,
                                               .kinds = "o",
                                               .kindsText = "expecting Quaternion argument"});
    if (!target) {
        return false;
    }
    fw::Quaternion rotation;
    // Unlike the vector setters, a failed read is not replaced by a default: the exception stays
    // pending and the node is not touched.
    if (!toQuaternion(call.cx(), call.argument(0), rotation)) {
        return false;  // "[Quaternion] Error parsing arguments" is reported
    }
    target.turned->setRotationQuat(rotation);
    return true;
}

bool lightColor(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass);
    return target && call.returnObject(createJsVec3(call.cx(), target.light->color));
}

bool lightSetColor(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass, oneVector(lightClass.setColorText));
    if (!target) {
        return false;
    }
    // A vector whose read throws arrives as (0, 0, 0), so the light turns black and the script
    // gets no error.
    target.light->color = lightNativesVectorArgument(call);
    return true;
}

bool lightIntensity(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass);
    return target && call.returnNumber(target.light->intensity);
}

bool lightSetIntensity(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass, lightNativesOneNumber(lightClass.setIntensityText));
    if (!target) {
        return false;
    }
    target.light->intensity = call.number(0);
    return true;
}

bool lightPosition(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass);
    return target && call.returnObject(createJsVec3(call.cx(), target.entity->getPosition3D() / kLightNativesPointsPerUnit));
}

bool lightSetPosition(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass, oneVector(lightClass.setPositionText));
    if (!target) {
        return false;
    }
    // At 50 points per unit, (1, 2, 0) is stored as (50, 100, 0), and lightPosition gives (1, 2,
    // 0) back.
    target.entity->setPosition3D(lightNativesVectorArgument(call) * kLightNativesPointsPerUnit);
    return true;
}

bool lightSetVisible(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass,
                                              {.count = 1,
                                               .countText = lightClass.setVisibleText,
                                               .kinds = "b",
                                               .kindsText = "expecting boolean argument"});
    if (!target) {
        return false;
    }
    target.entity->setVisible(call.boolean(0));
    return true;
}

bool lightRange(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass);
    return target && call.returnNumber(target.light->range);
}

bool lightSetRange(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass, lightNativesOneNumber(lightClass.setRangeText));
    if (!target) {
        return false;
    }
    target.light->range = call.number(0);
    return true;
}

bool lightRemove(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass);
    if (!target) {
        return false;
    }
    // The script object outlives the entity: later calls on it get an empty target from find and
    // report "null reference".
    target.entity->remove();
    return true;
}

bool lightCutOffAngle(const JXNativeCall& call, const JXLightClass& lightClass)
{
    const JXLightTarget target = checkedLight(call, lightClass);
    return target && call.returnNumber(target.light->cutOffAngle);
}

bool lightSetCutOffAngle(const JXNativeCall& call, const JXLightClass& lightClass)
{
    // This text is null by default in JXLightClass, so a class that lists this native has to fill
    // it in its record. The same goes for the position, visibility and range texts.
    const JXLightTarget target = checkedLight(call, lightClass, lightNativesOneNumber(lightClass.setCutOffAngleText));
    if (!target) {
        return false;
    }
    target.light->cutOffAngle = call.number(0);
    return true;
}
