/*
 * Each frame, update looks up the linked target and the current UI screen, then runs the one test
 * that fits the model's event type. A test that succeeds goes through fire, which has the screen
 * close and open the target; the review test calls the platform service instead. Score types share
 * one table-driven test, while the two play-count types read and then raise a counter held by the
 * settings controller. The tests share m_active: once one of them clears it, update returns at
 * once and the observer stays idle.
 */
#include "JXPObjectEventObserver.h"

#include "JXBaseModelScreen.h"
#include "JXDebugLog.h"
#include "JXGameFieldAccess.h"
#include "JXModelController.h"
#include "JXModelLevelSection.h"
#include "JXModelObjectEventObserver.h"
#include "JXPScoreTable.h"
#include "JXPScreenUi.h"
#include "JXPSettingsController.h"
#include "JXScene3DAccess.h"
#include "JXScreenOpener.h"
#include "JXScreenStackAccess.h"
#include "JXServices.h"
#include "JXStartSceneSource.h"
#include "JXTruncate.h"

#include <cstdint>
#include <string>

namespace {

// The run modes of JXPScreenUi::openAfterClose that "Pause Current World" stands for.
constexpr int kEventObserverRunModePause = 0;
constexpr int kEventObserverRunModeResume = 1;

// One score kind: where its value comes from and what it logs when the limit is reached.
struct ScoreKind {
    const char* type;
    // The global record (the empty name) instead of the current one.
    bool global;
    // Returns float whatever the field's own type, so one comparison with the model's limit serves
    // distances, points and coins alike. A count cast to float is exact up to 16,777,216.
    float (*read)(const JXPScoreRecord& record);
    const char* log;
};

// testScore searches this table by type, so a new score kind needs just a new row. The coin rows
// read the global record, the distance and points rows the current one.
const ScoreKind kScoreKinds[] = {
    {"kScoreSessionDistance", false, [](const JXPScoreRecord& r) { return r.distance.value; },
     "[JXPObjectEventObserver] an event observer got session distance limit"},
    {"kScoreSessionPoints", false, [](const JXPScoreRecord& r) { return static_cast<float>(r.points.value); },
     "[JXPObjectEventObserver] an event observer got session points limit"},
    {"kScoreSessionCoins", true, [](const JXPScoreRecord& r) { return static_cast<float>(r.coins.value); },
     "[JXPObjectEventObserver] an event observer got session coins limit"},
    {"kScoreTotalDistance", false, [](const JXPScoreRecord& r) { return r.distance.total; },
     "[JXPObjectEventObserver] an event observer got total distance limit"},
    {"kScoreTotalPoints", false, [](const JXPScoreRecord& r) { return static_cast<float>(r.points.total); },
     "[JXPObjectEventObserver] an event observer got total points limit"},
    {"kScoreTotalCoins", true, [](const JXPScoreRecord& r) { return static_cast<float>(r.coins.total); },
     "[JXPObjectEventObserver] an event observer got total coins limit"},
    {"kScoreBestDistance", false, [](const JXPScoreRecord& r) { return r.distance.best; },
     "[JXPObjectEventObserver] an event observer got best distance limit"},
    {"kScoreBestPoints", false, [](const JXPScoreRecord& r) { return static_cast<float>(r.points.best); },
     "[JXPObjectEventObserver] an event observer got best points limit"},
    {"kScoreBestCoins", true, [](const JXPScoreRecord& r) { return static_cast<float>(r.coins.best); },
     "[JXPObjectEventObserver] an event observer got best coins limit"},
};

// The key under which the screen's plays are counted.
std::string screenKey(const JXPScreenUi& ui)
{
    // Screens without a model share the empty key and therefore one play count.
    return ui.getModel() ? ui.getModel()->getKey() : std::string();
}

// The stack's UI screen; while the stack runs a 2D game field, the field's UI layer.
JXPScreenUi* observedUiScreen()
{
    // The cast also gives null when the stack has no UI screen or one of another class; the game
    // field is then tried.
    if (auto* ui = dynamic_cast<JXPScreenUi*>(JXScreenStackAccess::currentUiScreen())) {
        return ui;
    }
    const JXGameFieldAccess* field = JXGameFieldAccess::of(JXScreenStackAccess::currentGameField());
    return field ? field->getUiLayer() : nullptr;
}

// True when the level section of that id is the last one of its world (its parent): no section
// with the same parent follows it in store order. False for an id that names no section.
bool isLastSectionOfItsWorld(std::int32_t sectionId)
{
    // The search runs over the sections in store order and remembers whether the id has been met.
    // With sections 4, 7 and 9 in one world, id 9 ends the loop with found set and gives true; id
    // 7 sets found, then 9 turns up and the answer is false. An id of a model that is not a level
    // section is never met, so it gives false too.
    const std::shared_ptr<JXModel> start = JXModelController::getInstance()->getModel(sectionId);
    if (!start) {
        return false;
    }
    const std::shared_ptr<JXModel> world = start->getParent();
    bool found = false;
    for (const auto& section : JXModelController::getInstance()->getModels<JXModelLevelSection>()) {
        if (section->getParent() != world) {
            continue;
        }
        if (found) {
            return false;
        }
        found = section->getId() == sectionId;
    }
    return found;
}

}  // namespace

JXPObjectEventObserver* JXPObjectEventObserver::create(const std::shared_ptr<JXModelObjectEventObserver>& model)
{
    auto* observer = new JXPObjectEventObserver();
    observer->autorelease();
    // Goes through setModel so that the countdown is set together with the model.
    observer->setModel(model);
    return observer;
}

