#include "JXPScreenWidgetFactory.h"

#include "JXEntityAssetCc.h"
#include "JXMinimalModelClasses.h"
#include "JXModelObjectEntityProxy.h"
#include "JXPObjectButton.h"
#include "JXPObjectButtonJoystick.h"
#include "JXPObjectCharacterSelector.h"
#include "JXPObjectEventObserver.h"
#include "JXPObjectImage.h"
#include "JXPObjectLoadingBar.h"
#include "JXPObjectSwipeControl.h"
#include "JXPObjectText.h"
#include "JXPScreenUi.h"

namespace {
JXPScreenWidgetFactory* g_installedFactory = nullptr;
}  // namespace

JXPScreenWidgetFactory& JXPScreenWidgetFactory::get()
{
    static JXPScreenWidgetFactory defaultFactory;
    return g_installedFactory ? *g_installedFactory : defaultFactory;
}

void JXPScreenWidgetFactory::install(JXPScreenWidgetFactory* factory) { g_installedFactory = factory; }

fw::Node* JXPScreenWidgetFactory::createImage(const std::shared_ptr<JXModelObjectImage>& model)
{
    return JXPObjectImage::create(model, 1.0f, true);
}

fw::Node* JXPScreenWidgetFactory::createJoystick(const std::shared_ptr<JXModelObjectManipulator>& model)
{
    return JXPObjectButtonJoystick::create(model);
}

fw::Node* JXPScreenWidgetFactory::createEventObserver(const std::shared_ptr<JXModelObjectEventObserver>& model)
{
    return JXPObjectEventObserver::create(model);
}

fw::Node* JXPScreenWidgetFactory::createCharacterSelector(const std::shared_ptr<JXModelObjectCharacterSelector>& model)
{
    return JXPObjectCharacterSelector::create(model);
}

fw::Node* JXPScreenWidgetFactory::createText(const std::shared_ptr<JXModelObjectLabel>& model)
{
    return JXPObjectText::create(model);
}

fw::Node* JXPScreenWidgetFactory::createLoadingBar(const std::shared_ptr<JXModelObjectLoadingBar>& model)
{
    return JXPObjectLoadingBar::create(model);
}

fw::Node* JXPScreenWidgetFactory::createSwipeControl(const std::shared_ptr<JXModelObjectSwipeControl>& model)
{
    auto* control = new JXPObjectSwipeControl(model);
    control->autorelease();
    return control;
}

fw::Node* JXPScreenWidgetFactory::createEntityProxy(const std::shared_ptr<JXModelObjectEntityProxy>& model)
{
    JXEntityAssetCc* entity = JXEntityAssetCc::createForProxy(model, nullptr);
    entity->autorelease();
    entity->setCameraMask(JXPScreenUi::kUiCameraMask, true);
    return entity;
}

JXPObjectButton* JXPScreenWidgetFactory::createButton(const std::shared_ptr<JXModelObjectButton>& model, fw::Ref* screen)
{
    return JXPObjectButton::createFromModel(model, screen);
}

void JXPScreenWidgetFactory::unlockCharacters(const std::shared_ptr<JXModelObjectUnlocker>& model)
{
    model->applyCharacterUnlock();
}

void JXPScreenWidgetFactory::unlockButtons(const std::shared_ptr<JXModelObjectUnlocker>& model)
{
    model->applyButtonUnlock();
}

void JXPScreenWidgetFactory::startEntity(fw::Node* node)
{
    if (auto* entity = dynamic_cast<JXEntityAssetCc*>(node)) {
        entity->onAddedToScene();
        entity->startComponents();
    }
}

void JXPScreenWidgetFactory::setWidgetAnimationState(const std::shared_ptr<JXModelObject>&, fw::Node* node, int state)
{
    if (auto* entity = dynamic_cast<JXEntityAssetCc*>(node)) {
        entity->setAnimationState(state);
    } else if (auto* image = dynamic_cast<JXPObjectImage*>(node)) {
        image->setAnimationState(state);
    } else if (auto* text = dynamic_cast<JXPObjectText*>(node)) {
        text->setAnimationState(state);
    } else if (auto* selector = dynamic_cast<JXPObjectCharacterSelector*>(node)) {
        selector->setAnimationState(state);
    }
}

void JXPScreenWidgetFactory::restartImage(fw::Node* node)
{
    if (auto* image = dynamic_cast<JXPObjectImage*>(node)) {
        image->restart();
    }
}
