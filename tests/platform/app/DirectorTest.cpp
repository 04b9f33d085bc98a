#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "app/Director.h"
#include "app/HeadlessDriver.h"
#include "base/Ref.h"
#include "os/DebugOutput.h"
#include "os/Steam.h"
#include "os/WindowsStandIns.h"
#include "platform/fixtures/FreshDirector.h"
#include "scene/Scene.h"

using namespace fw;

namespace {

// A scene of the scene graph told apart by its name; the test holds one reference.
Scene* namedScene(const std::string& name) {
    Scene* scene = Scene::create();
    scene->setName(name);
    scene->retain();
    return scene;
}

struct RecordingHost : SceneHost {
    std::vector<std::string> events;
    void retainScene(Scene* s) override { events.push_back("retain " + s->getName()); }
    void releaseScene(Scene* s) override { events.push_back("release " + s->getName()); }
    void enterScene(Scene* s) override { events.push_back("enter " + s->getName()); }
    void exitScene(Scene* s) override { events.push_back("exit " + s->getName()); }
};

struct Counted : Ref {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};

// A launch that schedules a 1.0 s repeating timer, as the settings controller does.
class TestApp : public Application {
public:
    bool launchResult = true;
    int launches = 0;
    int timerFires = 0;
    std::vector<float> deltas;
    std::function<void(int frame)> perFrame;

