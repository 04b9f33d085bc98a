// 200 skinned models of 30 bones each, cross-fading between two animations (each model starts the
// other animation every half second with a 0.3 s transition, so most of them are always in a
// fade), and 500 motion streaks of 64 points, drawn offscreen at 1136 x 640 through a perspective
// camera on a virtual clock of 1/60 s. Reports the frame time and how much of it went into the
// bones (animation steps, bone matrices, palettes, queuing the skinned meshes) and into the
// ribbons (ageing and adding points, building the strips).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "3d/Animate3D.h"
#include "3d/Animation3D.h"
#include "3d/Bundle3DData.h"
#include "3d/Mesh.h"
#include "3d/MeshIndexData.h"
#include "3d/MeshSkin.h"
#include "3d/MotionStreak3D.h"
#include "3d/Skeleton3D.h"
#include "3d/Sprite3D.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLViewEGL.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include "OffscreenBench.h"

namespace {

constexpr int kModels = 200;
constexpr int kBones = 30;
constexpr int kStreaks = 500;
constexpr int kStreakPoints = 64;
// The same step is passed to every animated frame whatever the real frame took, so animations and
// streaks advance equally on slow and fast machines.
constexpr float kDt = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;
// Both totals are shared by all the timed classes below and only ever grow. runFrames sets them to
// zero after its warm-up, so a reading taken without that reset would include frames that were not
// measured.
double g_boneSeconds = 0.0;
double g_ribbonSeconds = 0.0;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Animation steps timed into the bones' share.
class TimedAnimate3D : public fw::Animate3D {
public:
    // The action comes back autoreleased: the reference from new belongs to the pool, so the
    // caller must hand it to runAction or retain it before the pool is cleared.
    static TimedAnimate3D* create(fw::Animation3D* animation) {
        auto* action = new TimedAnimate3D();
        action->init(animation);
        action->autorelease();
        return action;
    }
    void step(float dt) override {
        const auto start = Clock::now();
        Animate3D::step(dt);
        g_boneSeconds += since(start);
    }
};

// The draw of a skinned model (bone matrices, palette, mesh commands) timed into the bones' share.
class TimedSprite3D : public fw::Sprite3D {
public:
    static TimedSprite3D* create() {
        auto* sprite = new TimedSprite3D();
        sprite->init();
        sprite->autorelease();
        return sprite;
    }
    // Only the time spent inside this call is counted. Work the renderer does later on queued
    // commands shows up in the frame time but not in the bones' share.
    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override {
        const auto start = Clock::now();
        Sprite3D::draw(renderer, transform, flags);
        g_boneSeconds += since(start);
    }
};

// Point updates and strip building timed into the ribbons' share.
class TimedStreak : public fw::MotionStreak3D {
public:
    static TimedStreak* create(fw::Texture2D* texture) {
        auto* streak = new TimedStreak();
        // 64 points: one added per frame, each living 63 frames.
        streak->initWithFade((kStreakPoints - 1) / 60.0f, 0.1f, 4.0f, fw::Color3B(255, 160, 40), texture);
        streak->autorelease();
        return streak;
    }
    // Adds to the same total as draw() below, so a streak's share for one frame is the sum of both
    // calls.
    void update(float delta) override {
        const auto start = Clock::now();
        MotionStreak3D::update(delta);
        g_ribbonSeconds += since(start);
    }
    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override {
        const auto start = Clock::now();
        MotionStreak3D::draw(renderer, transform, flags);
        g_ribbonSeconds += since(start);
    }
};

// A chain of kBones bones along x, one unit apart.
std::vector<std::unique_ptr<fw::NodeData>> chain() {
    std::vector<std::unique_ptr<fw::NodeData>> roots;
    fw::NodeData* parent = nullptr;
    for (int i = 0; i < kBones; ++i) {
        auto node = std::make_unique<fw::NodeData>();
        node->id = "bone" + std::to_string(i);
        // Each transform is relative to the parent: the root sits at 0 and every other bone one
        // unit further, which puts bone b at x = b in the model's space. The tube's rings and the
        // inverse bind poses rely on this.
        fw::Mat4::createTranslation(i == 0 ? 0.0f : 1.0f, 0.0f, 0.0f, &node->transform);
        // Taken before the move below empties the unique_ptr. The node itself stays at the same
        // address, so the pointer remains valid as the next bone's parent.
        fw::NodeData* raw = node.get();
        if (parent) {
            parent->children.push_back(std::move(node));
        } else {
            roots.push_back(std::move(node));
        }
        parent = raw;
    }
    return roots;
}

// A box tube around the chain: one ring of 4 corners per bone, each ring following its bone.
fw::Mesh* tube() {
    std::vector<float> vertices;
    std::vector<unsigned short> indices;
    const float ring[4][2] = {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}};
    for (int b = 0; b < kBones; ++b) {
        for (const auto& c : ring) {
            // Eleven floats per vertex: position (3), blend weights (4), blend indices (4). Weight
            // 1 goes to bone b alone, so a ring moves rigidly with its bone. The order and the
            // total must match the attributes and the 11 passed to Mesh::create.
            vertices.insert(vertices.end(),
                            {static_cast<float>(b), c[0], c[1], 1, 0, 0, 0, static_cast<float>(b), 0, 0, 0});
        }
        // The first ring has no ring before it to join to, so 30 rings give 29 segments.
        if (b == 0) continue;
        const auto base = static_cast<unsigned short>((b - 1) * 4);
        for (unsigned short k = 0; k < 4; ++k) {
            const auto a0 = static_cast<unsigned short>(base + k);
            // The modulo closes the ring. For b = 1 and k = 3, a0 is 3 and a1 is 0, giving the
            // triangles (3, 0, 4) and (3, 4, 7). The highest index is 30 * 4 - 1 = 119, well
            // within unsigned short.
            const auto a1 = static_cast<unsigned short>(base + (k + 1) % 4);
            indices.insert(indices.end(), {a0, a1, static_cast<unsigned short>(a1 + 4), a0,
                                           static_cast<unsigned short>(a1 + 4), static_cast<unsigned short>(a0 + 4)});
        }
    }
    return fw::Mesh::create(vertices, 11, indices,
                            {bench::floatAttrib(fw::GLProgram::VERTEX_ATTRIB_POSITION, 3),
                             bench::floatAttrib(fw::GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT, 4),
                             bench::floatAttrib(fw::GLProgram::VERTEX_ATTRIB_BLEND_INDEX, 4)});
}

