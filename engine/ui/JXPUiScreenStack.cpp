#include "JXPUiScreenStack.h"

#include "JXBaseModelScreen.h"
#include "JXDebugLog.h"
#include "JXModelController.h"
#include "JXModelNode.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXModelScreenScene.h"
#include "JXModelScreenStart.h"
#include "JXPScoreTable.h"
#include "JXPScreenNavigator.h"
#include "JXPScreenUi.h"
#include "JXScene3DAccess.h"
#include "app/Director.h"
#include "base/Ref.h"
#include "scene/Scene.h"

#include <optional>
#include <string>

namespace {

// Starts the scene, or switches to it at the next frame when one runs.
void runScene(fw::Scene* scene)
{
    fw::Director* director = fw::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

// The world the score and checkpoint tables count for: the running 3D screen's scene model.
std::optional<std::string> runningWorldOf(const JXPUiScreenStack* stack)
{
    const JXScreenScene3D* screen = stack->getGameScreen3D();
    const JXScene3DAccess* scene3d = JXScene3DAccess::getInstalled();
    if (!screen || !scene3d || !scene3d->getSceneModel(screen)) {
        return std::nullopt;
    }
    return scene3d->getSceneModel(screen)->getName();
}

}  // namespace

JXPUiScreenStack* JXPUiScreenStack::getInstance()
{
    static JXPUiScreenStack* instance = new JXPUiScreenStack();  // lives until the process ends
    return instance;
}

JXPUiScreenStack::JXPUiScreenStack()
{
    fw::Director::getInstance()->getScheduler()->schedulePerFrame([this](float) { releaseQueued(); }, this, 0, false);
    JXScreenOpener::install(this);
    JXScreenStackAccess::install(this);
    JXPScoreTable::setCurrentWorldSource([this] { return runningWorldOf(this); });
}

JXPUiScreenStack::~JXPUiScreenStack()
{
    if (fw::Director* director = fw::Director::peekInstance()) {
        director->getScheduler()->unscheduleUpdate(this);
    }
    if (JXScreenOpener::getInstalled() == this) {
        JXScreenOpener::install(nullptr);
    }
    if (JXScreenStackAccess::getInstalled() == this) {
        JXScreenStackAccess::install(nullptr);
        JXPScoreTable::setCurrentWorldSource(nullptr);
    }
    clear();
}

void JXPUiScreenStack::releaseQueued()
{
    // Moved out first: a release may free a screen whose destructor queues nothing, but the
    // queue must not change under the loop.
    std::vector<fw::Ref*> queue;
    queue.swap(m_releaseQueue);
    for (fw::Ref* screen : queue) {
        screen->release();
    }
}

void JXPUiScreenStack::queueForRelease(fw::Node* screen)
{
    m_releaseQueue.push_back(screen);
    screen->unscheduleUpdate();
}

std::shared_ptr<JXModel> JXPUiScreenStack::openScreen(const std::shared_ptr<JXModel>& model)
{
    if (auto scene = modelCastExact<JXModelScene>(model)) {
        openScene(scene);
        return model;
    }
    if (auto field = modelCastExact<JXModelScreenScene>(model)) {
        openField(field);
        return model;
    }
    if (modelCastExact<JXModelScreen>(model)) {
        m_screenModels.push_back(model);
        pushScreen(model);
        return model;
    }
    // A random node opens its choice through this stack itself.
    if (auto node = modelCast<JXModelNode>(model)) {
        return node->getNextModel();
    }
    return {};
}

JXPScreenUi* JXPUiScreenStack::makeUiScreen(const std::shared_ptr<JXModel>& model, bool loading)
{
    auto* screen = new JXPScreenUi(modelCast<JXBaseModelScreen>(model));
    // Before init: the splash takes the UI camera's mask with the rest of the screen.
    screen->setLoadingScreen(loading);
    screen->autorelease();
    screen->retain();
    m_uiScreen = screen;
    // A screen whose initialisation failed is shown all the same.
    screen->init();
    return screen;
}

fw::Scene* JXPUiScreenStack::makeUiScene(JXPScreenUi* screen)
{
    JXScene3DAccess* scene3d = JXScene3DAccess::getMaker();
    fw::Scene* scene = scene3d ? scene3d->createRootScene() : nullptr;
    if (!scene) {
        return nullptr;
    }
    scene->scheduleUpdate();
    if (fw::Node* camera = screen->getExtraLayer()) {
        scene->addChild(camera);
    }
    scene->addChild(screen, 0, 0);
    screen->setGlobalZOrder(1.0f);
    return scene;
}

JXPScreenScene* JXPUiScreenStack::getGameField() const
{
    return m_onField ? JXPScreenNavigator::getInstance()->getGameScreenNode() : nullptr;
}

void JXPUiScreenStack::pushScreen(const std::shared_ptr<JXModel>& model)
{
    // Without a 3D screen the new screen replaces the whole scene, a game field too.
    m_onField = false;
    if (m_uiScreen) {
        queueForRelease(m_uiScreen);
        m_uiScreen = nullptr;
    }
    JXPScreenUi* screen = makeUiScreen(model, false);
    JXScene3DAccess* scene3d = JXScene3DAccess::getInstalled();
    if (m_gameScreen3D && scene3d) {
        scene3d->attachUiScreen(m_gameScreen3D, screen);
    } else if (fw::Scene* scene = makeUiScene(screen)) {
        fw::Director::getInstance()->replaceScene(scene);
    }
    // Its objects take their opening pose before the first frame is drawn.
    screen->update(0.0f);
}

void JXPUiScreenStack::popScreen()
{
    if (m_screenModels.size() < 2) {
        return;
    }
    m_screenModels.pop_back();
    pushScreen(m_screenModels.back());
}

void JXPUiScreenStack::letGoOfScreens()
{
    m_onField = false;
    if (m_uiScreen) {
        queueForRelease(m_uiScreen);
        m_uiScreen = nullptr;
    }
    m_screenModels.clear();
    if (m_gameScreen3D) {
        queueForRelease(JXScene3DAccess::getInstalled()->nodeOf(m_gameScreen3D));
        m_gameScreen3D = nullptr;
    }
}

void JXPUiScreenStack::openScene(const std::shared_ptr<JXModelScene>& model)
{
    JXScene3DAccess* scene3d = JXScene3DAccess::getMaker();
    if (!scene3d) {
        return;
    }
    letGoOfScreens();
    // The new screen is current before its init, which opens the UI linked from the scene's "UI"
    // port through this stack.
    m_gameScreen3D = scene3d->createGameScreen(model);
    fw::Node* screen = scene3d->nodeOf(m_gameScreen3D);
    fw::Scene* scene = scene3d->createRootScene();
    scene->scheduleUpdate();
    scene->addChild(screen);
    screen->init();
    fw::Director::getInstance()->replaceScene(scene);
}

void JXPUiScreenStack::openField(const std::shared_ptr<JXModelScreenScene>& model)
{
    letGoOfScreens();
    JXPScreenNavigator* navigator = JXPScreenNavigator::getInstance();
    navigator->startWorld(model->getKey());
    fw::Scene* scene = navigator->getScene();
    if (!scene) {
        debugLog("[JXPUiScreenStack] the game field of \"%s\" could not be made", model->getKey().c_str());
        return;
    }
    m_onField = true;
    runScene(scene);
}

void JXPUiScreenStack::showLoadingScreen()
{
    if (m_uiScreen || m_gameScreen3D) {
        return;
    }
    JXPScreenUi* screen = makeUiScreen(JXModelController::getInstance()->getFirstModel<JXModelScreenStart>(), true);
    if (fw::Scene* scene = makeUiScene(screen)) {
        runScene(scene);
    }
}

void JXPUiScreenStack::clear()
{
    m_onField = false;
    releaseQueued();
    fw::safeRelease(m_uiScreen);
    if (m_gameScreen3D) {
        JXScene3DAccess::getInstalled()->nodeOf(m_gameScreen3D)->release();
        m_gameScreen3D = nullptr;
    }
    m_screenModels.clear();
}
