/*
 * Translates affected-asset codes between text, number, asset model and collision filter bits.
 * Both name lookups scan one shared table, so a name added there works in both directions. The
 * filter functions do not use that table: groupBit has its own list of codes, and assetBodyMask
 * resolves its asset through assetOf.
 */
#include "JXAffectedAsset.h"

#include "JXModelAsset.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelController.h"
#include "JXPhysicsFilterBits.h"

#include <climits>

namespace {

struct CodeName {
    int code;
    const char* name;
};
constexpr CodeName kNames[] = {{0, "kAll"},  {-1, "kEnemy"},     {-2, "kPlatform"},
                               {-3, "kCoin"}, {-4, "kCharacter"}, {-5, "kPath"}};

}  // namespace

namespace JXAffectedAsset {

int codeOfName(const std::string& name)
{
    for (const CodeName& entry : kNames) {
        if (name == entry.name) {
            return entry.code;
        }
    }
    return INT_MIN;
}

std::string nameOfCode(int code)
{
    for (const CodeName& entry : kNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return "kNone";
}

std::shared_ptr<JXModelAsset> assetOf(int code)
{
    return code > 0 ? JXModelController::getInstance()->getAsset(code) : nullptr;
}

int groupBit(int code)
{
    switch (code) {
    case -1: return JXPhysicsFilter::kEnemy;
    case -2: return JXPhysicsFilter::kPlatform;
    case -3: return JXPhysicsFilter::kCoin;
    case -4: return JXPhysicsFilter::kCharacter;
    // kAll, kPath and asset ids have no group bit; callers take the 0 as a cue to try their next
    // rule.
    default: return 0;
    }
}

int assetBodyMask(int code)
{
    auto asset = assetOf(code);
    auto physics = asset ? asset->getFirstChild<JXModelComponentPhysics3D>() : nullptr;
    if (!physics || !physics->hasBody()) {
        return 0;
    }
    const int kind = physics->getObjectType();
    const bool staticOrKinematic =
        kind == JXModelComponentPhysics3D::kStatic || kind == JXModelComponentPhysics3D::kKinematic;
    // kFiltered is in both results: 8 + 2 = 10 for a static or kinematic body, 8 + 1 = 9 for a
    // dynamic one.
    return JXPhysicsFilter::kFiltered | (staticOrKinematic ? JXPhysicsFilter::kStatic : JXPhysicsFilter::kDynamic);
}

}  // namespace JXAffectedAsset