// Every bone swaying about z with the given amplitude, 11 keys over one second.
fw::Animation3D* sway(float amplitude) {
    fw::Animation3DData data;
    data._totalTime = 1.0f;
    for (int b = 0; b < kBones; ++b) {
        auto& keys = data._rotationKeys["bone" + std::to_string(b)];
        for (int k = 0; k <= 10; ++k) {
            // Ten steps of 0.6283185 make a full turn of 2 pi, so the last key repeats the first
            // pose and the animation loops without a jump. Adding b shifts each bone by one
            // radian, which sends a wave along the chain.
            const float angle = amplitude * std::sin(static_cast<float>(k) * 0.6283185f + static_cast<float>(b));
            keys.emplace_back(static_cast<float>(k) / 10.0f, fw::Quaternion(fw::Vec3::UNIT_Z, angle));
        }
    }
    return fw::Animation3D::create(data);
}

// Holds one benchmark scene. Call open() first, step() only if it returned true, and close() once
// at the end, as there is no destructor to do it. The model and streak pointers are not retained
// here; the nodes are kept by being children of the scene.
struct AnimatedScene {
    fw::GLViewEGL* view = nullptr;
    fw::Scene* scene = nullptr;
    std::vector<fw::Sprite3D*> models;
    std::vector<fw::MotionStreak3D*> streaks;
    fw::Animation3D* animations[2] = {nullptr, nullptr};
    long frame = 0;

