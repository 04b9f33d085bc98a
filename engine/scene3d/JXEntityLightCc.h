#pragma once
// A light of the scene graph: the sun of a 3D scene, the default sun of a UI screen, and the
// lights of point-light and spot-light entities. Every live light node is listed in one
// process-wide registry, from which each 3D model node picks at most 7 lights at its draws
// outside the shadow-map pass: those of its own scene whose node is visible and whose flag shares
// a bit with the node's light mask, directional lights first, then the nearest. A node picks again
// only when a light, the registry, the node's position, scene or mask changed since its last pick.
// Main thread only.
#include "base/Vec3.h"
#include "scene/Node.h"

#include <vector>

class JXSprite3D;

class JXEntityLightCc : public fw::Node {
public:
    enum Type { kPoint = 0, kDirectional = 1, kSpot = 2 };
    // The most lights one model node receives.
    static constexpr size_t kMaxLightsPerNode = 7;

    // A new autoreleased light of that type, already in the registry; null when the node's init
    // fails.
    static JXEntityLightCc* create(int type);
    // Leaves the registry.
    ~JXEntityLightCc() override;

    // Every live light, in creation order; not owned.
    static const std::vector<JXEntityLightCc*>& lightRegistry();

    // Recomputes the world direction: localDirection turned by the node's own rotation and, unless
    // the light is directional, by every ancestor's.
    void update(float dt) override;

    // Hands the chosen lights of the model node to JXSprite3D::addLight, in order, after emptying
    // its lists; during a camera pass, when nothing the choice depends on changed since the node's
    // last choice, leaves its lists as they are.
    static void addNearestLights(JXSprite3D* node);

    int type = kPoint;
    // Lights a model node only when it shares a bit with the node's light mask.
    int lightFlag = 1;
    fw::Vec3 color;  // 0..1
    float intensity = 1.0f;
    fw::Vec3 localDirection{0.0f, 0.0f, 1.0f};
    float cutOffAngle = 45.0f;  // degrees; spot lights
    float range = 100.0f;       // model units
    fw::Vec3 direction{0.0f, 0.0f, 1.0f};  // world direction after the last update

private:
    explicit JXEntityLightCc(int lightType) : type(lightType) {}
};
