// The event observer on a UI screen, driven frame by frame: time-outs, play counts, review
// requests, the last level section, the score limits, game over and the pause of the 3D screen
// the link leads over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributeSize.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeUInt.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelLevelSection.h"
#include "JXModelObjectEventObserver.h"
#include "JXModelScene.h"
#include "JXEntityCameraCc.h"
#include "JXModelScreen.h"
#include "JXPObjectEventObserver.h"
#include "JXPScoreTable.h"
#include "JXPScreenUi.h"
#include "JXPScreenWidgetFactory.h"
#include "JXPSettingsController.h"
#include "JXScreenOpener.h"
#include "JXScreenScene3D.h"
#include "JXScreenStackAccess.h"
#include "JXStartSceneSource.h"
#include "os/DebugOutput.h"
#include "store/UserDefault.h"
#include "ui/fixtures/SavedDataSceneTest.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using uitest::makeScreenModel;

using ObserverRecordingStack = uitest::RecordingNavigation;

// An observer that counts its review requests instead of asking the platform.
class ReviewCountingObserver : public JXPObjectEventObserver {
public:
    // Static, because the observers are made inside the factory and the tests never hold one as
    // this type. It carries over from test to test, so SetUp() and the review test set it to 0.
    static int reviews;

protected:
    void requestReview() override { ++reviews; }
};
int ReviewCountingObserver::reviews = 0;

// The default widgets, except that observers count their review requests.
class CountingFactory : public JXPScreenWidgetFactory {
public:
    CountingFactory() { install(this); }
    ~CountingFactory() override { install(nullptr); }
    fw::Node* createEventObserver(const std::shared_ptr<JXModelObjectEventObserver>& model) override
    {
        auto* observer = new ReviewCountingObserver();
        // Returned without a reference of the caller's own: it lives on only if the caller retains
        // it, as adding it to a parent does.
        observer->autorelease();
        observer->setModel(model);
        return observer;
    }
};

// Stands in as the source of the start scene during its lifetime, in the same way as the factory
// above. With none alive, no start scene is known.
class FixedStartScene : public JXStartSceneSource {
public:
    explicit FixedStartScene(std::int32_t id) : m_id(id) { install(this); }
    ~FixedStartScene() override { install(nullptr); }
    std::int32_t getStartSceneId() const override { return m_id; }
    std::int32_t getNextSceneId(std::int32_t) const override { return 0; }

private:
    std::int32_t m_id;
};

class EventObserverTest : public uitest::SavedDataSceneTest {
protected:
    void SetUp() override
    {
        SavedDataSceneTest::SetUp();
        if (!view) return;
        JXPSettingsController::setDataLoaded(true);
        ReviewCountingObserver::reviews = 0;
    }
    void TearDown() override
    {
        // The stack's pointer is dropped before the screens are released, so it never points to a
        // destroyed one. Both happen before the check for the view, so the references are given
        // back in either case.
        stack.scene3d = nullptr;
        for (JXScreenScene3D* screen : screens3d) screen->release();
        if (!view) return;
        // The source is global, and the score test installs one that names a world; left in place
        // it would redirect the current record in later tests.
        JXPScoreTable::setCurrentWorldSource(nullptr);
        SavedDataSceneTest::TearDown();
    }

    // An observer model of that kind whose port links to the target (none when empty); the test
    // keeps the target alive.
    std::shared_ptr<JXModelObjectEventObserver> observerModel(const std::string& type,
                                                              const std::shared_ptr<JXModel>& target,
                                                              float limit = 0.0f, unsigned timeMs = 0)
    {
        if (target) targets.push_back(target);
        auto model = JXModelObjectEventObserver::create();
        model->getAttribute<JXAttributeStringList>("Event Type")->setValue(type, true);
        // The one limit goes into both number attributes, so this helper serves the kinds that
        // compare a score as well as those that count visits.
        model->getAttribute<JXAttributeFloat>("Limit Number")->setValue(limit, true);
        model->getAttribute<JXAttributeFloat>("Plays Before Redirect")->setValue(limit, true);
        model->getAttribute<JXAttributeUInt>("Time")->setValue(timeMs, true);
        if (target) {
            auto* in = new JXAttributeString("Incoming", target.get());
            // Both ends are given their connection type before they are connected. Without a
            // target the port stays unconnected, which is how the tests get an observer without a
            // link.
            in->setConnectionType(1, true);
            model->getEventPort()->setConnectionType(2, true);
            model->getEventPort()->connect(in, true);
        }
        return model;
    }
    static void setPause(JXModelObjectEventObserver& model, bool pause)
    {
        model.getAttribute<JXAttributeBool>("Pause Current World")->setValue(pause, true);
    }