    bool open(bool withModels, bool withStreaks) {
        view = bench::openOffscreenView();
        if (!view) return false;
        fw::Director* director = fw::Director::getInstance();
        fw::Animate3D::setTransitionTime(0.3f);
        scene = fw::Scene::create();
        fw::Camera* camera = fw::Camera::createPerspective(60.0f, 1136.0f / 640.0f, 1.0f, 1000.0f);
        // Models and streaks carry the same flag in their camera masks. A node added without it
        // would not be drawn by this camera.
        camera->setCameraFlag(fw::CameraFlag::USER1);
        // At a distance of 160 with a 60 degree vertical field of view, about 92 units are visible
        // above and below the centre and 164 to each side, enough for both grids.
        camera->setPosition3D(fw::Vec3(0, 0, 160));
        scene->addChild(camera);
        if (withModels) addModels();
        if (withStreaks) addStreaks();
        director->runWithScene(scene);
        director->mainLoop(0.0f);
        return true;
    }

    void addModels() {
        for (int i = 0; i < 2; ++i) {
            animations[i] = sway(i == 0 ? 0.05f : 0.12f);
            // step() builds new actions from these animations long after the pool has been
            // cleared, so they need a reference of their own, given back in close().
            animations[i]->retain();
        }
        const auto roots = chain();
        fw::Mesh* first = tube();
        for (int i = 0; i < kModels; ++i) {
            TimedSprite3D* sprite = TimedSprite3D::create();
            // The first mesh's index data is reused by the other 199, so the geometry exists once
            // while each model still has its own mesh, skeleton and skin.
            fw::Mesh* mesh = i == 0 ? first : fw::Mesh::create("tube", first->getMeshIndexData());
            sprite->addMesh(mesh);
            fw::Skeleton3D* skeleton = fw::Skeleton3D::create(roots);
            sprite->setSkeleton(skeleton);
            std::vector<std::string> names;
            std::vector<fw::Mat4> inverseBindPoses;
            for (int b = 0; b < kBones; ++b) {
                names.push_back("bone" + std::to_string(b));
                fw::Mat4 inverse;
                // Undoes the bone's rest position: a vertex of ring 5 at x = 5 goes to 0 in the
                // space of bone 5. The names and matrices must be listed in bone order, because
                // the vertices' blend indices refer to positions in these lists.
                fw::Mat4::createTranslation(static_cast<float>(-b), 0.0f, 0.0f, &inverse);
                inverseBindPoses.push_back(inverse);
            }
            mesh->setSkin(fw::MeshSkin::create(skeleton, names, inverseBindPoses));
            // Ten columns by twenty rows: model 57 stands at x = 7 * 28 - 140 = 56 and y = 5 * 7 -
            // 70 = -35.
            sprite->setPosition3D(fw::Vec3(static_cast<float>(i % 10) * 28.0f - 140.0f,
                                           static_cast<float>(i / 10) * 7.0f - 70.0f, 0.0f));
            sprite->setCameraMask(static_cast<unsigned short>(fw::CameraFlag::USER1));
            sprite->runAction(TimedAnimate3D::create(animations[i % 2]));
            scene->addChild(sprite);
            models.push_back(sprite);
        }
    }

    void addStreaks() {
        std::vector<fw::Color4B> white(16, fw::Color4B(255, 255, 255, 255));
        // One 4 x 4 white texture (16 pixels, 64 bytes) serves all the streaks.
        auto* texture = new fw::Texture2D();
        texture->initWithData(white.data(), white.size() * 4, fw::Texture2D::PixelFormat::RGBA8888, 4, 4,
                              fw::Size(4, 4), true);
        texture->autorelease();
        for (int i = 0; i < kStreaks; ++i) {
            TimedStreak* streak = TimedStreak::create(texture);
            streak->setSweepAxis(fw::Vec3(0, 0, 1));
            streak->setOpaque(false);
            streak->setBlendFunc(fw::BlendFunc::ADDITIVE);
            streak->setCameraMask(static_cast<unsigned short>(fw::CameraFlag::USER1));
            scene->addChild(streak);
            streaks.push_back(streak);
        }
    }

