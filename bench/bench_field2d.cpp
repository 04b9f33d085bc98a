// One frame of a 2D game field drawn offscreen, against its floor. The field's screen model has
// level sections of 2,000 units with bodies in all (platforms, physics props that fall onto them
// and linear movers), their idle animations showing pictures from one atlas; the camera advances
// at a fixed game speed, so sections stream in through the creation queue and objects leave the
// frame and are deleted.
//
// BM_FieldFrame times one field frame in the order the field runs it: input controller and camera,
// the Box2D step (6 and 6 iterations), the fixed update (every object's update with the deletion
// checks, streaming), transfers and the creation queue, then the Director's frame (the render
// visit). It reports each phase's share of the frame (share_*), the units alive and the sprites
// drawn. Its floor does the same physics and pixel work bare: a b2World::Step of copies of the
// field's bodies in their places, and the quads the field's visible sprites draw (those not fully
// transparent), already in world space, queued as quad commands of the same textures, programs
// and blending by one plain node and drawn by the same renderer. Field and floor run in turn,
// kRounds rounds of kRoundFrames frames each, the floor taken again from the field before each of
// its rounds. field_ms and floor_ms are the medians of all frames, field_over_floor the median of
// the rounds' ratios; field_draw_calls and floor_draw_calls count the GL draws of a frame of each,
// floor_quads the quads the floor draws; floor_pixels_differing (0) checks that the floor's first
// frame draws the field's picture of the frame before it.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXModelAnimation.h"
#include "JXModelAssetObstacle.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelLevelSection.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectImage.h"
#include "JXModelScreenScene.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "JXNodeScene.h"
#include "JXPGameFieldCamera.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPObjectAssetUnit.h"
#include "JXPScreenNavigator.h"
#include "JXPScreenScene.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "gl/GLHeaders.h"
#include "os/DebugOutput.h"
#include "renderer/QuadCommand.h"
#include "renderer/Renderer.h"
#include "scene/SceneGraphHost.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "OffscreenBench.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSections = 8;
constexpr int kUnitsPerSection = 250;  // 2,000 units in all
constexpr float kSectionWidth = 1136.0f;
constexpr float kGameSpeed = 6.0f;  // scene points per frame
constexpr int kFrames = 16;         // atlas frames
constexpr int kPicturesPerKind = 5;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kSettleFrames = 300;
constexpr int kRounds = 6;
constexpr int kRoundFrames = 100;

enum Phase { kCamera, kPhysics, kFixedUpdate, kCreation, kRender, kPhases };
const char* const kPhaseNames[kPhases] = {"share_camera", "share_step", "share_fixed_update", "share_creation_queue",
                                          "share_render"};

template <class Attribute, class Value>
void set(JXModel& model, const char* name, const Value& value)
{
    auto* attribute = model.getAttribute<Attribute>(name);
    if (!attribute) {
        std::fprintf(stderr, "bench_field2d: no attribute \"%s\" of that class\n", name);
        std::abort();
    }
    attribute->setValue(value, true);
}

// The atlas's 16 frames under the frame names of sprite models 1..16, each in a container.
std::vector<std::shared_ptr<JXModelSpriteContainer>> makePictures()
{
    std::vector<std::shared_ptr<JXModelSpriteContainer>> pictures;
    for (int i = 0; i < kFrames; ++i) {
        auto sprite = JXModelSprite::create();
        sprite->setId(i + 1);
        auto container = JXModelSpriteContainer::create();
        container->setId(100 + i);
        container->addChild(sprite, true);
        JXModelController::getInstance()->addModel(sprite);
        JXModelController::getInstance()->addModel(container);
        pictures.push_back(container);
    }
    return pictures;
}

// An obstacle whose idle animation shows one picture at the given scale, with a box of its size.
std::shared_ptr<JXModelAssetObstacle> makeObstacle(const std::shared_ptr<JXModelSpriteContainer>& picture, fw::Size box)
{
    auto image = JXModelObjectImage::create();
    set<JXAttributeSprite>(*image, "Image", picture);
    set<JXAttributePoint>(*image, "Scale", fw::Vec2(box.width / 64.0f, box.height / 64.0f));
    auto idle = JXModelAnimation::create();
    idle->addChild(image);
    auto obstacle = JXModelAssetObstacle::create();
    obstacle->addCollisionRectangle(box, fw::Vec2(0, 0));
    obstacle->setIdleAnimation(idle);
    return obstacle;
}

