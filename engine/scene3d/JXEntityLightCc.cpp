#include "JXEntityLightCc.h"

#include "JXSprite3D.h"
#include "app/Director.h"
#include "base/Mat4.h"
#include "base/Quaternion.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cstring>

namespace {

std::vector<JXEntityLightCc*>& registry()
{
    static std::vector<JXEntityLightCc*> lights;
    return lights;
}

// Moves on whenever a light joins or leaves the registry.
unsigned long long g_registryVersion = 0;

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
// position, and what a node receives of it besides. Within one camera pass of the renderer (from
// the visit that queues the draws to the render that runs them) no light moves, shows, hides,
// changes scene or changes what it shines, so these are read once per pass for every light instead
// of once per light at every draw (a pass is known by the visiting camera, the Director's frame and
// the renderer's count of renders). Outside a pass (no visiting camera) they are read afresh at
// every selection.
struct LightInputs {
    JXEntityLightCc* light;
    const fw::Scene* scene;
    bool visible;
    unsigned int flag;
    fw::Vec3 position;
    int type;
    fw::Vec3 color;
    float intensity;
    fw::Vec3 direction;
    float cutOffAngle;
    float range;
};

// Bit for bit, so that a changed sign of zero counts as a change too.
template <class T>
bool sameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool sameInputs(const LightInputs& a, const LightInputs& b)
{
    return a.light == b.light && a.scene == b.scene && a.visible == b.visible && a.flag == b.flag &&
           sameBits(a.position, b.position) && a.type == b.type && sameBits(a.color, b.color) &&
           sameBits(a.intensity, b.intensity) && sameBits(a.direction, b.direction) &&
           sameBits(a.cutOffAngle, b.cutOffAngle) && sameBits(a.range, b.range);
}

LightInputs readInputs(JXEntityLightCc* light)
{
    return {light,           light->getScene(), light->isVisible(), static_cast<unsigned int>(light->lightFlag),
            light->getWorldPosition(), light->type, light->color, light->intensity,
            light->direction, light->cutOffAngle, light->range};
}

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
            m_previous.swap(m_inputs);
            m_inputs.clear();
            for (JXEntityLightCc* light : registry()) m_inputs.push_back(readInputs(light));
            if (!std::equal(m_inputs.begin(), m_inputs.end(), m_previous.begin(), m_previous.end(), sameInputs)) {
                ++m_version;
            }
        }
        return m_inputs;
    }

    // Moves on whenever the inputs of a pass differ from those of the pass before; never 0.
    unsigned long long version() const { return m_version; }

private:
    std::vector<LightInputs> m_inputs;
    std::vector<LightInputs> m_previous;
    const fw::Camera* m_camera = nullptr;
    unsigned long long m_renders = 0;
    unsigned int m_frame = 0;
    unsigned long long m_registryVersion = ~0ull;
    unsigned long long m_version = 1;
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

namespace {

// The chosen lights of a node at that position among the given inputs, handed to addLight.
void selectFrom(JXSprite3D* node, const fw::Vec3& position, const std::vector<LightInputs>& lights)
{
    // Reused between selections to spare an allocation per node.
    static std::vector<Candidate> candidates;
    candidates.clear();
    const fw::Scene* scene = node->getScene();
    const unsigned int mask = node->getLightMask();
    for (const LightInputs& light : lights) {
        if (light.scene == scene && light.visible && (light.flag & mask) != 0) {
            candidates.push_back({light.light, position.distance(light.position), light.position});
        }
    }
    const size_t count = std::min(candidates.size(), JXEntityLightCc::kMaxLightsPerNode);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count), candidates.end(),
                      selectedBefore);
    for (size_t i = 0; i < count; ++i) {
        const JXEntityLightCc* light = candidates[i].light;
        node->addLight({light->type, candidates[i].position, light->color, light->intensity, light->direction,
                        light->cutOffAngle, light->range});
    }
}

}  // namespace

void JXEntityLightCc::addNearestLights(JXSprite3D* node)
{
    static LightInputsOfPass pass;
    const fw::Vec3 position = node->getWorldPosition();
    const fw::Camera* camera = fw::Camera::getVisitingCamera();
    if (!camera) {
        static std::vector<LightInputs> lights;
        lights.clear();
        for (JXEntityLightCc* light : registry()) lights.push_back(readInputs(light));
        node->clearLights();
        selectFrom(node, position, lights);
        return;
    }
    const std::vector<LightInputs>& lights = pass.get(camera);
    // The same lights, scene, mask and position choose the same lights: the node keeps its lists.
    const JXSprite3D::LightSelectionInputs inputs{pass.version(), node->getScene(), node->getLightMask(), position};
    const JXSprite3D::LightSelectionInputs& last = node->lightSelectionInputs();
    if (last.lightsVersion == inputs.lightsVersion && last.scene == inputs.scene && last.mask == inputs.mask &&
        sameBits(last.position, inputs.position)) {
        return;
    }
    node->clearLights();
    selectFrom(node, position, lights);
    node->lightSelectionInputs() = inputs;
}
