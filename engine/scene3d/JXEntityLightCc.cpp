#include "JXEntityLightCc.h"

#include "JXSprite3D.h"
#include "base/Mat4.h"
#include "base/Quaternion.h"

#include <algorithm>
#include <utility>

namespace {

std::vector<JXEntityLightCc*>& registry()
{
    static std::vector<JXEntityLightCc*> lights;
    return lights;
}

fw::Vec3 worldTranslation(const fw::Node* node)
{
    const fw::Mat4 world = node->getNodeToWorldTransform();
    return fw::Vec3(world.m[12], world.m[13], world.m[14]);
}

}  // namespace

JXEntityLightCc* JXEntityLightCc::create(int type)
{
    // Model nodes pick their lights from the registry only once there is a light to pick.
    JXSprite3D::installLightSelection(&JXEntityLightCc::addNearestLights);
    auto* light = new JXEntityLightCc(type);
    registry().push_back(light);
    if (!light->init()) {
        delete light;
        return nullptr;
    }
    light->autorelease();
    return light;
}

JXEntityLightCc::~JXEntityLightCc()
{
    std::vector<JXEntityLightCc*>& lights = registry();
    if (auto it = std::find(lights.begin(), lights.end(), this); it != lights.end()) {
        lights.erase(it);
    }
}

const std::vector<JXEntityLightCc*>& JXEntityLightCc::lightRegistry() { return registry(); }

void JXEntityLightCc::update(float dt)
{
    fw::Node::update(dt);
    fw::Quaternion q = getRotationQuat();
    if (type != kDirectional) {
        for (const fw::Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
            q = ancestor->getRotationQuat() * q;
        }
    }
    direction = q.getNormalized() * localDirection;
    direction.normalize();
}

void JXEntityLightCc::addNearestLights(JXSprite3D* node)
{
    // Reused between draws to spare an allocation per node; the selection itself is redone.
    static std::vector<std::pair<JXEntityLightCc*, float>> candidates;
    candidates.clear();
    const fw::Scene* scene = node->getScene();
    const unsigned int mask = node->getLightMask();
    const fw::Vec3 position = worldTranslation(node);
    for (JXEntityLightCc* light : registry()) {
        if (light->getScene() == scene && light->isVisible() && (static_cast<unsigned int>(light->lightFlag) & mask) != 0) {
            candidates.emplace_back(light, position.distance(worldTranslation(light)));
        }
    }
    // Directional lights first (in no particular order), then the others by distance. Written as
    // a strict weak order: "a first when a is directional" alone would call two directional lights
    // each smaller than the other, which the standard sort may answer by reading out of bounds.
    auto before = [](const std::pair<JXEntityLightCc*, float>& a, const std::pair<JXEntityLightCc*, float>& b) {
        const bool aDirectional = a.first->type == kDirectional;
        const bool bDirectional = b.first->type == kDirectional;
        if (aDirectional != bDirectional) return aDirectional;
        return !aDirectional && a.second < b.second;
    };
    const size_t count = std::min(candidates.size(), kMaxLightsPerNode);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count), candidates.end(), before);
    for (size_t i = 0; i < count; ++i) {
        const JXEntityLightCc* light = candidates[i].first;
        node->addLight({light->type, worldTranslation(light), light->color, light->intensity, light->direction,
                        light->cutOffAngle, light->range});
    }
}