// Platforms, physics props and linear movers in turn, spread over the section.
std::shared_ptr<JXModelLevelSection> makeSection(const std::vector<std::shared_ptr<JXModelAssetObstacle>>& obstacles,
                                                 int index, int& id)
{
    auto section = JXModelLevelSection::create();
    section->setId(id++);
    set<JXAttributeFloat>(*section, "Width", kSectionWidth);
    static const char* const kTypes[3] = {"kPlatformObjectType", "kPhysicsObjectType", "kEnemyObjectType"};
    for (int i = 0; i < kUnitsPerSection; ++i) {
        const int kind = i % 3;
        auto unit = JXModelObjectAssetUnit::create();
        unit->setId(id++);
        unit->setAsset(obstacles[static_cast<std::size_t>(kind * kPicturesPerKind + (i / 3 + index) % kPicturesPerKind)]);
        set<JXAttributeStringList>(*unit, "Object Type", std::string(kTypes[kind]));
        if (kind == 2) {
            unit->setDestroyType("kDestroyNo");
            unit->setLinearVelocity(fw::Vec2(-3.0f, 0.0f));
        }
        unit->setPosition(fw::Vec2(static_cast<float>((i * 131) % static_cast<int>(kSectionWidth)),
                                   static_cast<float>(40 + (i * 71 + kind * 97) % 560)));
        JXModelController::getInstance()->addModel(unit);
        section->addChild(unit);
    }
    JXModelController::getInstance()->addModel(section);
    return section;
}

// The world node "Field" holding the game-screen model with its sections.
void makeWorld(const std::vector<std::shared_ptr<JXModelSpriteContainer>>& pictures)
{
    std::vector<std::shared_ptr<JXModelAssetObstacle>> obstacles;
    const fw::Size boxes[3] = {fw::Size(96, 16), fw::Size(24, 24), fw::Size(32, 32)};
    for (int kind = 0; kind < 3; ++kind) {
        for (int i = 0; i < kPicturesPerKind; ++i) {
            obstacles.push_back(makeObstacle(pictures[static_cast<std::size_t>(kind * kPicturesPerKind + i)], boxes[kind]));
        }
    }
    auto model = JXModelScreenScene::create();
    set<JXAttributeString>(*model, "Key", std::string("Field"));
    set<JXAttributePoint>(*model, "Gravity", fw::Vec2(0.0f, -10.0f));
    set<JXAttributeFloat>(*model, "Time Warp", 1.0f);
    set<JXAttributeFloat>(*model, "Velocity Drag", 1.0f);
    set<JXAttributeFloat>(*model, "Score Multiplier", 1.0f);
    set<JXAttributeFloat>(*model, "Game Direction", 0.0f);
    set<JXAttributeFloat>(*model, "Game Speed Min", kGameSpeed);
    set<JXAttributeFloat>(*model, "Game Speed Max", kGameSpeed);
    auto world = JXNodeScene::create();
    world->addChild(model);
    JXModelController::getInstance()->addModel(world);
    JXModelController::getInstance()->addModel(model);
    int id = 10000;
    for (int i = 0; i < kSections; ++i) {
        model->addChild(makeSection(obstacles, i, id));
    }
}

// Visible sprites under the node (the pictures the frame draws).
int countSprites(const fw::Node* node)
{
    if (!node->isVisible()) {
        return 0;
    }
    int count = dynamic_cast<const fw::Sprite*>(node) ? 1 : 0;
    for (const fw::Node* child : node->getChildren()) {
        count += countSprites(child);
    }
    return count;
}

int countUnits(const JXPScreenScene* field)
{
    int count = 0;
    for (const fw::Node* child : field->getGameLayer()->getChildren()) {
        count += dynamic_cast<const JXPObjectAssetUnit*>(child) ? 1 : 0;
    }
    return count;
}

// Copies of every body of the world (type, place, motion and fixtures), without user data.
void copyBodies(const b2World& from, b2World& into)
{
    for (const b2Body* body = from.GetBodyList(); body; body = body->GetNext()) {
        b2BodyDef definition;
        definition.type = body->GetType();
        definition.position = body->GetPosition();
        definition.angle = body->GetAngle();
        definition.linearVelocity = body->GetLinearVelocity();
        definition.angularVelocity = body->GetAngularVelocity();
        definition.fixedRotation = body->IsFixedRotation();
        definition.bullet = body->IsBullet();
        definition.gravityScale = body->GetGravityScale();
        definition.allowSleep = body->IsSleepingAllowed();
        b2Body* copy = into.CreateBody(&definition);
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2FixtureDef shape;
            shape.shape = fixture->GetShape();
            shape.density = fixture->GetDensity();
            shape.friction = fixture->GetFriction();
            shape.restitution = fixture->GetRestitution();
            shape.isSensor = fixture->IsSensor();
            shape.filter = fixture->GetFilterData();
            copy->CreateFixture(&shape);
        }
    }
}

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::vector<uint8_t> viewPixels(fw::GLViewEGL* view) { return view->readPixels(fw::Rect(0, 0, 1136, 640)); }