    // A screen model (closing over 3 frames) under the key holding the observers.
    static std::shared_ptr<JXModelScreen> screenWith(const std::vector<std::shared_ptr<JXModelObjectEventObserver>>& observers,
                                                     const std::string& key = "Game Over")
    {
        // No opening time, so a screen is idle from its first frames, and three frames of closing,
        // which have to pass before a link's target is opened.
        auto model = makeScreenModel(0, 3);
        model->getAttribute<JXAttributeString>("Key")->setValue(key, true);
        for (const auto& observer : observers) model->addChild(observer);
        return model;
    }

    // A new UI screen on the model, current on the stack, in the running scene.
    JXPScreenUi* open(const std::shared_ptr<JXModelScreen>& model)
    {
        // After autorelease() it is the scene that keeps the screen alive. A screen opened earlier
        // is not taken out of the scene here; only the stack's current one changes.
        auto* screen = new JXPScreenUi(model);
        screen->autorelease();
        EXPECT_TRUE(screen->init());
        scene->addChild(screen->getUiCamera());
        scene->addChild(screen, 0, 0);
        stack.current = screen;
        return screen;
    }
    static JXPObjectEventObserver* observerOn(const JXPScreenUi& screen,
                                              const std::shared_ptr<JXModelObjectEventObserver>& model)
    {
        return dynamic_cast<JXPObjectEventObserver*>(screen.getObject(model));
    }
    JXScreenScene3D* make3dScreen()
    {
        // The list holds the reference that create() gave, until TearDown() releases it. A second
        // call replaces the screen on the stack and leaves the first one alive.
        screens3d.push_back(JXScreenScene3D::create(JXModelScene::create()));
        stack.scene3d = screens3d.back();
        return screens3d.back();
    }
    int logCount(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

    ObserverRecordingStack stack;
    std::vector<JXScreenScene3D*> screens3d;  // one reference each
    std::vector<std::shared_ptr<JXModel>> targets;
};

TEST_F(EventObserverTest, ATimeoutFiresInTheFirstFrameThatSumsItsTime)
{
    // 1500 ms at 0.25 s a frame makes 6 frames. Steps of 0.25 add up without rounding, so the
    // sixth reaches exactly 1.5. A time of 0 still needs one frame to fire.
    const std::pair<unsigned, int> cases[] = {{1500, 6}, {0, 1}};  // "Time", frames of 0.25 s
    for (const auto& [timeMs, firingFrame] : cases) {
        SCOPED_TRACE(timeMs);
        stack.opened.clear();
        auto target = makeScreenModel();
        auto observer = observerModel("kTimeout", target, 0.0f, timeMs);
        JXPScreenUi* screen = open(screenWith({observer}));
        JXPObjectEventObserver* node = observerOn(*screen, observer);
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(node->getTimeLeft(), static_cast<float>(timeMs) / 1000.0f);
        frames(firingFrame - 1, 0.25f);
        EXPECT_TRUE(node->isActive());
        EXPECT_NE(screen->getAnimationState(), JXPScreen::kStateClosing);
        frames(1, 0.25f);
        EXPECT_FALSE(node->isActive());
        EXPECT_EQ(screen->getAnimationState(), JXPScreen::kStateClosing);
        // The screen closes over three frames and the firing frame counts as the first, so two
        // more are enough to open the target.
        frames(2, 0.25f);
        EXPECT_EQ(stack.opened, std::vector<std::shared_ptr<JXModel>>{target});
    }
}

TEST_F(EventObserverTest, SecondPlayFiresFromTheSecondVisitOnCountingUnderTheScreensKey)
{
    auto target = makeScreenModel();
    auto observer = observerModel("kSecondPlay", target, 1.0f);
    auto model = screenWith({observer}, "Menu Two");
    // The same model is opened again for each visit, so the key stays the same and the count goes
    // up, while each new screen gets a new observer.
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        stack.opened.clear();
        JXPScreenUi* screen = open(model);
        frames(1);
        // The observer decides in its first frame and is done, whether it fired or not. On the
        // first visit it is inactive without having opened anything.
        EXPECT_FALSE(observerOn(*screen, observer)->isActive());
        frames(10);
        EXPECT_EQ(stack.opened.size(), visit == 1 ? 0u : 1u);
        EXPECT_EQ(JXPSettingsController::getInstance()->getScreenPlayCount("Menu Two"), visit);
    }
}

