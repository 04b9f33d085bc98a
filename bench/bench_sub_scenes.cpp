// 100 sub-scene components of a 30-bone skinned model in one 3D screen, drawn offscreen at
// 1136 x 640 on a virtual clock of 1/60 s; each sub-scene starts the other of two looped
// animations every second with a 0.3 s cross-fade (the switches spread over the second). The
// animation cache never hits (a new animation is added under the file's plain path but looked up
// under its full path), so every switch reads and parses the animation file again.
//
// BM_SubSceneCrossFades reports the frame time, `draw_calls`, `playing_per_sub_scene` (entries of
// the playing lists: a faded-out loop leaves its list), `switch_ms` (time per frame spent in the
// switches' playAnimation calls, almost all of it re-reading the file) and `switch_share` (that
// time over the frame time). BM_AnimationFileRead times one creation alone: file read, unpacking,
// conversion and the framework's init of 30 bones x 2 keys.
#include <benchmark/benchmark.h>

#include <msgpack.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "3d/Animate3D.h"
#include "3d/Animation3DCache.h"
#include "3d/Sprite3DCache.h"
#include "JXAnimation3D.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeMesh.h"
#include "JXAttributeString.h"
#include "JXAttributeSubScene.h"
#include "JXAttributeVector3D.h"
#include "JXComponentSubScene.h"
#include "JXEntityAssetCc.h"
#include "JXModelAsset.h"
#include "JXModelCamera.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelComponentSubScene.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelKeyframeAnimation.h"
#include "JXModelMesh.h"
#include "JXModelScene.h"
#include "JXModelSkeleton.h"
#include "JXModelSubScene.h"
#include "JXScene.h"
#include "JXScreenScene3D.h"
#include "OffscreenBench.h"
#include "fs/FileUtils.h"
#include "gl/GLHeaders.h"
#include "renderer/Renderer.h"

#include <unistd.h>

namespace {

constexpr int kSubScenes = 100;
constexpr int kBones = 30;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kSwitchFrames = 60;
constexpr float kFade = 0.3f;
constexpr int kAnimationIds[2] = {501, 502};

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

using Packer = msgpack::packer<msgpack::sbuffer>;

void packText(Packer& out, const std::string& text)
{
    out.pack_str(static_cast<uint32_t>(text.size()));
    out.pack_str_body(text.data(), static_cast<uint32_t>(text.size()));
}

template <class T>
void packBin(Packer& out, const std::vector<T>& values)
{
    const auto size = static_cast<uint32_t>(values.size() * sizeof(T));
    out.pack_bin(size);
    out.pack_bin_body(reinterpret_cast<const char*>(values.data()), size);
}

std::string boneName(int bone) { return "b" + std::to_string(bone); }

// One quad per bone along x (quad b from x = b to b + 1, 0.4 high), each skinned to its bone
// alone; the inverse bind pose of bone b moves x = b back to the origin. Little-endian host.
std::string skinnedBar()
{
    std::vector<float> vertices;
    std::vector<unsigned short> indices;
    for (int b = 0; b < kBones; ++b) {
        const auto base = static_cast<unsigned short>(vertices.size() / 14);
        const float x0 = static_cast<float>(b);
        for (const auto& [x, y] : {std::pair{x0, -0.2f}, std::pair{x0 + 1, -0.2f}, std::pair{x0 + 1, 0.2f}, std::pair{x0, 0.2f}}) {
            vertices.insert(vertices.end(), {x, y, 0, 0, 0, 1, 1, 0, 0, 0, static_cast<float>(b), 0, 0, 0});
        }
        for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<unsigned short>(base + corner));
    }
    msgpack::sbuffer buffer;
    Packer out(buffer);
    out.pack_map(3);
    packText(out, "buffers");
    out.pack_array(2);
    out.pack_map(1), packText(out, "data"), packBin(out, vertices);
    out.pack_map(1), packText(out, "data"), packBin(out, indices);
    packText(out, "attributes");
    out.pack_array(5);
    for (const auto& [name, size] : {std::pair{"vertexPosition", 3}, std::pair{"vertexNormal", 3},
                                     std::pair{"vertexJointWeights", 4}, std::pair{"vertexJointIndices", 4}}) {
        out.pack_map(4);
        packText(out, "type"), out.pack(0), packText(out, "buffer"), out.pack(0);
        packText(out, "name"), packText(out, name), packText(out, "vertexSize"), out.pack(size);
    }
    out.pack_map(2);
    packText(out, "type"), out.pack(1), packText(out, "buffer"), out.pack(1);
    packText(out, "bones");
    out.pack_array(kBones);
    for (int b = 0; b < kBones; ++b) {
        out.pack_map(2);
        packText(out, "id"), packText(out, boneName(b));
        packText(out, "transform");
        out.pack_array(16);
        for (int k = 0; k < 16; ++k) out.pack_double(k == 12 ? -b : (k % 5 == 0 ? 1.0 : 0.0));
    }
    return std::string(buffer.data(), buffer.size());
}

