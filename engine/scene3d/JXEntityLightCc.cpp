#include "JXEntityLightCc.h"

#include "JXSprite3D.h"
#include "app/Director.h"
#include "base/Mat4.h"
#include "base/Quaternion.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include <algorithm>

namespace {

std::vector<JXEntityLightCc*>& registry()
{
    static std::vector<JXEntityLightCc*> lights;
    return lights;
}

// Moves on whenever a light joins or leaves the registry.
unsigned long long g_registryVersion = 0;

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
    ++g_registryVersion;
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
        ++g_registryVersion;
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

namespace {

// What the selection reads of a light: its scene, whether it is shown, its flag and its world
// position. Within one camera pass of the renderer (from the visit that queues the draws to the
// render that runs them) no light moves, shows, hides or changes scene, so these are read once per
// pass for every light instead of once per light at every draw (a pass is known by the visiting
// camera, the Director's frame and the renderer's count of renders). Outside a pass (no visiting
// camera) they are read afresh at every selection.
struct LightInputs {
    JXEntityLightCc* light;
    const fw::Scene* scene;
    bool visible;
    unsigned int flag;
    fw::Vec3 position;
};

class LightInputsOfPass {
public:
    // The inputs of every registered light, in registry order, as of this pass.
    const std::vector<LightInputs>& get(const fw::Camera* camera)
    {
        fw::Director* director = fw::Director::getInstance();
        const unsigned long long renders = director->getRenderer()->getRenderCount();
        const unsigned int frame = director->getTotalFrames();
        if (camera != m_camera || renders != m_renders || frame != m_frame || g_registryVersion != m_registryVersion) {
            m_camera = camera;
            m_renders = renders;
            m_frame = frame;
            m_registryVersion = g_registryVersion;
            m_inputs.clear();
            for (JXEntityLightCc* light : registry()) {
                m_inputs.push_back({light, light->getScene(), light->isVisible(),
                                    static_cast<unsigned int>(light->lightFlag), worldTranslation(light)});
            }
        }
        return m_inputs;
    }

private:
    std::vector<LightInputs> m_inputs;
    const fw::Camera* m_camera = nullptr;
    unsigned long long m_renders = 0;
    unsigned int m_frame = 0;
    unsigned long long m_registryVersion = ~0ull;
};

struct Candidate {
    JXEntityLightCc* light;
    float distance;
    fw::Vec3 position;  // the light's world position, read once per selection or per pass
};

// Directional lights first (in no particular order), then the others by distance. Written as a
// strict weak order: "a first when a is directional" alone would call two directional lights each
// smaller than the other, which the standard sort may answer by reading out of bounds.
bool selectedBefore(const Candidate& a, const Candidate& b)
{
    const bool aDirectional = a.light->type == JXEntityLightCc::kDirectional;
    const bool bDirectional = b.light->type == JXEntityLightCc::kDirectional;
    if (aDirectional != bDirectional) return aDirectional;
    return !aDirectional && a.distance < b.distance;
}

}  // namespace

void JXEntityLightCc::addNearestLights(JXSprite3D* node)
{
    // Reused between draws to spare an allocation per node; the selection itself is redone.
    static std::vector<Candidate> candidates;
    static LightInputsOfPass pass;
    candidates.clear();
    const fw::Scene* scene = node->getScene();
    const unsigned int mask = node->getLightMask();
    const fw::Vec3 position = worldTranslation(node);
    if (const fw::Camera* camera = fw::Camera::getVisitingCamera()) {
        for (const LightInputs& light : pass.get(camera)) {
            if (light.scene == scene && light.visible && (light.flag & mask) != 0) {
                candidates.push_back({light.light, position.distance(light.position), light.position});
            }
        }
    } else {
        for (JXEntityLightCc* light : registry()) {
            if (light->getScene() == scene && light->isVisible() &&
                (static_cast<unsigned int>(light->lightFlag) & mask) != 0) {
                const fw::Vec3 lightPosition = worldTranslation(light);
                candidates.push_back({light, position.distance(lightPosition), lightPosition});
            }
        }
    }
    const size_t count = std::min(candidates.size(), kMaxLightsPerNode);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count), candidates.end(),
                      selectedBefore);
    for (size_t i = 0; i < count; ++i) {
        const JXEntityLightCc* light = candidates[i].light;
        node->addLight({light->type, candidates[i].position, light->color, light->intensity, light->direction,
                        light->cutOffAngle, light->range});
    }
}
