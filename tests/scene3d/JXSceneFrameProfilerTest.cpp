// The frame profiler on a drawn 3D screen, with the platform clock faked so that every duration
// is known: a node of the screen moves the clock by 3 ms while the shadow-map pass draws it and
// by 5 ms while the forward pass does. Off, nothing is recorded or logged; on, the visit, render
// and update reports come in that order once the frame times, summed in float, reach the period.
#include "JXAttributeBool.h"
#include "JXBaseRenderPass.h"
#include "JXModelLightSun.h"
#include "JXScene.h"
#include "JXSceneFrameProfiler.h"
#include "JXShadowmapPass.h"
#include "base/Clock.h"
#include "os/DebugOutput.h"
#include "scene3d/Screen3DFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr float kProfilerDt = 1.0f / 60.0f;
constexpr int64_t kShadowNs = 3'000'000;
constexpr int64_t kForwardNs = 5'000'000;

const std::string kVisitReport = "Scene Visit average:\nShadowmap: 3\nForward: 5\nTotal: 8\n-------\n";
const std::string kRenderReport = "Scene Render average:\nTotal: 8\n-------\n";
const std::string kUpdateReport =
    "Scene Update average:\nParenting: 0\nScene Components: 0\nEntities Update: 0\nPurge: 0\nPath Update: 0\n"
    "Physics: 0\nCollision: 0\nLight Update: 0\nTotal: 0\n-------\n";

// Moves the fake clock while a render pass of its screen draws it.
class TimedNode : public fw::Node {
public:
    static TimedNode* create(JXScreenScene3D* screen)
    {
        auto* node = new TimedNode(screen);
        node->init();
        node->autorelease();
        return node;
    }
    void draw(fw::Renderer*, const fw::Mat4&, uint32_t) override
    {
        if (const JXBaseRenderPass* pass = m_screen->getCurrentPass()) {
            fw::Clock::advance(pass->typeId() == JXShadowmapPass::staticTypeId() ? kShadowNs : kForwardNs);
        }
    }

private:
    explicit TimedNode(JXScreenScene3D* screen) : m_screen(screen) {}
    JXScreenScene3D* m_screen;
};

// How many frames of kProfilerDt, summed in float from `start`, reach 1.0.
int framesToReachOneSecond(float& sum)
{
    int frames = 0;
    while (sum < 1.0f) {
        sum += kProfilerDt;
        ++frames;
    }
    return frames;
}

class SceneFrameProfiler : public Screen3D {
protected:
    void SetUp() override
    {
        Screen3D::SetUp();
        if (IsSkipped()) return;
        fw::Clock::setFake(1'000'000'000, 0);
        fw::setDebugOutputSink([this](const std::string& line) {
            if (line.rfind("Scene ", 0) == 0 && line.find("average:") != std::string::npos) reports.push_back(line);
        });
        add<JXModelLightSun>(scene);
    }
    void TearDown() override
    {
        sceneFrameProfiler::profilerEnabled = false;
        sceneFrameProfiler::reset();
        fw::setDebugOutputSink(nullptr);
        fw::Clock::useSystem();
        if (root) root->removeChild(screen);
        Screen3D::TearDown();
    }
    // Opens the screen in a running root scene, with the timed node in it.
    void openDrawn()
    {
        open();
        TimedNode* node = TimedNode::create(screen);
        node->setCameraMask(2);
        screen->addChild(node);
        root = JXScene::create();
        root->addChild(screen);
        fwtest::runScene(root);
        sceneFrameProfiler::reset();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) fw::Director::getInstance()->mainLoop(kProfilerDt);
    }

    std::vector<std::string> reports;
    JXScene* root = nullptr;
};

}  // namespace

TEST_F(SceneFrameProfiler, OffRecordsAndLogsNothing)
{
    sceneFrameProfiler::profilerEnabled = false;
    openDrawn();
    const int64_t visitStart = sceneFrameProfiler::currentVisit().startTime;
    frames(130);
    EXPECT_TRUE(sceneFrameProfiler::visitRecords().empty());
    EXPECT_TRUE(sceneFrameProfiler::renderRecords().empty());
    EXPECT_TRUE(sceneFrameProfiler::updateRecords().empty());
    EXPECT_EQ(sceneFrameProfiler::currentVisit().startTime, visitStart);
    EXPECT_EQ(sceneFrameProfiler::timeSinceLastReport(), 0.0f);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SceneFrameProfiler, ReportsComeInOrderOnceTheFloatSumReachesThePeriod)
{
    sceneFrameProfiler::profilerEnabled = true;
    openDrawn();
    ASSERT_TRUE(screen->isShadowsEnabled());
    float sum = 0.0f;
    const int first = framesToReachOneSecond(sum);
    EXPECT_GT(first, 60);  // 60 float steps of 1/60 fall just short of 1.0

    frames(first - 1);
    EXPECT_TRUE(reports.empty());
    ASSERT_EQ(sceneFrameProfiler::visitRecords().size(), static_cast<size_t>(first - 1));
    EXPECT_EQ(sceneFrameProfiler::visitRecords().back().shadowmap, 3000u);
    EXPECT_EQ(sceneFrameProfiler::visitRecords().back().forward, 5000u);
    EXPECT_EQ(sceneFrameProfiler::visitRecords().back().total, 8000u);
    frames(1);
    EXPECT_EQ(reports, (std::vector<std::string>{kVisitReport, kRenderReport, kUpdateReport}));
    // The lists were emptied in the update; the frame's drawing came after it.
    EXPECT_TRUE(sceneFrameProfiler::updateRecords().empty());
    EXPECT_EQ(sceneFrameProfiler::visitRecords().size(), 1u);
    EXPECT_EQ(sceneFrameProfiler::renderRecords().size(), 1u);

    // The time restarts at the period minus the sum, so the next set waits for the overshoot too.
    sum = 1.0f - sum;
    EXPECT_FLOAT_EQ(sceneFrameProfiler::timeSinceLastReport(), sum);
    const int second = framesToReachOneSecond(sum);
    reports.clear();
    frames(second - 1);
    EXPECT_TRUE(reports.empty());
    frames(1);
    EXPECT_EQ(reports, (std::vector<std::string>{kVisitReport, kRenderReport, kUpdateReport}));
}

TEST_F(SceneFrameProfiler, AScreenNeverDrawnGivesOnlyTheUpdateReport)
{
    sceneFrameProfiler::profilerEnabled = true;
    open();
    sceneFrameProfiler::reset();
    float sum = 0.0f;
    const int count = framesToReachOneSecond(sum);
    for (int i = 0; i < count; ++i) screen->update(kProfilerDt);
    EXPECT_EQ(reports, (std::vector<std::string>{kUpdateReport}));
}

TEST(SceneFrameProfilerSwitch, OnlyJXProfilerOneSwitchesItOn)
{
    struct Case {
        const char* value;  // null: unset
        bool on;
    } cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value) {
            setenv("JX_PROFILER", c.value, 1);
        } else {
            unsetenv("JX_PROFILER");
        }
        EXPECT_EQ(sceneFrameProfiler::switchFromEnvironment(), c.on);
    }
    unsetenv("JX_PROFILER");
}
