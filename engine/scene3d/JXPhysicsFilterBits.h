#pragma once
// The bits of Bullet's 16-bit collision filter group and mask as the 3D world uses them. A pair
// meets when (group of one AND mask of the other) and the reverse are both non-zero; then the
// 3D screen's overlap filter applies the asset and level-path rules to pairs in which a mask
// holds kFiltered.
namespace JXPhysicsFilter {

// Group: dynamic body of a physics component. Mask: meets dynamic bodies.
constexpr int kDynamic = 1;
// Group: static or kinematic body of a physics component, the ground, the level path.
// Mask: meets those.
constexpr int kStatic = 2;
// Group: sensor of a collision component (its only group bit). Mask: meets sensors.
constexpr int kSensor = 4;
// Group: every physics-component body. Mask: filtered by affected asset or level path.
constexpr int kFiltered = 8;
// The asset collision groups (the asset's codes -1 to -4), in group and mask alike.
constexpr int kEnemy = 16;
constexpr int kPlatform = 32;
constexpr int kCoin = 64;
constexpr int kCharacter = 128;
// Every bit of the 16-bit mask.
constexpr int kAll = 0xFFFF;

// The affected-asset value of a sensor or body that meets the level-path pieces.
constexpr int kAffectedPath = -5;

}  // namespace JXPhysicsFilter