long countDiffering(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    long differing = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        differing += std::memcmp(&a[i], &b[i], 4) != 0 ? 1 : 0;
    }
    return differing;
}

// The quads of sprites, in world space, each queued as the sprite queues its own.
class FloorQuads : public fw::Node {
public:
    static FloorQuads* create()
    {
        auto* node = new FloorQuads();
        node->init();
        node->autorelease();
        return node;
    }

    // The quads of the visible sprites below node that show something, in drawing order.
    void collect(const fw::Node* node, const fw::Mat4& parentToWorld)
    {
        if (!node->isVisible()) {
            return;
        }
        const fw::Mat4 toWorld = parentToWorld * node->getNodeToParentTransform();
        const auto* sprite = dynamic_cast<const fw::Sprite*>(node);
        const bool shows = sprite && sprite->getTexture() && sprite->getGLProgramState() && sprite->getDisplayedOpacity() > 0;
        const std::vector<fw::Node*>& children = node->getChildren();
        std::size_t child = 0;
        // Children below z 0 draw before their parent.
        for (; child < children.size() && children[child]->getLocalZOrder() < 0; ++child) {
            collect(children[child], toWorld);
        }
        if (shows) {
            Quad& quad = m_quads.emplace_back();
            quad.quad = sprite->getQuad();
            for (fw::V3F_C4B_T2F* corner : {&quad.quad.tl, &quad.quad.bl, &quad.quad.tr, &quad.quad.br}) {
                toWorld.transformPoint(&corner->vertices);
            }
            quad.texture = sprite->getTexture()->getName();
            quad.state = sprite->getGLProgramState();
            quad.blend = sprite->getBlendFunc();
        }
        for (; child < children.size(); ++child) {
            collect(children[child], toWorld);
        }
    }

    std::size_t size() const { return m_quads.size(); }

    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override
    {
        for (Quad& quad : m_quads) {
            quad.command.init(0.0f, quad.texture, quad.state, quad.blend, &quad.quad, 1, transform, flags);
            renderer->addCommand(&quad.command);
        }
    }

private:
    struct Quad {
        fw::V3F_C4B_T2F_Quad quad;
        unsigned int texture = 0;
        fw::GLProgramState* state = nullptr;  // kept alive by the field's sprites
        fw::BlendFunc blend;
        fw::QuadCommand command;
    };
    std::deque<Quad> m_quads;  // the commands point into it
};

// The floor of the field's frame as it stands: its bodies copied into a bare world and its
// sprites' quads on a plain node.
struct Floor {
    b2World world;
    fw::Scene* scene;
    FloorQuads* quads;