    bool applicationDidFinishLaunching() override {
        ++launches;
        Scheduler* s = Director::getInstance()->getScheduler();
        s->schedule([this](float) { ++timerFires; }, this, 1.0f, Scheduler::REPEAT_FOREVER, 0.0f, false, "refill");
        s->schedulePerFrame(
            [this](float dt) {
                deltas.push_back(dt);
                if (perFrame) perFrame(static_cast<int>(deltas.size()));
            },
            this, 0, false);
        return launchResult;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { fwtest::freshDirector(); }
    // A loop's end leaves the application closing, and a close request stands until cleared.
    void TearDown() override { win::clearCloseRequest(); }
};

}  // namespace

TEST_F(DirectorTest, HeadlessRunFiresTheOneSecondTimerByTheTimerRules) {
    TestApp app;
    HeadlessDriver driver(600);
    Director::getInstance()->setFrameDriver(&driver);
    EXPECT_EQ(Director::getInstance()->getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(driver.framesPolled(), 600);
    EXPECT_EQ(driver.swaps(), 600);
    ASSERT_EQ(app.deltas.size(), 600u);
    EXPECT_EQ(app.deltas[0], 0.0f);  // first frame
    for (size_t i = 1; i < app.deltas.size(); ++i) ASSERT_EQ(app.deltas[i], 1.0f / 60.0f) << i;
    // Armed on frame 1, first firing after 61 frames of 1/60 (60 fall just short of 1.0 in float),
    // then every 61 frames: frames 62, 123, ..., 550.
    EXPECT_EQ(app.timerFires, 9);
    EXPECT_EQ(Director::peekInstance(), nullptr);  // purged at the end of run
}

TEST_F(DirectorTest, TheFirstFrameRunsAtOnceAndTheNextOnesAnIntervalApart) {
    TestApp app;
    HeadlessDriver driver(3);
    Director::getInstance()->setFrameDriver(&driver);
    std::vector<int64_t> frameTimes;
    app.perFrame = [&](int) { frameTimes.push_back(driver.nowNs()); };
    EXPECT_EQ(app.run(), 0);
    // The interval of 1/60 s as a float, in whole nanoseconds.
    const auto interval = static_cast<int64_t>(static_cast<double>(1.0f / 60.0f) * 1e9 + 0.5);
    EXPECT_EQ(frameTimes, (std::vector<int64_t>{0, interval, 2 * interval}));
}

// A close request ends the loop after its frame and stands afterwards: the application is closing
// from the request on. A loop that its driver ended leaves the application closing too, without a
// request, so that a later loop runs.
TEST_F(DirectorTest, FailedLaunchReturnsOneAndCloseRequestEndsTheLoop) {
    {
        TestApp app;
        app.launchResult = false;
        HeadlessDriver driver(10);
        Director::getInstance()->setFrameDriver(&driver);
        EXPECT_EQ(app.run(), 1);
        EXPECT_EQ(driver.framesPolled(), 0);
        EXPECT_EQ(win::closingSinceNs(), 0);
        // A failed launch leaves the Director as it is; this app's callbacks must go with it.
        Director::getInstance()->getScheduler()->unscheduleAllForTarget(&app);
    }
    {
        TestApp app;
        HeadlessDriver driver(2);
        Director::getInstance()->setFrameDriver(&driver);
        EXPECT_EQ(app.run(), 0);
        EXPECT_NE(win::closingSinceNs(), 0);
        EXPECT_FALSE(win::isCloseRequested());
    }
    win::clearCloseRequest();
    TestApp app;
    HeadlessDriver driver;  // no frame limit
    Director::getInstance()->setFrameDriver(&driver);
    int64_t closingSince = 0;
    app.perFrame = [&](int frame) {
        if (frame == 5) {
            win::requestClose(nullptr);
            closingSince = win::closingSinceNs();
            win::requestClose(nullptr);
        }
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(driver.framesPolled(), 5);
    EXPECT_TRUE(win::isCloseRequested());
    EXPECT_NE(closingSince, 0);
    EXPECT_EQ(win::closingSinceNs(), closingSince) << "a further request and the loop's end keep the first time";
    EXPECT_EQ(Application::getInstance(), &app);
    win::clearCloseRequest();
    EXPECT_FALSE(win::isCloseRequested());
    EXPECT_EQ(win::closingSinceNs(), 0);
}

// Inside the loop, a frame that has not polled its events for kStalledFrameNs (a script that does
// not return) asks the driver for a close alone, at most once per that time, and a close the
// driver reports becomes a close request; before and after the loop nothing is polled.
TEST_F(DirectorTest, AStalledFrameIsPolledForACloseOnlyInsideTheLoop) {
    struct CloseOnlyDriver : HeadlessDriver {
        int closeOnlyPolls = 0;
        bool closeOnPoll = false;
        void pollCloseOnly() override {
            ++closeOnlyPolls;
            if (closeOnPoll) requestClose();
        }
    };
    TestApp app;
    CloseOnlyDriver driver;
    Director::getInstance()->setFrameDriver(&driver);
    Application::pollStalledFrameForClose();
    EXPECT_EQ(driver.closeOnlyPolls, 0);
    std::vector<std::pair<bool, int>> seen;  // close requested, then the close-only polls so far
    const auto look = [&] {
        Application::pollStalledFrameForClose();
        seen.emplace_back(win::isCloseRequested(), driver.closeOnlyPolls);
    };
    app.perFrame = [&](int) {
        look();
        driver.sleepNs(Application::kStalledFrameNs - 1);
        look();
        driver.sleepNs(1);
        look();
        look();
        driver.closeOnPoll = true;
        driver.sleepNs(Application::kStalledFrameNs);
        look();
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(driver.framesPolled(), 1);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{false, 0}, {false, 0}, {false, 1}, {false, 1}, {true, 2}}));
    driver.sleepNs(Application::kStalledFrameNs);
    Application::pollStalledFrameForClose();
    EXPECT_EQ(driver.closeOnlyPolls, 2);
}

TEST_F(DirectorTest, AutoreleasedObjectsDieAtTheEndOfTheFrameUnlessRetained) {
    Director* d = Director::getInstance();
    int deaths = 0;
    Counted* dropped = nullptr;
    Counted* kept = nullptr;
    bool aliveAtRender = false;
    d->getScheduler()->schedulePerFrame(
        [&](float) {
            if (dropped) return;
            dropped = new Counted(&deaths);
            dropped->autorelease();
            kept = new Counted(&deaths);
            kept->autorelease();
            kept->retain();
        },
        &deaths, 0, false);
    d->setRenderHook([&](Scene*) { aliveAtRender = dropped && deaths == 0; });
    d->mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(aliveAtRender);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // A stopped animation skips the update and the render, but the pool still drains.
    d->stopAnimation();
    kept->autorelease();
    int renders = 0;
    d->setRenderHook([&](Scene*) { ++renders; });
    d->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(d->getTotalFrames(), 1u);
    d->startAnimation();
    d->getScheduler()->unscheduleAllForTarget(&deaths);
}

// A switch asked for from an update takes effect at the start of the next frame: the old scene
// is drawn once more, and the updates of the next frame already see the new one.
TEST_F(DirectorTest, SceneSwitchTakesEffectAtTheStartOfTheNextFrame) {
    Director* d = Director::getInstance();
    RecordingHost host;
    d->setSceneHost(&host);
    Scene* a = namedScene("A");
    Scene* b = namedScene("B");
    Scene* c = namedScene("C");
    d->runWithScene(a);
    EXPECT_EQ(d->getRunningScene(), nullptr);
    std::vector<std::string> seenByUpdate;
    int frame = 0;
    d->getScheduler()->schedulePerFrame(
        [&](float) {
            seenByUpdate.push_back(d->getRunningScene() ? d->getRunningScene()->getName() : "none");
            if (++frame == 2) {
                d->replaceScene(b);
                d->replaceScene(c);  // the later request wins; B is let go
                host.events.push_back("asked");
            }
        },
        &host, 0, false);
    std::vector<std::string> rendered;
    d->setRenderHook([&](Scene* s) { rendered.push_back(s ? s->getName() : "none"); });
    for (int i = 0; i < 3; ++i) d->mainLoop(0.0f);
    EXPECT_EQ(seenByUpdate, (std::vector<std::string>{"A", "A", "C"}));
    EXPECT_EQ(rendered, (std::vector<std::string>{"A", "A", "C"}));
    EXPECT_EQ(host.events, (std::vector<std::string>{"retain A", "enter A", "retain B", "retain C", "release B",
                                                       "asked", "exit A", "release A", "enter C"}));
    host.events.clear();
    d->end();
    d->mainLoop();
    EXPECT_EQ(Director::peekInstance(), nullptr);
    EXPECT_EQ(host.events, (std::vector<std::string>{"exit C", "release C"}));
    for (Scene* scene : {a, b, c}) scene->release();
}

TEST_F(DirectorTest, SizesIntervalAndMatrixStacks) {
    Director* d = Director::getInstance();
    d->setWinSize(Size(1136, 640));
    EXPECT_EQ(d->getWinSize(), Size(1136, 640));
    EXPECT_EQ(d->getWinSizeInPixels(), Size(1136, 640));
    EXPECT_EQ(d->getVisibleSize(), Size(1136, 640));
    d->setAnimationInterval(0.016666668f);
    EXPECT_EQ(d->getAnimationInterval(), 0.016666668f);

    Mat4 t;
    Mat4::createTranslation(1, 2, 3, &t);
    d->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    d->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, t);
    d->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, t);
    EXPECT_EQ(d->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW).m[12], 2.0f);
    EXPECT_TRUE(d->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION).isIdentity());
    d->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    EXPECT_TRUE(d->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW).isIdentity());
}

TEST(PlatformStandInsTest, HeadlessAnswers) {
    EXPECT_FALSE(steam::init());
    EXPECT_EQ(win::monitorRectForView(nullptr), Rect(0, 0, 1920, 1080));
    EXPECT_FALSE(win::setWindowIcon(nullptr, "icon.ico"));
}
