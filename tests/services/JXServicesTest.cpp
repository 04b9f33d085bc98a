/*
 * Checks the process-wide JXServices object: its fixed platform answers, global events, message
 * answers, log lines, exit handler and score values. The tests share that one object, so what a
 * test registers there is still present in the next; the event listeners stay, while the exit
 * handler is taken off again. Scores come from JXPScoreTable, which is shared too, so the score
 * test clears it before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "JXPScoreTable.h"
#include "JXServices.h"
#include "platform/fixtures/CapturedLog.h"

namespace {

using fwtest::CapturedLog;

// Receives the answers of showMessage and keeps each one, so a test sees the number of calls as
// well as the value.
struct Confirmer {
    std::vector<int> answers;
    void onAnswer(int answer) { answers.push_back(answer); }
};

}  // namespace

TEST(Services, PlatformAnswers) {
    JXServices& services = JXServices::getInstance();
    EXPECT_EQ(&services, &JXServices::getInstance());
    EXPECT_EQ(services.getPlatformName(), "Windows");
    EXPECT_EQ(services.getLanguage(), "EN");
    EXPECT_EQ(services.getStoreName(), "default");
    EXPECT_FALSE(services.isGameServicesEnabled());
    EXPECT_TRUE(services.isCustomActionAvailable("anything"));
    EXPECT_FALSE(services.shouldHighlightDefaultButton());
}

TEST(Services, GlobalEventsReachListenersInOrder) {
    JXServices& services = JXServices::getInstance();
    using Event = std::pair<std::string, std::string>;
    // Listeners stay registered for the life of the process: they share ownership of what
    // they record.
    auto received = std::make_shared<std::vector<std::pair<int, Event>>>();
    services.addGlobalEventListener([received](std::string key, std::string value) {
        received->push_back({1, {key, value}});
        key += "-changed";  // each listener gets its own copies
    });
    services.addGlobalEventListener([received](std::string key, std::string value) {
        received->push_back({2, {key, value}});
    });
    // Both listeners must have run by the time a send returns, since nothing is pumped before the
    // comparison. Three sends to two listeners give six entries.
    services.sendFullscreenEvent(true);
    services.sendFullscreenEvent(false);
    services.sendGlobalEvent("Door", "open");
    const std::vector<std::pair<int, Event>> expected = {
        {1, {"JX_Fullscreen", "true"}},  {2, {"JX_Fullscreen", "true"}},
        {1, {"JX_Fullscreen", "false"}}, {2, {"JX_Fullscreen", "false"}},
        {1, {"Door", "open"}},           {2, {"Door", "open"}}};
    EXPECT_EQ(*received, expected);
}

TEST(Services, ShowMessageAnswersAtOnce) {
    JXServices& services = JXServices::getInstance();
    Confirmer confirmer;
    services.showMessage("Reset?", &confirmer, &Confirmer::onAnswer);
    EXPECT_EQ(confirmer.answers, std::vector<int>{1});
    // With no object or no member function there is nobody to answer, so the list must keep its
    // single 1. The casts give the null arguments a type.
    services.showMessage("Not enough coins", static_cast<Confirmer*>(nullptr), &Confirmer::onAnswer);
    services.showMessage("Not enough coins", &confirmer, static_cast<void (Confirmer::*)(int)>(nullptr));
    EXPECT_EQ(confirmer.answers, std::vector<int>{1});
}

TEST(Services, LogsOfScenesScreensHapticsAndExit) {
    JXServices& services = JXServices::getInstance();
    int closeRequests = 0;
    services.setExitHandler([&closeRequests] { ++closeRequests; });
    {
        CapturedLog log;
        services.sceneOnEnter("Level 1");
        services.sceneOnExit("Level 1");
        services.screenOnEnter("Menu");
        services.screenOnExit("Menu");
        services.performHapticFeedback(2.0f);
        services.exitGame();
        EXPECT_EQ(log.lines, (std::vector<std::string>{
                                 "[JXServices] Scene On Enter: Level 1", "[JXServices] Scene On Exit: Level 1",
                                 "[JXServices] Screen On Enter: Menu", "[JXServices] Screen On Exit: Menu",
                                 "Perform haptic feedback", "Exit"}));
    }
    EXPECT_EQ(closeRequests, 1);
    // The handler refers to the local closeRequests and the services object outlives this test, so
    // it has to go before the test returns.
    services.setExitHandler(nullptr);
}

TEST(Services, ScoreValueByScoreType) {
    JXPScoreTable::clear();
    JXPScoreTable::getRecord("a").distance.value = 1.25f;
    JXPScoreTable::getRecord("b").distance.value = 1.25f;
    // 16777216 is 2^24, beyond which a float cannot hold every whole number. Adding 1 gives
    // 16777217 only if the coins are not summed as floats.
    JXPScoreTable::getRecord("a").coins.value = 16777216;
    JXPScoreTable::getRecord("b").coins.value = 1;
    JXPScoreTable::getRecord("a").points.value = 5;
    EXPECT_EQ(JXServices::getScoreValue("Distance"), 3);  // 2.5 rounds away from zero
    EXPECT_EQ(JXServices::getScoreValue("Coins Collected"), 16777217);
    EXPECT_EQ(JXServices::getScoreValue("Points Collected"), 5);
    // Names are matched by exact case; this one gives no value at all, which is different from a
    // score of 0.
    EXPECT_EQ(JXServices::getScoreValue("distance"), std::nullopt);
    EXPECT_EQ(JXPScoreTable::getRecords().count(""), 0u);

    EXPECT_EQ(JXServices::getScoreValue("Global Coins"), 0);  // creates the global entry
    EXPECT_EQ(JXPScoreTable::getRecords().count(""), 1u);
    // The global scores read best, where the others add up value over the records: 7.5 becomes 8.
    JXPScoreTable::getRecord("").distance.best = 7.5f;
    JXPScoreTable::getRecord("").points.best = 12;
    EXPECT_EQ(JXServices::getScoreValue("Global Distance"), 8);
    EXPECT_EQ(JXServices::getScoreValue("Global Points"), 12);
    JXPScoreTable::clear();
}