    explicit Floor(const JXPScreenScene* field) : world(field->getWorld()->GetGravity())
    {
        copyBodies(*field->getWorld(), world);
        scene = fw::Scene::create();
        scene->retain();
        quads = FloorQuads::create();
        quads->collect(fw::Director::getInstance()->getRunningScene(), fw::Mat4::IDENTITY);
        scene->addChild(quads);
        // Entered as a running scene is, so that its camera draws; never the Director's.
        scene->onEnter();
    }
    ~Floor()
    {
        scene->onExit();
        scene->release();
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    void frame()
    {
        world.Step(kStep, 6, 6);
        fw::SceneGraphHost::drawScene(scene);
        glFinish();
    }
};

void BM_FieldFrame(benchmark::State& state)
{
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    fw::setDebugOutputSink([](const std::string&) {});
    fw::Texture2D* atlas =
        bench::registerShadedAtlas([](int i) { return "JXModelSprite_ID" + std::to_string(i + 1); });
    JXModelGeneralSettings::getInstance()->setDesignSize(1136.0f, 640.0f);
    JXPInputController::destroyInstance();
    makeWorld(makePictures());

    fw::Director* director = fw::Director::getInstance();
    auto navigator = std::make_unique<JXPScreenNavigator>();
    navigator->startWorld("Field");
    fw::Scene* scene = navigator->getScene();
    JXPScreenScene* field = nullptr;
    if (scene) {
        director->runWithScene(scene);
        director->mainLoop(0.0f);
        field = navigator->getGameScreenNode();
    }
    if (!field) {
        state.SkipWithError("the field did not start");
    } else {
        // The benchmark runs the field's frame itself, phase by phase.
        field->unschedule(CC_SCHEDULE_SELECTOR(JXPScreenScene::update));
        JXPInputController* controller = field->getInputController();
        JXPGameFieldCamera* camera = field->getGameLayer();
        b2World* world = field->getWorld();
        const float timeScale = JXPGameplaySettings::getInstance()->getSimulationTimeScale();
        double phases[kPhases] = {};
        std::vector<double> fieldTimes;
        std::vector<double> floorTimes;
        std::vector<double> ratios;
        const auto frame = [&](bool record) {
            Clock::time_point marks[kPhases + 1];
            marks[0] = Clock::now();
            controller->update(kStep);
            camera->setTarget(controller->getFocusPoint());
            camera->update(kStep);
            marks[1] = Clock::now();
            world->Step(timeScale * kStep, 6, 6);
            marks[2] = Clock::now();
            field->fixedUpdate(kStep);
            marks[3] = Clock::now();
            field->processTransfers();
            field->updateObjectCreationQueue();
            marks[4] = Clock::now();
            director->mainLoop(kStep);
            glFinish();
            marks[5] = Clock::now();
            if (record) {
                for (int p = 0; p < kPhases; ++p) {
                    phases[p] += millisecondsBetween(marks[p], marks[p + 1]);
                }
                fieldTimes.push_back(millisecondsBetween(marks[0], marks[kPhases]));
            }
        };
        for (int i = 0; i < kSettleFrames; ++i) {
            frame(false);
        }
        std::size_t floorQuads = 0;
        long pixelsDiffering = 0;
        double fieldDrawCalls = 0;
        double floorDrawCalls = 0;
        for (auto _ : state) {
            for (int round = 0; round < kRounds; ++round) {
                const std::size_t firstField = fieldTimes.size();
                for (int i = 0; i < kRoundFrames; ++i) {
                    frame(true);
                }
                fieldDrawCalls = static_cast<double>(director->getRenderer()->getDrawnBatches());
                const std::vector<uint8_t> fieldPicture = round == 0 ? viewPixels(view) : std::vector<uint8_t>();
                Floor floor(field);
                floorQuads = floor.quads->size();
                const std::size_t firstFloor = floorTimes.size();
                for (int i = 0; i < kRoundFrames; ++i) {
                    const Clock::time_point start = Clock::now();
                    floor.frame();
                    floorTimes.push_back(millisecondsBetween(start, Clock::now()));
                    if (round == 0 && i == 0) {
                        pixelsDiffering = countDiffering(fieldPicture, viewPixels(view));
                    }
                }
                floorDrawCalls = static_cast<double>(director->getRenderer()->getDrawnBatches());
                ratios.push_back(median({fieldTimes.begin() + static_cast<std::ptrdiff_t>(firstField), fieldTimes.end()}) /
                                 median({floorTimes.begin() + static_cast<std::ptrdiff_t>(firstFloor), floorTimes.end()}));
            }
        }
        const int units = countUnits(field);
        const int sprites = countSprites(field->getGameLayer());
        double total = 0.0;
        for (double phase : phases) {
            total += phase;
        }
        for (int p = 0; p < kPhases; ++p) {
            state.counters[kPhaseNames[p]] = total > 0.0 ? phases[p] / total : 0.0;
        }
        state.counters["units_alive"] = units;
        state.counters["bodies"] = world->GetBodyCount();
        state.counters["sprites_drawn"] = sprites;
        state.counters["units_in_sections"] = kSections * kUnitsPerSection;
        state.counters["field_draw_calls"] = fieldDrawCalls;
        state.counters["floor_draw_calls"] = floorDrawCalls;
        state.counters["floor_quads"] = static_cast<double>(floorQuads);
        state.counters["floor_pixels_differing"] = static_cast<double>(pixelsDiffering);
        state.counters["field_ms"] = median(fieldTimes);
        state.counters["floor_ms"] = median(floorTimes);
        state.counters["field_over_floor"] = median(ratios);
    }

    bench::closeOffscreenView(view);
    navigator.reset();
    JXPInputController::destroyInstance();
    JXModelController::getInstance()->clear();
    fw::SpriteFrameCache::getInstance()->removeSpriteFrames();
    atlas->release();
    fw::AutoreleasePool::getInstance().clear();
    fw::setDebugOutputSink(nullptr);
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