TEST_F(EventObserverTest, RequestReviewAsksEveryNthVisitAndNeverFollowsItsLink)
{
    struct Case {
        float every;
        std::vector<int> reviewVisits;
    };
    // The largest float saturates to the largest int: no visit reaches it (its unbounded
    // conversion gave INT_MIN here, and a review at the first visit).
    const Case cases[] = {{3.0f, {4, 7, 10}}, {0.0f, {}}, {std::numeric_limits<float>::max(), {}}};
    // A visit asks for a review when the number of visits before it is a multiple of the limit,
    // the first visit excepted: with 3 these are visits 4, 7 and 10. A limit of 0 never asks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.every);
        CountingFactory factory;
        ReviewCountingObserver::reviews = 0;
        stack.opened.clear();
        auto observer = observerModel("kRequestReview", makeScreenModel(), c.every);
        // The limit is part of the key, so each case counts its visits from zero even though the
        // settings stay the same.
        auto model = screenWith({observer}, "Review " + std::to_string(c.every));
        std::vector<int> reviewVisits;
        for (int visit = 1; visit <= 10; ++visit) {
            const int before = ReviewCountingObserver::reviews;
            JXPScreenUi* screen = open(model);
            frames(2);
            // Still idle after two frames: the observer has a link here, but asking for a review
            // does not close the screen.
            EXPECT_EQ(screen->getAnimationState(), JXPScreen::kStateIdle);
            if (ReviewCountingObserver::reviews != before) reviewVisits.push_back(visit);
        }
        EXPECT_EQ(reviewVisits, c.reviewVisits);
        EXPECT_TRUE(stack.opened.empty());
    }
    // Without a link it counts and asks all the same.
    CountingFactory factory;
    ReviewCountingObserver::reviews = 0;
    // With a limit of 1 each visit but the first asks, so two visits make one request.
    auto unlinked = observerModel("kRequestReview", nullptr, 1.0f);
    auto model = screenWith({unlinked}, "Review unlinked");
    open(model);
    frames(1);
    open(model);
    frames(1);
    EXPECT_EQ(ReviewCountingObserver::reviews, 1);
}

