/*
 * Turns placed-object models into nodes by handing each to its widget class, and passes later
 * screen steps on to the widget that was made. The later steps receive a plain node, so they find
 * its kind at run time and do nothing when no kind fits. Entity nodes go through JXScene3DAccess,
 * while the unlock steps are carried out by the unlocker model itself.
 */
#include "JXPScreenWidgetFactory.h"

#include "JXAllModelClasses.h"
#include "JXModelObjectEntityProxy.h"
#include "JXPObjectButton.h"
#include "JXPObjectButtonJoystick.h"
#include "JXPObjectCharacterSelector.h"
#include "JXPObjectEventObserver.h"
#include "JXPObjectImage.h"
#include "JXPObjectLoadingBar.h"
#include "JXPObjectSwipeControl.h"
#include "JXPObjectText.h"
#include "JXScene3DAccess.h"
#include "JXPScreenUi.h"

namespace {
JXPScreenWidgetFactory* g_installedFactory = nullptr;
}  // namespace

JXPScreenWidgetFactory& JXPScreenWidgetFactory::get()
{
    static JXPScreenWidgetFactory defaultFactory;
    // The pointer is read on each call, so an install takes effect at the next get; a reference
    // obtained earlier still names the old factory.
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
    // Gives the reference from new to the autorelease pool, so the caller must retain the node or
    // add it to a parent before the pool is cleared.
    control->autorelease();
    return control;
}

fw::Node* JXPScreenWidgetFactory::createEntityProxy(const std::shared_ptr<JXModelObjectEntityProxy>& model)
{
    JXScene3DAccess* scene3d = JXScene3DAccess::getMaker();
    // Without a 3D maker the proxy is left out and the screen can go on building its other
    // objects.
    if (!scene3d) {
        return nullptr;
    }
    fw::Node* entity = scene3d->nodeOf(scene3d->createProxyEntity(model));
    // The mask is set on the finished entity so that it matches the UI camera; true carries it
    // down to the child nodes.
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
    JXScene3DAccess* scene3d = JXScene3DAccess::getInstalled();
    // A missing 3D access and a node that is no asset entity both give null here, so either way
    // nothing is started.
    if (JXEntityAssetCc* entity = scene3d ? scene3d->asAssetEntity(node) : nullptr) {
        scene3d->startEntity(entity);
    }
}

void JXPScreenWidgetFactory::setWidgetAnimationState(const std::shared_ptr<JXModelObject>&, fw::Node* node, int state)
{
    JXScene3DAccess* scene3d = JXScene3DAccess::getInstalled();
    // The first matching kind takes the state and ends the chain. For example, state 2 on a text
    // node fails the entity and image tests, then reaches the text's setAnimationState; a button
    // matches none and keeps its state.
    if (JXEntityAssetCc* entity = scene3d ? scene3d->asAssetEntity(node) : nullptr) {
        scene3d->setAnimationState(entity, state);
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
    // The cast gives null for a null node as well as for another widget kind, so both are ignored.
    if (auto* image = dynamic_cast<JXPObjectImage*>(node)) {
        image->restart();
    }
}
