// The level path over a course of 200 sectors of 10 Bezier segments each (22,000 sample points):
// the projection of a point onto the whole course, which the 3D screen runs for its first actor
// at every fixed step, the layout of one long section of 500 borders, and the mesh pieces (with
// their BVH collision shapes) of a box section 20,000 points long.
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeInt.h"
#include "JXAttributeStringList.h"
#include "JXEntityLevelPathCc.h"
#include "JXLevelPathShapeCc.h"
#include "JXModelController.h"
#include "JXModelLevelBorder.h"
#include "JXModelLevelSection.h"
#include "JXModelScene.h"
#include "JXScenePath.h"
#include "JXScreenScene3D.h"
#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int kSectors = 200;
constexpr int kSegmentsPerSector = 10;
constexpr int kLongSectionBorders = 500;
// 51 borders 8 units (400 points) apart: 50 segments, 20,000 points.
constexpr int kBoxSectionBorders = 51;

// A gently winding section of count borders 4 units apart along -z, entry first and exit last.
std::shared_ptr<JXModelLevelSection> windingSection(const std::shared_ptr<JXModelScene>& scene, const std::string& name,
                                                    int count)
{
    auto section = JXModelLevelSection::create();
    section->setName(name);
    for (int i = 0; i < count; ++i) {
        auto border = JXModelLevelBorder::create();
        const int type = i == 0 ? JXModelLevelBorder::kEntry : (i == count - 1 ? JXModelLevelBorder::kExit : 2);
        border->getAttribute<JXAttributeInt>("Border Type")->setValue(type);
        border->getAttribute<JXAttributeInt>("Border Index")->setValue(i);
        border->setPosition(fw::Vec3(2.0f * std::sin(0.3f * static_cast<float>(i)), 0.0f, -4.0f * static_cast<float>(i)));
        section->addChild(border);
    }
    JXModelController::getInstance()->addModel(section);
    scene->addChild(section);
    return section;
}

// A scene whose path adds sections only when asked by name, with its screen initialised.
struct Course {
    Course()
    {
        scene->getAttribute<JXAttributeInt>("Adding Threshold")->setValue(0);
        scene->getAttribute<JXAttributeInt>("Deletion Threshold")->setValue(1000000);
        scene->getAttribute<JXAttributeBool>("Scenes Randomized")->setValue(false);
        sections.push_back(windingSection(scene, "Winding", kSegmentsPerSector + 1));
        sections.push_back(windingSection(scene, "Long", kLongSectionBorders));
        screen = JXScreenScene3D::create(scene);
        screen->init();
    }
    ~Course()
    {
        screen->release();
        fw::AutoreleasePool::getInstance().clear();
        for (const auto& section : sections) JXModelController::getInstance()->removeModel(section);
    }
    JXScenePath* path() const { return screen->getScenePath(); }

    std::shared_ptr<JXModelScene> scene = JXModelScene::create();
    std::vector<std::shared_ptr<JXModelLevelSection>> sections;
    JXScreenScene3D* screen = nullptr;
};

template <class Measure>
void onOffscreenView(benchmark::State& state, Measure&& measure)
{
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL");
        return;
    }
    measure();
    bench::closeOffscreenView(view);
}

void BM_PositionOnWholePath(benchmark::State& state)
{
    onOffscreenView(state, [&] {
        Course course;
        JXScenePath* path = course.path();
        while (path->getSectors().size() < static_cast<std::size_t>(kSectors)) {
            path->addLevelSectionByName("Winding", false);
        }
        // A point beside the middle of the course.
        const JXPathSector& middle = path->getSectors()[kSectors / 2];
        const fw::Vec3 point = middle.samplePoints[middle.samplePoints.size() / 2] + fw::Vec3(30.0f, 10.0f, 0.0f);
        float sum = 0.0f;
        for (auto _ : state) {
            sum += path->positionOnWholePath(point);
            benchmark::DoNotOptimize(sum);
        }
        state.counters["sample_points"] =
            static_cast<double>(kSectors) * kSegmentsPerSector * 11.0;
    });
}
BENCHMARK(BM_PositionOnWholePath)->Unit(benchmark::kMicrosecond);

// Adding the long section: its layout (sorting the borders, 499 segments sampled), entry and exit
// alignment. The sector is retired and its root node detached outside the timing.
void BM_LayoutLongSection(benchmark::State& state)
{
    onOffscreenView(state, [&] {
        Course course;
        JXScenePath* path = course.path();
        for (auto _ : state) {
            path->addLevelSectionByName("Long", false);
            state.PauseTiming();
            path->getSectors().back().rootNode->removeFromParent();
            while (!path->getSectors().empty()) path->purgeFirstSector();
            state.ResumeTiming();
        }
        state.counters["segments"] = kLongSectionBorders - 1;
    });
}
BENCHMARK(BM_LayoutLongSection)->Unit(benchmark::kMicrosecond);

// The pieces of a box section 20,000 points long with "Physics", as its level-path entity builds
// them when the section is laid: 50 pieces of 360 rings (2,880 vertices, 8,616 indices) each,
// with a static body on a quantized BVH of the piece's 2,872 triangles. The entity is released
// (pieces and bodies freed) outside the timing.
void BM_BuildBoxPiecesWithPhysics(benchmark::State& state)
{
    onOffscreenView(state, [&] {
        auto scene = JXModelScene::create();
        scene->getAttribute<JXAttributeInt>("Adding Threshold")->setValue(0);
        scene->getAttribute<JXAttributeBool>("Scenes Randomized")->setValue(false);
        auto section = JXModelLevelSection::create();
        section->setName("Box");
        for (int i = 0; i < kBoxSectionBorders; ++i) {
            auto border = JXModelLevelBorder::create();
            const int type = i == 0 ? JXModelLevelBorder::kEntry : (i == kBoxSectionBorders - 1 ? JXModelLevelBorder::kExit : 2);
            border->getAttribute<JXAttributeInt>("Border Type")->setValue(type);
            border->getAttribute<JXAttributeInt>("Border Index")->setValue(i);
            border->getAttribute<JXAttributeStringList>("Draw Shape")->setValue("kCubeInside");
            border->setPosition(fw::Vec3(0.0f, 0.0f, -8.0f * static_cast<float>(i)));
            section->addChild(border);
        }
        JXModelController::getInstance()->addModel(section);
        scene->addChild(section);
        auto model = JXModelLevelPath::create();
        model->getAttribute<JXAttributeBool>("Physics")->setValue(true);
        JXScreenScene3D* screen = JXScreenScene3D::create(scene);
        screen->init();
        const JXPathSector& sector = screen->getScenePath()->getSectors().front();

        std::size_t pieces = 0;
        unsigned rings = 0;
        for (auto _ : state) {
            auto* entity = new JXEntityLevelPathCc(model, screen);
            entity->buildPieces(sector);
            state.PauseTiming();
            pieces = entity->getPieces().size();
            rings = entity->getLastPiece() ? entity->getLastPiece()->getRingCount() : 0;
            entity->release();
            state.ResumeTiming();
        }
        state.counters["sector_points"] = static_cast<double>(sector.length);
        state.counters["pieces"] = static_cast<double>(pieces);
        state.counters["vertices_per_piece"] = 8.0 * rings;
        state.counters["triangles_per_piece"] = 8.0 * (rings - 1);
        screen->release();
        fw::AutoreleasePool::getInstance().clear();
        JXModelController::getInstance()->removeModel(section);
    });
}
BENCHMARK(BM_BuildBoxPiecesWithPhysics)->Unit(benchmark::kMillisecond);

}  // namespace