TEST_F(EventObserverTest, LastSceneFiresOnlyWhenTheRunStartedInTheLastSectionOfItsWorld)
{
    // World A holds sections 11 and 12; world B's section 13 comes later in the store.
    auto worldA = JXModelScene::create();
    auto worldB = JXModelScene::create();
    // Section 12 is the last of its world although 13 follows it in the store, so a search for the
    // last section of the whole store would fail the first case.
    const std::pair<int, std::shared_ptr<JXModelScene>> sections[] = {{11, worldA}, {12, worldA}, {13, worldB}};
    for (const auto& [id, world] : sections) {
        auto section = JXModelLevelSection::create();
        section->setId(id);
        JXModelController::getInstance()->addModel(section);
        world->addChild(section);
    }
    const std::string line = "[JXPObjectEventObserver] Got \"Last Scene\" event in observer";
    struct Case {
        std::optional<std::int32_t> start;
        bool fires;
    };
    // 11 has a section after it in the same world, 0 is the id of no section here, and the empty
    // case runs without any source of a start scene.
    const Case cases[] = {{12, true}, {13, true}, {11, false}, {0, false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.value_or(-1));
        // Filled only if the case has a start id. It goes out of scope at the end of the round,
        // which uninstalls the source before the next case.
        std::optional<FixedStartScene> source;
        if (c.start) source.emplace(*c.start);
        stack.opened.clear();
        log.clear();
        auto observer = observerModel("kLastScene", makeScreenModel());
        JXPScreenUi* screen = open(screenWith({observer}));
        frames(1);
        EXPECT_FALSE(observerOn(*screen, observer)->isActive());
        frames(10);
        EXPECT_EQ(stack.opened.size(), c.fires ? 1u : 0u);
        EXPECT_EQ(logCount(line), c.fires ? 1 : 0);
    }
}

TEST_F(EventObserverTest, ScoreKindsReadTheirRecordAndLogTheirLine)
{
    // The current record is the world's; the global one is the empty name's.
    JXPScoreTable::setCurrentWorldSource([] { return std::optional<std::string>("World"); });
    struct Case {
        const char* type;
        // True for the coin kinds, which read the record of the empty name even while a world is
        // current; distance and points are read from the world's record.
        bool global;
        void (*set)(JXPScoreRecord& record, float value);
        const char* line;
    };
    const Case cases[] = {
        {"kScoreSessionDistance", false, [](JXPScoreRecord& r, float v) { r.distance.value = v; }, "session distance"},
        {"kScoreSessionPoints", false, [](JXPScoreRecord& r, float v) { r.points.value = static_cast<int>(v); }, "session points"},
        {"kScoreSessionCoins", true, [](JXPScoreRecord& r, float v) { r.coins.value = static_cast<int>(v); }, "session coins"},
        {"kScoreTotalDistance", false, [](JXPScoreRecord& r, float v) { r.distance.total = v; }, "total distance"},
        {"kScoreTotalPoints", false, [](JXPScoreRecord& r, float v) { r.points.total = static_cast<int>(v); }, "total points"},
        {"kScoreTotalCoins", true, [](JXPScoreRecord& r, float v) { r.coins.total = static_cast<int>(v); }, "total coins"},
        {"kScoreBestDistance", false, [](JXPScoreRecord& r, float v) { r.distance.best = v; }, "best distance"},
        {"kScoreBestPoints", false, [](JXPScoreRecord& r, float v) { r.points.best = static_cast<int>(v); }, "best points"},
        {"kScoreBestCoins", true, [](JXPScoreRecord& r, float v) { r.coins.best = static_cast<int>(v); }, "best coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string line = std::string("[JXPObjectEventObserver] an event observer got ") + c.line + " limit";
        // Below the limit in the record the kind reads, at it in the other one: nothing.
        JXPScoreTable::clear();
        // The limit is 7. The record that counts gets 6 and the other one 7, so an observer
        // reading the wrong record would fire within the next five frames.
        c.set(JXPScoreTable::getRecord(c.global ? "" : "World"), 6.0f);
        c.set(JXPScoreTable::getRecord(c.global ? "World" : ""), 7.0f);
        log.clear();
        stack.opened.clear();
        auto observer = observerModel(c.type, makeScreenModel(), 7.0f);
        JXPScreenUi* screen = open(screenWith({observer}));
        frames(5);
        EXPECT_TRUE(observerOn(*screen, observer)->isActive());
        // At the limit: it fires once.
        c.set(JXPScoreTable::getRecord(c.global ? "" : "World"), 7.0f);
        // Far more than the firing frame and the closing need, so a second firing would show in
        // the opened screens or in the count of the line.
        frames(10);
        EXPECT_FALSE(observerOn(*screen, observer)->isActive());
        EXPECT_EQ(stack.opened.size(), 1u);
        EXPECT_EQ(logCount(line), 1);
    }
}

TEST_F(EventObserverTest, OfTwoScoreObserversTheSecondIsIgnoredWhileTheScreenCloses)
{
    auto first = observerModel("kScoreTotalPoints", makeScreenModel(), 5.0f);
    auto second = observerModel("kScoreTotalPoints", makeScreenModel(), 10.0f);
    JXPScreenUi* screen = open(screenWith({first, second}));
    // The first observer's limit is 5, the second's 10: only the first fires and starts the
    // closing.
    JXPScoreTable::getRecord("").points.total = 5;
    frames(1);
    EXPECT_FALSE(observerOn(*screen, first)->isActive());
    JXPScoreTable::getRecord("").points.total = 10;
    frames(1);
    // The second reaches its limit while the three closing frames still run. It becomes inactive
    // as well, but its link is dropped, so only the first target is opened.
    EXPECT_FALSE(observerOn(*screen, second)->isActive());
    frames(10);
    EXPECT_EQ(stack.opened, std::vector<std::shared_ptr<JXModel>>{followFirstLink(first->getEventPort())});
}

TEST_F(EventObserverTest, GameOverFiresInTheFrameAfterTheFlagAndPausesOrResumesAsTheModelSays)
{
    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause);
        stack.opened.clear();
        log.clear();
        JXScreenScene3D* scene3d = make3dScreen();
        // Starts in the opposite of the expected state, so an observer that left the 3D screen
        // alone would fail in both rounds.
        scene3d->setPaused(!pause);
        auto target = makeScreenModel();
        auto observer = observerModel("kGameOver", target);
        setPause(*observer, pause);
        JXPScreenUi* screen = open(screenWith({observer}));
        frames(3);
        EXPECT_TRUE(observerOn(*screen, observer)->isActive());
        // The observer reads the flag in its own update, so the event comes with the next frame
        // and not within this call.
        scene3d->setGameOver(true);
        frames(1);
        EXPECT_FALSE(observerOn(*screen, observer)->isActive());
        EXPECT_EQ(logCount("[JXPObjectEventObserver] Got Game OVER in observer"), 1);
        frames(10);
        EXPECT_EQ(stack.opened, std::vector<std::shared_ptr<JXModel>>{target});
        EXPECT_EQ(scene3d->isPaused(), pause);
    }
}