void JXPObjectEventObserver::setModel(const std::shared_ptr<JXModelObjectEventObserver>& model)
{
    // Restarts the countdown but leaves m_active alone, so an observer that has already finished
    // stays finished with a new model.
    m_model = model;
    m_timeLeft = model ? static_cast<float>(model->getTime()) / 1000.0f : 0.0f;
}

void JXPObjectEventObserver::update(float dt)
{
    if (!m_active || !m_model) {
        return;
    }
    const std::string& type = m_model->getEventType();
    const std::shared_ptr<JXModel> target = followFirstLink(m_model->getEventPort());
    // A review request opens nothing, so it is the one type that may go on without a link.
    if (!target && type != "kRequestReview") {
        return;
    }
    // Looked up anew each frame, as the current screen can change between updates. While there is
    // none, the tests do not run, so a time-out does not count down either.
    JXPScreenUi* ui = observedUiScreen();
    if (!ui) {
        return;
    }
    if (type == "kGameOver") {
        testGameOver(*ui, target);
    } else if (type == "kSecondPlay") {
        testSecondPlay(*ui, target);
    } else if (type == "kRequestReview") {
        testRequestReview(*ui);
    } else if (type == "kLastScene") {
        // testScore returns true for a score type even below its limit, which ends the chain;
        // other types fall through to the time-out.
        testLastScene(*ui, target);
    } else if (testScore(type, *ui, target)) {
        return;
    } else if (type == "kTimeout") {
        testTimeout(dt, *ui, target);
    }
}

void JXPObjectEventObserver::testGameOver(JXPScreenUi& ui, const std::shared_ptr<JXModel>& target)
{
    JXScreenScene3D* scene = JXScreenStackAccess::currentGameScreen3D();
    JXScene3DAccess* scene3d = JXScene3DAccess::getInstalled();
    const bool over3d = scene && scene3d && scene3d->isGameOver(scene);
    const JXGameFieldAccess* field = JXGameFieldAccess::of(JXScreenStackAccess::currentGameField());
    // Either source is enough: the 3D scene, if there is one and its access object is installed,
    // or the 2D game field.
    if (!over3d && !(field && field->isGameOver())) {
        return;
    }
    // Cleared before firing, because the game stays over in later frames and the observer would
    // otherwise ask the screen to close again.
    m_active = false;
    debugLog("[JXPObjectEventObserver] Got Game OVER in observer");
    fire(ui, target);
}

void JXPObjectEventObserver::testSecondPlay(JXPScreenUi& ui, const std::shared_ptr<JXModel>& target)
{
    // Cleared whatever the outcome: the play is to be judged and counted once, not once a frame.
    m_active = false;
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    const std::string key = screenKey(ui);
    const int plays = settings->getScreenPlayCount(key);
    // The count does not include the current play, which is added below. With a limit of 1, the
    // first play reads 0 and stays; the second reads 1 and fires, as does each later one.
    if (static_cast<float>(plays) >= m_model->getPlaysBeforeRedirect()) {
        fire(ui, target);
    }
    settings->addScreenPlay(key);
}

void JXPObjectEventObserver::testRequestReview(JXPScreenUi& ui)
{
    m_active = false;
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    const std::string key = screenKey(ui);
    const int plays = settings->getScreenPlayCount(key);
    const int every = truncateTo<int>(m_model->getPlaysBeforeRedirect());
    // Every `every`-th play asks; with 0 there is no such play, so no review is ever asked for.
    if (every != 0 && plays >= every && plays % every == 0) {
        requestReview();
    }
    settings->addScreenPlay(key);
}

void JXPObjectEventObserver::requestReview() { JXServices::getInstance().requestReview(); }

void JXPObjectEventObserver::testLastScene(JXPScreenUi& ui, const std::shared_ptr<JXModel>& target)
{
    // The start scene is looked at once, on the first update that gets this far.
    m_active = false;
    const std::int32_t startId = JXStartSceneSource::startSceneId();
    // An id of 0 or below is taken as no start scene, and the store is not searched.
    if (startId <= 0 || !isLastSectionOfItsWorld(startId)) {
        return;
    }
    debugLog("[JXPObjectEventObserver] Got \"Last Scene\" event in observer");
    fire(ui, target);
}

bool JXPObjectEventObserver::testScore(const std::string& type, JXPScreenUi& ui, const std::shared_ptr<JXModel>& target)
{
    for (const ScoreKind& kind : kScoreKinds) {
        if (type != kind.type) {
            continue;
        }
        const JXPScoreRecord& record = kind.global ? JXPScoreTable::getRecord("") : JXPScoreTable::getCurrentRecord();
        // Reaching the limit exactly is enough. A limit of 0 therefore fires on the first test,
        // even with a score of 0.
        if (kind.read(record) >= m_model->getLimitNumber()) {
            m_active = false;
            debugLog("%s", kind.log);
            fire(ui, target);
        }
        // Also returned below the limit: the type has been recognised, and m_active stays set so
        // that the next frame tests again.
        return true;
    }
    return false;
}

void JXPObjectEventObserver::testTimeout(float dt, JXPScreenUi& ui, const std::shared_ptr<JXModel>& target)
{
    // With a time of 1500 ms and frames of 0.5 s, the rest goes 1.0, 0.5, 0.0, and the third
    // update fires. A time of 0 fires on the first.
    m_timeLeft -= dt;
    if (m_timeLeft <= 0.0f) {
        m_active = false;
        fire(ui, target);
    }
}

void JXPObjectEventObserver::fire(JXPScreenUi& ui, const std::shared_ptr<JXModel>& target)
{
    // Reads m_model without a check; update has already made sure that it is set.
    ui.openAfterClose(target, m_model->isPauseCurrentWorld() ? kEventObserverRunModePause : kEventObserverRunModeResume);
}