    // Moves the streaks' heads on circles and, every half second per model, starts the other
    // animation on it; then runs one frame.
    void step() {
        for (size_t i = 0; i < streaks.size(); ++i) {
            // Each head turns 0.05 radians a frame on a circle of radius 4, about 0.2 units, so it
            // moves every frame. Heads are set before mainLoop so that the frame works with their
            // new positions.
            const float angle = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
            const float cx = static_cast<float>(i % 25) * 11.0f - 132.0f;
            const float cy = static_cast<float>(i / 25) * 7.0f - 70.0f;
            streaks[i]->setPosition3D(fw::Vec3(cx + 4.0f * std::cos(angle), cy + 4.0f * std::sin(angle), 5.0f));
        }
        for (size_t i = 0; i < models.size(); ++i) {
            // Adding i staggers the switches: 6 or 7 of the 200 models change in any one frame
            // instead of all at once. A 0.3 s fade lasts 18 of the 30 frames between switches, so
            // about 120 models are fading at a time.
            if ((frame + static_cast<long>(i)) % 30 != 0) continue;
            // The quotient grows by one at each switch, so the choice alternates. Model 1 starts
            // on animation 1, takes (30 / 30 + 1) % 2 = 0 at frame 29 and 1 again at frame 59.
            const size_t next = static_cast<size_t>((frame + static_cast<long>(i)) / 30 + static_cast<long>(i)) % 2;
            models[i]->runAction(TimedAnimate3D::create(animations[next]));
        }
        fw::Director::getInstance()->mainLoop(kDt);
        // Waits until GL has completed the frame's commands; otherwise the frame time would cover
        // little more than submitting them.
        glFinish();
        ++frame;
    }

    void close() {
        bench::closeOffscreenView(view);
        // Both entries are still null if the scene was opened without models.
        for (fw::Animation3D* animation : animations) fw::safeRelease(animation);
        fw::AutoreleasePool::getInstance().clear();
    }
};

void runFrames(benchmark::State& state, bool withModels, bool withStreaks) {
    AnimatedScene animated;
    if (!animated.open(withModels, withStreaks)) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    // Warm up until the streaks hold their full length and the fades are under way.
    for (int i = 0; i < 90; ++i) animated.step();
    g_boneSeconds = g_ribbonSeconds = 0.0;
    double frameSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        animated.step();
        frameSeconds += since(start);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["bones_ms"] = g_boneSeconds / frames * 1e3;
    state.counters["ribbons_ms"] = g_ribbonSeconds / frames * 1e3;
    state.counters["bones_share"] = g_boneSeconds / frameSeconds;
    state.counters["ribbons_share"] = g_ribbonSeconds / frameSeconds;
    // Read once after the loop, not averaged over the frames.
    state.counters["draw_calls"] = static_cast<double>(fw::Director::getInstance()->getRenderer()->getDrawnBatches());
    if (withStreaks) state.counters["points"] = static_cast<double>(animated.streaks.front()->getPointCount());
    // Comes last because the counters above still read from the renderer and the first streak.
    animated.close();
}

// The combined run can be compared with the two below, which each leave out one half of the scene.
void BM_SkinnedModelsAndStreaks(benchmark::State& state) { runFrames(state, true, true); }
void BM_SkinnedModelsCrossFading(benchmark::State& state) { runFrames(state, true, false); }
void BM_MotionStreaks(benchmark::State& state) { runFrames(state, false, true); }

BENCHMARK(BM_SkinnedModelsAndStreaks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinnedModelsCrossFading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionStreaks)->Unit(benchmark::kMillisecond);

}  // namespace