TEST_F(EventObserverTest, WithoutALinkOrWithoutAUiScreenNothingHappens)
{
    // 100 points against a limit of 0, and a time of 0 for the time-out: with a link and a current
    // screen these two kinds would fire at once.
    JXPScoreTable::getRecord("").points.total = 100;
    const char* types[] = {"kTimeout", "kScoreTotalPoints", "kSecondPlay", "kLastScene"};
    FixedStartScene start(0);
    for (const char* type : types) {
        SCOPED_TRACE(type);
        stack.opened.clear();
        auto unlinked = observerModel(type, nullptr, 0.0f);
        auto linked = observerModel(type, makeScreenModel(), 0.0f);
        JXPScreenUi* screen = open(screenWith({unlinked}, std::string("Unlinked ") + type));
        frames(5);
        EXPECT_TRUE(observerOn(*screen, unlinked)->isActive());
        EXPECT_EQ(screen->getAnimationState(), JXPScreen::kStateIdle);

        // This one is linked but belongs to no screen and no scene, so it is updated by hand. With
        // no current screen on the stack it stays active and opens nothing.
        JXPObjectEventObserver* orphan = JXPObjectEventObserver::create(linked);
        stack.current = nullptr;
        orphan->update(1.0f);
        EXPECT_TRUE(orphan->isActive());
    }
    EXPECT_TRUE(stack.opened.empty());
    // Without a link this kind does not even count the visit, unlike the review request, which
    // counts with or without one.
    EXPECT_EQ(JXPSettingsController::getInstance()->getScreenPlayCount("Unlinked kSecondPlay"), 0);
}

}  // namespace
