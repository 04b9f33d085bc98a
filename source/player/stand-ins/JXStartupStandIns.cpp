/*
 * Shows the loading screen, records the models opened and lets go of them at shut-down. Each
 * singleton registers itself in its constructor, so the first getInstance call is what installs
 * it. showLoadingScreen takes a reference that clear gives back, while openScreen only records
 * models and leaves the running scene alone.
 */
#include "JXStartupStandIns.h"

#include "JXDebugLog.h"
#include "JXBaseModelScreen.h"
#include "JXModelController.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXModelScreenStart.h"
#include "JXModelNode.h"
#include "JXSceneStandIns.h"
#include "app/Director.h"

JXPScreenNavigator* JXPScreenNavigator::getInstance()
{
    static JXPScreenNavigator* instance = new JXPScreenNavigator();  // lives until the process ends
    return instance;
}

JXPUiScreenStack* JXPUiScreenStack::getInstance()
{
    static JXPUiScreenStack* instance = new JXPUiScreenStack();  // lives until the process ends
    return instance;
}

void JXPUiScreenStack::showLoadingScreen()
{
    if (m_currentUiScreen) {
        return;
    }
    auto* screen = new JXPScreenUi(JXModelController::getInstance()->getFirstModel<JXModelScreenStart>());
    // The pool will drop the creation reference; the retain below is the one m_currentUiScreen
    // owns until clear.
    screen->autorelease();
    screen->retain();
    m_currentUiScreen = screen;
    screen->init();
    screen->setLoadingScreen(true);
    JXScene* scene = JXScene::create();
    scene->scheduleUpdate();
    scene->addChild(screen->getUiCamera());
    scene->addChild(screen, 0, 0);
    screen->setGlobalZOrder(1.0f);
    fw::Director* director = fw::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

std::shared_ptr<JXModel> JXPUiScreenStack::openScreen(const std::shared_ptr<JXModel>& model)
{
    if (!model) {
        return nullptr;
    }
    const bool scene = model->typeId() == JXModelScene::staticTypeId();
    const bool screen = model->typeId() == JXModelScreen::staticTypeId();
    if (scene || screen) {
        debugLog("[JXPUiScreenStack] open screen: %s \"%s\"", model->className(), model->getName().c_str());
        // Screens pile up and a scene empties the list: screen A, screen B, then a scene leaves no
        // entries and the scene as m_openedModel.
        if (screen) {
            m_screenModels.push_back(model);
        } else {
            m_screenModels.clear();
        }
        m_openedModel = model;
        return model;
    }
    // The next model is handed back without being opened, so m_openedModel and the list stay as
    // they were.
    if (auto node = modelCast<JXModelNode>(model)) {
        return node->getNextModel();
    }
    return nullptr;
}

void JXPUiScreenStack::clear()
{
    if (m_currentUiScreen) {
        m_currentUiScreen->release();
        // Null again, so a second clear releases nothing and showLoadingScreen can build a new
        // screen.
        m_currentUiScreen = nullptr;
    }
    m_screenModels.clear();
    m_openedModel.reset();
}