// A versioned animation of every bone turning about z from 0 to `degrees` over one second.
std::string bendAnimation(double degrees)
{
    msgpack::sbuffer buffer;
    Packer out(buffer);
    out.pack_map(2);
    packText(out, "version"), packText(out, "2");
    packText(out, "nodes");
    out.pack_array(kBones);
    for (int b = 0; b < kBones; ++b) {
        out.pack_map(2);
        packText(out, "name"), packText(out, boneName(b));
        packText(out, "frames");
        out.pack_array(2);
        for (int key = 0; key < 2; ++key) {
            const double half = key * degrees * M_PI / 360.0;
            out.pack_map(2);
            packText(out, "time"), out.pack_double(key * 1.0);
            packText(out, "rotation");
            out.pack_array(4);
            out.pack_double(0.0), out.pack_double(0.0), out.pack_double(std::sin(half)), out.pack_double(std::cos(half));
        }
    }
    return std::string(buffer.data(), buffer.size());
}

// Places a_position through the palette's first bone (the bar's vertices have one bone each).
const char* kSkinVertexShader = R"(attribute vec4 a_position;
#ifdef JX_FEATURE_SKIN
attribute vec4 a_blendIndex;
uniform vec4 u_matrixPalette[180];
#endif
void main()
{
    vec4 p = a_position;
#ifdef JX_FEATURE_SKIN
    int i = int(a_blendIndex.x) * 3;
    p = vec4(dot(u_matrixPalette[i], a_position), dot(u_matrixPalette[i + 1], a_position),
             dot(u_matrixPalette[i + 2], a_position), 1.0);
#endif
    gl_Position = CC_MVPMatrix * p;
}
)";
const char* kFragmentShader = "uniform vec4 diffuseColor;\nvoid main() { gl_FragColor = diffuseColor / 255.0; }\n";

// The bar, the shaders and the two animation files in a temporary folder the file utilities
// search while it lives.
class Folder {
public:
    Folder() : m_root(std::filesystem::temp_directory_path() / ("jxbench_sub_scenes_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_root / "data/meshes");
        std::filesystem::create_directories(m_root / "data/shaders");
        std::filesystem::create_directories(m_root / "data/animations");
        std::ofstream(m_root / "data/meshes/JXModelMesh_ID1.pack_mesh", std::ios::binary) << skinnedBar();
        std::ofstream(m_root / "data/shaders/JXGeneric.vsh", std::ios::binary) << kSkinVertexShader;
        std::ofstream(m_root / "data/shaders/JXGeneric.fsh", std::ios::binary) << kFragmentShader;
        for (int i = 0; i < 2; ++i) {
            std::ofstream(m_root / ("data/animations/JXModelKeyframeAnimation_ID" + std::to_string(kAnimationIds[i]) +
                                    ".pack_animation"),
                          std::ios::binary)
                << bendAnimation(i == 0 ? 4.0 : -4.0);
        }
        fw::FileUtils::getInstance()->setSearchPaths({m_root.string() + "/", (m_root / "data").string() + "/"});
    }
    ~Folder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

private:
    std::filesystem::path m_root;
};

std::shared_ptr<JXModelKeyframeAnimation> animationModel(int index)
{
    auto animation = JXModelKeyframeAnimation::create();
    animation->setId(kAnimationIds[index]);
    animation->setName("bend" + std::to_string(index));
    animation->getAttribute<JXAttributeFloat>("Duration")->setValue(1.0f);
    return animation;
}

// The sub-scene: a chain of kBones bones along x and one entity showing the bar.
std::shared_ptr<JXModelSubScene> barSubScene()
{
    auto mesh = JXModelMesh::create();
    mesh->setId(1);
    mesh->getAttribute<JXAttributeString>("Extension")->setValue("pack_mesh");
    mesh->getAttribute<JXAttributeBool>("Has Skin")->setValue(true);
    auto display = JXModelComponentAnimation3D::create();
    display->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
    display->getMesh()->setValue(mesh);
    auto asset = JXModelAsset::create();
    asset->addChild(display);
    auto entity = JXModelEntityAsset::create();
    entity->setAsset(asset);

    auto skeleton = JXModelSkeleton::create();
    std::unique_ptr<fw::NodeData> chain;
    for (int b = kBones - 1; b >= 0; --b) {
        auto bone = std::make_unique<fw::NodeData>();
        bone->id = boneName(b);
        fw::Mat4::createTranslation(b == 0 ? 0.0f : 1.0f, 0.0f, 0.0f, &bone->transform);
        if (chain) bone->children.push_back(std::move(chain));
        chain = std::move(bone);
    }
    skeleton->getNodes().push_back(std::move(chain));

    auto subScene = JXModelSubScene::create();
    subScene->addChild(entity);
    subScene->addChild(skeleton);
    return subScene;
}

struct SubSceneWorld {
    fw::GLViewEGL* view = nullptr;
    std::unique_ptr<Folder> folder;
    JXScreenScene3D* screen = nullptr;
    std::vector<JXComponentSubScene*> subScenes;
    std::shared_ptr<JXModelKeyframeAnimation> animations[2];
    long frame = 0;
    double switchSeconds = 0.0;

