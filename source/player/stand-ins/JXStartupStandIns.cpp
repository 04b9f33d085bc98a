#include "JXStartupStandIns.h"

#include "JXDebugLog.h"
#include "JXBaseModelScreen.h"
#include "JXModelController.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXModelScreenStart.h"
#include "JXModelNode.h"
#include "JXPAppDelegate.h"
#include "JXScriptConversion.h"
#include "app/Application.h"
#include "app/Director.h"

#include <js/ValueArray.h>
#include <jsapi.h>

JXScriptContext::JXScriptContext()
{
    // The classes exist before the start-up scripts run.
    m_componentScripts = std::make_unique<JXComponentScriptCompiler>(*this);
    init();
    JXPSettingsScriptHooks::install(this);
}

JXScriptContext::~JXScriptContext()
{
    if (&JXPSettingsScriptHooks::get() == this) {
        JXPSettingsScriptHooks::install(nullptr);
    }
}

void JXScriptContext::clear() { m_componentScripts->clear(); }

std::optional<std::string> JXScriptContext::settingsToJson()
{
    JSContext* cx = getJsContext();
    JSAutoRealm realm(cx, getGlobalObject());
    JS::RootedValue result(cx);
    if (!callMethodResult(getGlobalObject(), "SettingsToJSON", JS::HandleValueArray::empty(), &result, false) ||
        !result.isString()) {
        return std::nullopt;
    }
    JS::RootedString text(cx, result.toString());
    return scriptStringToText(cx, text);
}

void JXScriptContext::jsonToSettings(const std::string& json)
{
    JSContext* cx = getJsContext();
    JSAutoRealm realm(cx, getGlobalObject());
    JS::RootedValueArray<1> arguments(cx);
    JSString* text = newScriptString(cx, json);
    if (!text) {
        return;
    }
    arguments[0].setString(text);
    callMethod(getGlobalObject(), "JSONToSettings", arguments, false);
}

void JXScriptContext::resetSettings()
{
    callMethod(getGlobalObject(), "ResetSettings", JS::HandleValueArray::empty(), false);
}

JXPScreenNavigator* JXPScreenNavigator::getInstance()
{
    static JXPScreenNavigator* instance = new JXPScreenNavigator();  // lives until the process ends
    return instance;
}

JXPScreenUi::JXPScreenUi(const std::shared_ptr<JXModel>& model) : m_openedModel(model)
{
    setModel(modelCast<JXBaseModelScreen>(model));
}

JXPScreenUi* JXPScreenUi::create(const std::shared_ptr<JXModel>& model)
{
    auto* screen = new JXPScreenUi(model);
    screen->init();
    screen->autorelease();
    return screen;
}

void JXPScreenUi::update(float delta)
{
    JXPScreen::update(delta);
    if (!m_loadingScreen) {
        return;
    }
    if (auto* delegate = dynamic_cast<JXPAppDelegate*>(fw::Application::getInstance())) {
        delegate->finishLoading();
    }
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
    JXPScreenUi* screen = JXPScreenUi::create(JXModelController::getInstance()->getFirstModel<JXModelScreenStart>());
    screen->retain();
    m_currentUiScreen = screen;
    screen->setLoadingScreen(true);
    JXScene* scene = JXScene::create();
    scene->addChild(screen);
    scene->scheduleUpdate();
    screen->scheduleUpdate();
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
        if (screen) {
            m_screenModels.push_back(model);
        } else {
            m_screenModels.clear();
        }
        m_openedModel = model;
        return model;
    }
    if (auto node = modelCast<JXModelNode>(model)) {
        return node->getNextModel();
    }
    return nullptr;
}

void JXPUiScreenStack::clear()
{
    if (m_currentUiScreen) {
        m_currentUiScreen->release();
        m_currentUiScreen = nullptr;
    }
    m_screenModels.clear();
    m_openedModel.reset();
}
