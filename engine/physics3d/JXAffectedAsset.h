#pragma once
// What the "Affected Asset" of a physics or collision component means: its codes and their names
// (0 kAll, -1 kEnemy, -2 kPlatform, -3 kCoin, -4 kCharacter, -5 kPath, INT_MIN kNone, an asset
// model id above 0), the asset model an id names, and the filter mask that reaches the bodies of
// such an asset. Shared by both components so that they read the same value the same way.
#include <memory>
#include <string>

class JXModelAsset;

namespace JXAffectedAsset {

// "kAll" 0 ... "kPath" -5; any other text INT_MIN (kNone).
int codeOfName(const std::string& name);
// The name of a code 0 .. -5; "kNone" for any other value.
std::string nameOfCode(int code);
// The asset model of an id above 0; empty for other values and ids naming no asset.
std::shared_ptr<JXModelAsset> assetOf(int code);
// The filter bit of a collision group or affected-asset code -1 .. -4; 0 for others.
int groupBit(int code);
// The mask that meets the bodies of the asset an id names, read from the asset's first exact
// physics component model that has a body: static and kinematic bodies 8 + 2, others 8 + 1;
// 0 when the id names no asset or the asset has no such body.
int assetBodyMask(int code);

}  // namespace JXAffectedAsset