    bool open()
    {
        view = bench::openOffscreenView();
        if (!view) return false;
        folder = std::make_unique<Folder>();
        animations[0] = animationModel(0);
        animations[1] = animationModel(1);
        auto scene = JXModelScene::create();
        auto camera = JXModelCamera::create();
        camera->setPosition(fw::Vec3(1.6f, 2.25f, 14.0f));
        camera->setProjection("kPerspective");
        scene->addChild(camera);
        auto subScene = barSubScene();
        std::vector<std::shared_ptr<JXModelComponentSubScene>> models;
        for (int i = 0; i < kSubScenes; ++i) {
            auto component = JXModelComponentSubScene::create();
            component->getAttribute<JXAttributeSubScene>("Scene")->setValue(subScene);
            component->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
            component->getAttribute<JXAttributeVector3D>("Scale")->setValue(fw::Vec3(0.02f, 0.02f, 0.02f));
            auto asset = JXModelAsset::create();
            asset->addChild(component);
            auto owner = JXModelEntityAsset::create();
            owner->setAsset(asset);
            owner->setPosition(fw::Vec3(static_cast<float>(i % 10) * 0.8f - 2.0f, static_cast<float>(i / 10) * 0.5f, 0.0f));
            scene->addChild(owner);
            models.push_back(component);
        }
        screen = JXScreenScene3D::create(scene);
        if (!screen->init()) return false;
        JXScene* root = JXScene::create();
        root->addChild(screen);
        fw::Director::getInstance()->runWithScene(root);
        fw::Director::getInstance()->mainLoop(0.0f);
        for (JXEntityCc* entity : screen->getEntities()) {
            auto* asset = dynamic_cast<JXEntityAssetCc*>(entity);
            if (!asset) continue;
            for (JXComponent* component : asset->getComponents()) {
                if (auto* subSceneComponent = dynamic_cast<JXComponentSubScene*>(component)) subScenes.push_back(subSceneComponent);
            }
        }
        fw::Animate3D::setTransitionTime(kFade);
        for (JXComponentSubScene* component : subScenes) component->playAnimation(animations[0], true);
        return subScenes.size() == kSubScenes;
    }

    // Sub-scene i switches in frame i x 60 / 100 of every second, to the animation it is not
    // showing, then the frame runs.
    void step()
    {
        for (size_t i = 0; i < subScenes.size(); ++i) {
            const long offset = static_cast<long>(i) * kSwitchFrames / kSubScenes;
            if ((frame - offset) % kSwitchFrames != 0 || frame < offset) continue;
            const int next = static_cast<int>((frame - offset) / kSwitchFrames + 1) % 2;
            const auto start = Clock::now();
            subScenes[i]->playAnimation(animations[next], true);
            switchSeconds += since(start);
        }
        fw::Director::getInstance()->mainLoop(kDt);
        glFinish();
        ++frame;
    }

    void close()
    {
        screen->release();
        bench::closeOffscreenView(view);
        // The cached meshes' buffers belong to the view's context, which is gone.
        fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
        fw::Animate3D::setTransitionTime(0.1f);
        fw::Animation3DCache::destroyInstance();
        JXModelController::getInstance()->clear();
        folder.reset();
    }
};

void BM_SubSceneCrossFades(benchmark::State& state)
{
    SubSceneWorld world;
    if (!world.open()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    for (int i = 0; i < kSwitchFrames; ++i) world.step();  // every sub-scene has switched once
    world.switchSeconds = 0.0;
    double frameSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        world.step();
        frameSeconds += since(start);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["switch_ms"] = world.switchSeconds / frames * 1e3;
    state.counters["switch_share"] = world.switchSeconds / frameSeconds;
    size_t playing = 0;
    for (const JXComponentSubScene* component : world.subScenes) playing += component->getAnimations().size();
    state.counters["playing_per_sub_scene"] = static_cast<double>(playing) / kSubScenes;
    state.counters["draw_calls"] = static_cast<double>(fw::Director::getInstance()->getRenderer()->getDrawnBatches());
    world.close();
}

void BM_AnimationFileRead(benchmark::State& state)
{
    Folder folder;
    const auto animation = animationModel(0);
    for (auto _ : state) {
        fw::Animation3D* read = JXAnimation3D::create(animation, true);
        benchmark::DoNotOptimize(read);
        fw::AutoreleasePool::getInstance().clear();
    }
    fw::Animation3DCache::destroyInstance();
}

}  // namespace

// A minute of frames: each sub-scene switches 60 times.
BENCHMARK(BM_SubSceneCrossFades)->Unit(benchmark::kMillisecond)->Iterations(3600);
BENCHMARK(BM_AnimationFileRead)->Unit(benchmark::kMicrosecond);
