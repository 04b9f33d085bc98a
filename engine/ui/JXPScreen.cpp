/*
 * Runs one UI screen from its model. createObjects loads the model and builds widgets for its
 * visible objects, recording them in m_objects for lookup and in m_updateList for the per-frame
 * walk; init then gives the buttons their targets, so the buttons have to exist by then. The
 * states opening, idle and closing restart the widgets' timers at each change, and an ordinary
 * button press plays the closing state before its action runs. Widgets live in the object layer,
 * while addOverlay puts overlays beside it on the screen itself, so the layer can be hidden under
 * them.
 */
#include "JXPScreen.h"

#include "JXAdsRemovedQuery.h"
#include "JXBaseModelObjectButtonPowerup.h"
#include "JXBaseModelObjectButtonPurchase.h"
#include "JXDebugLog.h"
#include "JXGameFieldAccess.h"
#include "JXMinimalModelClasses.h"
#include "JXModelObjectButtonCharacterUnlock.h"
#include "JXModelObjectButtonControl.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXModelObjectButtonPurchase.h"
#include "JXModelAssetPowerup.h"
#include "JXModelController.h"
#include "JXModelScreen.h"
#include "JXModelSound.h"
#include "JXObjectModelHolder.h"
#include "JXPAdController.h"
#include "JXPObject.h"
#include "JXPObjectButton.h"
#include "JXPObjectButtonPowerup.h"
#include "JXPObjectButtonPurchase.h"
#include "JXPObjectManipulator.h"
#include "JXPObjectTouchHandler.h"
#include "JXPPurchaseBridge.h"
#include "JXPScoreTable.h"
#include "JXPSettingsController.h"
#include "JXPScreenWidgetFactory.h"
#include "JXScreenNavigatorAccess.h"
#include "JXServices.h"
#include "JXTiltControlAccess.h"
#include "JXSound.h"
#include "JXSoundController.h"
#include "app/Director.h"
#include "audio/SimpleAudioEngine.h"
#include "menu/Menu.h"
#include "renderer/Renderer.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSecondsPerFrame = 0.03333333333333333;  // frames of screen animations run at 30 per second

// Matches on equal type ids and gives false for a null model, so callers can pass a failed lookup
// straight in.
template <typename T>
bool screenIsExactly(const std::shared_ptr<JXModelObject>& model)
{
    return model && model->typeId() == T::staticTypeId();
}

std::shared_ptr<JXModelObjectButton> buttonModelOf(const fw::Node* item)
{
    return modelCast<JXModelObjectButton>(JXObjectModelHolder::modelOf(item));
}

// Highlight directions of the engine's key mapping.
constexpr int kDirectionUp = 12;     // larger y
constexpr int kDirectionDown = 13;   // smaller y
constexpr int kDirectionLeft = 14;   // smaller x
constexpr int kDirectionRight = 15;  // larger x
// Starting value of both nearest searches; a button farther away than this along the axis is never
// chosen.
constexpr float kNoDistance = 1000000.0f;
// Buttons farther than this from the highlighted one across the direction's axis are not reached.
constexpr float kMaxAcrossAxis = 100.0f;

// Where a button lies from the origin: along the direction's axis (signed) and across it.
struct AxisOffset {
    float along = 0.0f;
    float across = 0.0f;
};

// From (100, 100) to (130, 60), direction 13 gives along -40 and across 30, while direction 15
// gives along 30 and across 40. An unknown direction gives zeros, and liesInDirection then rejects
// it.
AxisOffset axisOffset(int direction, const fw::Vec2& origin, const fw::Vec2& position)
{
    const fw::Vec2 d = position - origin;
    if (direction == kDirectionUp || direction == kDirectionDown) {
        return {d.y, std::fabs(d.x)};
    }
    if (direction == kDirectionLeft || direction == kDirectionRight) {
        return {d.x, std::fabs(d.y)};
    }
    return {};
}

// The comparisons are strict, so a button level with the origin on the axis lies in neither
// direction.
bool liesInDirection(int direction, float along)
{
    if (direction == kDirectionUp || direction == kDirectionRight) {
        return along > 0.0f;
    }
    if (direction == kDirectionDown || direction == kDirectionLeft) {
        return along < 0.0f;
    }
    return false;
}

// Both callers pass the items in map order, so if several are selected, moving the highlight and
// pressing it agree on the same one.
fw::MenuItem* firstSelected(const std::vector<fw::MenuItem*>& items)
{
    const auto found = std::find_if(items.begin(), items.end(), [](const fw::MenuItem* item) { return item->isSelected(); });
    return found == items.end() ? nullptr : *found;
}

// The screen model's music as a self-deleting kind-0 sound on the music channel; false when the
// model has no music.
bool playScreenMusic(const JXBaseModelScreen& model)
{
    const std::shared_ptr<JXModelSound> music = model.getMusic();
    if (!music) {
        return false;
    }
    auto* sound = new JXSound(music, 0);
    sound->setDeleteWhenFinished(true);
    sound->play(model.isLoopMusic(), true);
    // Muted music never starts, so it would never end and delete itself.
    if (sound->getState() != JXSound::kStatePlaying) {
        delete sound;
    }
    // True even when the sound did not start: a muted screen that has music must not make
    // playMusic fall back to another screen's.
    return true;
}

// Whether the frames of a state, at 30 per second, have passed after timer seconds.
bool framesPassed(float timer, int frames)
{
    // 15 frames have passed at 0.5 s. With 0 frames the answer is true at once, so a screen
    // without an opening animation turns idle at its first update.
    return static_cast<double>(timer) >= static_cast<double>(frames) * kSecondsPerFrame;
}

}  // namespace

// Orders by id and then by address, so two models that share an id stay separate keys. Both
// pointers are dereferenced, so a null model must never reach the map; removeObject and getObject
// test for that before they search.
bool JXPScreen::ModelOrder::operator()(const std::shared_ptr<JXModelObject>& a,
                                       const std::shared_ptr<JXModelObject>& b) const
{
    if (a->getId() != b->getId()) {
        return a->getId() < b->getId();
    }
    return std::less<const JXModelObject*>()(a.get(), b.get());
}

JXPScreen::JXPScreen() : m_objectLayer(fw::Node::create()), m_soundController(new JXSoundController(this))
{
    // This extra reference keeps the layer alive until createObjects adds it to the screen, and
    // m_objectLayerAdded records whether it has been given back.
    m_objectLayer->retain();
}

JXPScreen::~JXPScreen()
{
    // The touch handlers' listeners would otherwise keep dispatching to widgets that are going
    // away; once the Director is gone there is no dispatcher to remove them from.
    fw::Director* director = fw::Director::peekInstance();
    if (director && director->getEventDispatcher()) {
        for (fw::Node* child : m_objectLayer->getChildren()) {
            if (auto* handler = dynamic_cast<JXPObjectTouchHandler*>(child)) {
                handler->removeTouchListener();
            }
        }
    }
    m_soundController->release();
    m_soundController = nullptr;
    m_closeCallback = nullptr;
    m_updateList.clear();
    m_objects.clear();
    m_model.reset();
    // The constructor's reference is still held only if createObjects never ran. Releasing it in
    // the other case would give back a reference that is no longer ours.
    if (!m_objectLayerAdded) {
        m_objectLayer->release();
    }
}

bool JXPScreen::init()
{
    if (!fw::Layer::init()) {
        return false;
    }
    // Only buttons already in the object layer are found, so one created later keeps whatever
    // target it was given.
    for (fw::MenuItem* item : getButtonItems()) {
        const auto* button = dynamic_cast<const JXPObjectButton*>(item);
        const std::shared_ptr<JXModelObject> model = button ? button->getModel() : nullptr;
        // These four classes keep the target they have. The others, and an item without a model,
        // go to onButtonActivated, which closes the screen before acting.
        const bool ownHandler = screenIsExactly<JXModelObjectButtonPowerup>(model) ||
                                screenIsExactly<JXModelObjectButtonPurchase>(model) ||
                                screenIsExactly<JXModelObjectButtonCharacterUnlock>(model) ||
                                screenIsExactly<JXModelObjectButtonControl>(model);
        if (!ownHandler) {
            item->setTarget(this, menu_selector(JXPScreen::onButtonActivated));
        }
    }
    // Set after the loop so that they replace onButtonActivated for these two actions; set before
    // it, they would be overwritten. Neither handler plays the closing animation.
    setButtonTarget("kRestorePurchasesButton", this, menu_selector(JXPScreen::onRestorePurchasesButton));
    setButtonTarget("kGameServices", this, menu_selector(JXPScreen::onGameServicesButton));
    m_soundController->setupButtons();
    return true;
}

bool JXPScreen::createObjects(const std::string& key, bool create)
{
    // The first model stays: a later call with another key does not replace it.
    if (!m_model) {
        m_model = getScreenModel(key);
    }
    // addChild takes the screen's own reference before the constructor's is released; the other
    // way round the layer could be freed in between. The flag keeps a second call from adding or
    // releasing it again.
    if (!m_objectLayerAdded) {
        addChild(m_objectLayer, kObjectLayerZOrder);
        m_objectLayer->release();
        m_objectLayerAdded = true;
    }
    if (create) {
        createWidgets();
    }
    // Comes after the widgets are built, because the state is handed only to nodes already in
    // m_objects. It also sets the timer from which the opening frames are counted.
    setAnimationState(kStateOpening);
    startObjects();
    // startObjects has set the mask on the registered nodes; this pass over the layer also covers
    // the layer itself and the button menus, which are not in m_objects.
    m_objectLayer->setCameraMask(getCameraMask(), true);
    return true;
}

// Needs m_model to be set. Buttons are only collected in the walk and built after the other
// widgets. Null and hidden models are skipped and get no entry in m_objects, so getObject gives
// null for them later.
void JXPScreen::createWidgets()
{
    std::vector<std::shared_ptr<JXModelObjectButton>> buttons;
    for (const std::shared_ptr<JXModelObject>& model : m_model->getObjects()) {
        if (!model || model->isHidden()) {
            continue;
        }
        if (auto button = modelCast<JXModelObjectButton>(model)) {
            buttons.push_back(std::move(button));
            continue;
        }
        createWidget(model);
    }
    createButtons(std::move(buttons));
    // Nodes with the highest local order are updated first. A button counts as 0 here whatever its
    // "Z Depth", because that depth goes to its menu. Nodes of equal order come in no fixed
    // sequence, as std::sort is not stable.
    std::sort(m_updateList.begin(), m_updateList.end(),
              [](const fw::Node* a, const fw::Node* b) { return a->getLocalZOrder() > b->getLocalZOrder(); });
}

// One runtime object for a model that is not a button, chosen by its exact class.
void JXPScreen::createWidget(const std::shared_ptr<JXModelObject>& model)
{
    JXPScreenWidgetFactory& factory = JXPScreenWidgetFactory::get();
    fw::Node* node = nullptr;
    if (screenIsExactly<JXModelObjectImage>(model)) {
        node = factory.createImage(modelCastExact<JXModelObjectImage>(model));
    } else if (screenIsExactly<JXModelObjectManipulator>(model)) {
        node = factory.createJoystick(modelCastExact<JXModelObjectManipulator>(model));
    } else if (screenIsExactly<JXModelObjectAccelerometer>(model)) {
        // The tilt control exists outside the screen and only receives the model. The node stays
        // null, so it is neither registered nor updated here.
        if (JXPObjectManipulator* tiltControl = JXTiltControlAccess::getInstance()) {
            tiltControl->setModel(modelCastExact<JXModelObjectAccelerometer>(model));
        }
    } else if (screenIsExactly<JXModelObjectEventObserver>(model)) {
        node = factory.createEventObserver(modelCastExact<JXModelObjectEventObserver>(model));
    } else if (screenIsExactly<JXModelObjectCharacterSelector>(model)) {
        node = factory.createCharacterSelector(modelCastExact<JXModelObjectCharacterSelector>(model));
    } else if (screenIsExactly<JXModelObjectLabel>(model)) {
        node = factory.createText(modelCastExact<JXModelObjectLabel>(model));
    } else if (screenIsExactly<JXModelObjectLoadingBar>(model)) {
        node = factory.createLoadingBar(modelCastExact<JXModelObjectLoadingBar>(model));
    } else if (screenIsExactly<JXModelObjectUnlocker>(model)) {
        // An unlocker takes effect while the screen is being built and leaves no node behind.
        const auto unlocker = modelCastExact<JXModelObjectUnlocker>(model);
        factory.unlockCharacters(unlocker);
        factory.unlockButtons(unlocker);
    } else if (screenIsExactly<JXModelObjectSwipeControl>(model)) {
        node = factory.createSwipeControl(modelCastExact<JXModelObjectSwipeControl>(model));
    } else if (screenIsExactly<JXModelObjectEntityProxy>(model)) {
        node = factory.createEntityProxy(modelCastExact<JXModelObjectEntityProxy>(model));
    }
    // Covers both a class that has no branch above and a factory call that made nothing; neither
    // gets an entry in m_objects.
    if (!node) {
        return;
    }
    addObject(model, node);
    m_objectLayer->addChild(node, model->getZDepth());
}

// Each button alone in a menu of its own, in ascending "Z Depth"; the menu swallows the touches
// it claims when the button model says "Block Touch".
void JXPScreen::createButtons(std::vector<std::shared_ptr<JXModelObjectButton>> buttons)
{
    std::sort(buttons.begin(), buttons.end(),
              [](const auto& a, const auto& b) { return a->getZDepth() < b->getZDepth(); });
    for (const std::shared_ptr<JXModelObjectButton>& model : buttons) {
        fw::Menu* menu = fw::Menu::create(model->isBlockTouch());
        // With anchor and position at zero the menus share one coordinate origin. moveHighlight
        // depends on this, since it compares the positions of buttons that sit in different menus.
        menu->setAnchorPoint(fw::Vec2(0.0f, 0.0f));
        menu->setPosition(fw::Vec2(0.0f, 0.0f));
        menu->setTag(kButtonMenuTag);
        JXPObjectButton* button = JXPScreenWidgetFactory::get().createButton(model, this);
        // The menu is not in the layer yet, so a button that could not be made leaves no empty
        // menu there.
        if (!button) {
            continue;
        }
        addObject(model, button);
        menu->addChild(button, 0);
        m_objectLayer->addChild(menu, model->getZDepth());
    }
}

void JXPScreen::addObject(const std::shared_ptr<JXModelObject>& model, fw::Node* node)
{
    insertObject(model, node);
    appendToUpdateList(node);
}

// A second node for the same model replaces the first in the map, but the first stays in the
// update list if addObject put it there.
void JXPScreen::insertObject(const std::shared_ptr<JXModelObject>& model, fw::Node* node) { m_objects[model] = node; }

std::vector<std::pair<std::shared_ptr<JXModelObject>, fw::Node*>> JXPScreen::getObjectEntries() const
{
    // A copy in map order, so a caller may add or remove objects while walking it. The models are
    // held by shared pointer, but the nodes are not retained.
    return {m_objects.begin(), m_objects.end()};
}

void JXPScreen::startObjects()
{
    for (const auto& [model, node] : m_objects) {
        node->setCameraMask(getCameraMask(), true);
        if (screenIsExactly<JXModelObjectEntityProxy>(model)) {
            JXPScreenWidgetFactory::get().startEntity(node);
        }
    }
}

void JXPScreen::removeFromParent()
{
    hideAllObjects();
    // The parent may hold the last reference to this screen, so no member is used after this call.
    fw::Layer::removeFromParent();
}

void JXPScreen::onEnter()
{
    fw::Layer::onEnter();
    // Each entry counts as a visit for the ad frequencies, so one screen object that is entered
    // twice counts twice.
    showAds();
}

void JXPScreen::visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags)
{
    // Everything a screen draws goes to the 2D queues, also the entity proxies' 3D nodes.
    if (renderer) {
        renderer->set2DOnly(true);
    }
    fw::Layer::visit(renderer, parentTransform, parentFlags);
    if (renderer) {
        renderer->set2DOnly(false);
    }
}

void JXPScreen::update(float dt)
{
    // The timer also runs while closing but is compared only in the opening and idle states;
    // closing ends through the callback that closeWithAnimation schedules.
    m_animationTimer += dt;
    if (m_model) {
        if (m_animationState == kStateOpening && framesPassed(m_animationTimer, m_model->getOpenAnimationFrames())) {
            setAnimationState(kStateIdle);
        } else if (m_animationState == kStateIdle && m_model->isIdleAnimationLoop() &&
                   framesPassed(m_animationTimer, m_model->getIdleAnimationFrames())) {
            // Entering idle again is how the loop repeats: setAnimationState zeroes the timer and
            // restarts the widgets. With 60 idle frames this happens about every 2 s. Without the
            // loop flag the screen stays idle and the timer simply runs on.
            setAnimationState(kStateIdle);
        }
    }
    if (!m_model) {
        return;
    }
    // A held copy: an object's update may remove objects from the screen, which would free them
    // while the walk still holds them.
    const std::vector<fw::Node*> nodes = m_updateList;
    for (fw::Node* node : nodes) {
        node->retain();
    }
    // The copy does not change during the walk: a node removed by an earlier one still gets this
    // frame's update, and one added now waits for the next frame.
    for (fw::Node* node : nodes) {
        node->update(dt);
    }
    for (fw::Node* node : nodes) {
        node->release();
    }
}

void JXPScreen::setAnimationState(int state)
{
    m_animationState = state;
    if (m_model) {
        JXPScreenWidgetFactory& factory = JXPScreenWidgetFactory::get();
        for (const std::shared_ptr<JXModelObject>& model : m_model->getObjects()) {
            fw::Node* node = getObject(model);
            if (!node) {
                continue;
            }
            if (screenIsExactly<JXModelObjectImage>(model)) {
                factory.setWidgetAnimationState(model, node, state);
            } else if (auto* button = dynamic_cast<JXPObjectButton*>(node)) {
                button->setAnimationState(state);
                button->update(0.0f);
            } else if (screenIsExactly<JXModelObjectLabel>(model)) {
                factory.setWidgetAnimationState(model, node, state);
                // A zero step applies the new state without moving the label's clock, which
                // resetObjects sets back at the end.
                node->update(0.0f);
            } else if (screenIsExactly<JXModelObjectCharacterSelector>(model) || screenIsExactly<JXModelObjectEntityProxy>(model)) {
                factory.setWidgetAnimationState(model, node, state);
            }
        }
    }
    // Runs with or without a model, because the screen's own timer has to start from 0 in each
    // state.
    resetObjects();
}

void JXPScreen::resetObjects()
{
    m_animationTimer = 0.0f;
    if (!m_model) {
        return;
    }
    for (const std::shared_ptr<JXModelObject>& model : m_model->getObjects()) {
        fw::Node* node = getObject(model);
        if (!node) {
            continue;
        }
        // An image is restarted and updated at once with a zero step. Buttons and other widgets
        // only have their timers zeroed and follow at their next update.
        if (screenIsExactly<JXModelObjectImage>(model)) {
            JXPScreenWidgetFactory::get().restartImage(node);
            node->update(0.0f);
        } else if (auto* button = dynamic_cast<JXPObjectButton*>(node)) {
            button->resetTimer();
        } else if (auto* object = dynamic_cast<JXPObject*>(node)) {
            object->resetTimer();
        }
    }
}

void JXPScreen::closeWithAnimation(std::function<void()> callback)
{
    const int frames = m_model ? m_model->getCloseAnimationFrames() : 0;
    // Without closing frames the callback runs before this method returns, and the state never
    // becomes closing. The callback may remove the screen, so nothing is touched after it.
    if (frames < 1) {
        if (callback) {
            callback();
        }
        return;
    }
    // A later call replaces a callback that is still waiting, so only the last one given runs.
    m_closeCallback = std::move(callback);
    const float delay = static_cast<float>(static_cast<double>(frames) * kSecondsPerFrame);
    // The wait is passed as the interval with a repeat count of 0, which makes it a single call;
    // 12 frames wait 0.4 s.
    schedule(CC_SCHEDULE_SELECTOR(JXPScreen::onCloseAnimationDone), delay, 0, 0.0f);
    setAnimationState(kStateClosing);
}

void JXPScreen::onCloseAnimationDone(float dt)
{
    (void)dt;
    if (!m_closeCallback) {
        return;
    }
    // Moved out first: the action may close this screen or start another close.
    std::function<void()> callback = std::move(m_closeCallback);
    m_closeCallback = nullptr;
    callback();
}

void JXPScreen::onButtonActivated(fw::Ref* sender)
{
    // A press during the closing animation is ignored; otherwise it would replace the action that
    // is already waiting.
    if (m_animationState == kStateClosing) {
        return;
    }
    const std::shared_ptr<JXModelObjectButton> model = buttonModelOf(dynamic_cast<fw::Node*>(sender));
    if (!model) {
        return;
    }
    // The model is captured by shared pointer and so lives until the action runs. The screen is
    // captured as a plain pointer, which holds as long as the callback stays stored in the screen.
    closeWithAnimation([this, model] { performButtonAction(model); });
}

// Does nothing here, so with this body a button sent through onButtonActivated only plays the
// closing animation.
void JXPScreen::performButtonAction(const std::shared_ptr<JXModelObjectButton>& model) { (void)model; }

void JXPScreen::stopMusic() { fw::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false); }






void JXPScreen::removeObject(const std::shared_ptr<JXModelObject>& model)
{
    const auto found = model ? m_objects.find(model) : m_objects.end();
    if (found == m_objects.end()) {
        return;
    }
    // The node leaves the update list and the map before its parent lets go of it, because
    // removeFromParent may destroy it and the map holds a plain pointer. For a button the parent
    // is its menu, which stays in the layer without it.
    fw::Node* node = found->second;
    const auto listed = std::find(m_updateList.begin(), m_updateList.end(), node);
    if (listed != m_updateList.end()) {
        m_updateList.erase(listed);
    }
    m_objects.erase(found);
    node->removeFromParent();
}


bool JXPScreen::shouldShowBanner() { return m_model && m_model->shouldShowBanner(); }

JXPScreenScene* JXPScreen::getGameScreen() const
{
    // Looks only at the direct parent, so an overlay lying on another overlay does not find the
    // game field below.
    const auto* field = dynamic_cast<const JXGameFieldAccess*>(getParent());
    return field ? field->asScreenScene() : nullptr;
}

void JXPScreen::stopMusicAndHideAds()
{
    stopMusic();
    hideAds();
}

void JXPScreen::closeOverlay()
{
    stopMusic();
    hideAds();
    // A game field resumes play. Another parent screen gets back the object layer that addOverlay
    // hid, and its showAds call counts as a new visit for the ad frequencies.
    if (JXGameFieldAccess* game = JXGameFieldAccess::of(getGameScreen())) {
        game->resumeGame();
    } else if (auto* screen = dynamic_cast<JXPScreen*>(getParent())) {
        screen->setObjectLayerVisible(true);
        screen->showAds();
    }
    // Kept last: the branches above need the parent link, and the removal may destroy this screen.
    removeFromParent();
}


void JXPScreen::onGameServicesButton(fw::Ref* sender)
{
    (void)sender;
    JXServices::getInstance().showGameServices();
}

std::shared_ptr<JXModelScreen> JXPScreen::getScreenModel(const std::string& key)
{
    return JXModelScreen::findOrCreateByKey(key);
}

void JXPScreen::addOverlay(JXPScreen* screen)
{
    if (!screen) {
        return;
    }
    // Done before addChild, since the overlay's onEnter calls showAds; hiding afterwards could
    // take away a banner the overlay has just put up.
    if (!screen->shouldShowBanner()) {
        hideAds();
    }
    // Only the layer is hidden, so the overlay stays visible as a child of the screen.
    // closeOverlay turns the layer on again.
    m_objectLayer->setVisible(false);
    addChild(screen);
}

void JXPScreen::switchToScene(fw::Scene* scene)
{
    if (!scene) {
        return;
    }
    // This also cancels a waiting onCloseAnimationDone, so a button action that has not run yet is
    // dropped.
    unscheduleAllCallbacks();
    hideAllObjects();
    // The next screen is looked for under tag 0, as getRunningScreen does. If none is found there,
    // the banner is left as it is.
    if (auto* next = dynamic_cast<JXPScreen*>(scene->getChildByTag(0)); next && !next->shouldShowBanner()) {
        hideAds();
    }
    fw::Director::getInstance()->replaceScene(scene);
}

fw::Node* JXPScreen::getRunningScreen()
{
    fw::Scene* scene = fw::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(0) : nullptr;
}

std::vector<fw::MenuItem*> JXPScreen::getButtonItems() const
{
    std::vector<fw::MenuItem*> items;
    // Buttons are reached through the tagged menus, in the layer's child order. The highlight
    // methods use the order of m_objects instead, so the first button can differ between the two.
    for (fw::Node* child : m_objectLayer->getChildren()) {
        if (child->getTag() != kButtonMenuTag) {
            continue;
        }
        for (fw::Node* node : child->getChildren()) {
            if (auto* item = dynamic_cast<fw::MenuItem*>(node)) {
                items.push_back(item);
            }
        }
    }
    return items;
}

fw::MenuItem* JXPScreen::getButtonWithAction(const std::string& action) const
{
    for (fw::MenuItem* item : getButtonItems()) {
        const auto model = buttonModelOf(item);
        if (model && model->getAction() == action) {
            return item;
        }
    }
    return nullptr;
}

std::vector<fw::MenuItem*> JXPScreen::getButtonsWithAction(const std::string& action) const
{
    std::vector<fw::MenuItem*> found;
    for (fw::MenuItem* item : getButtonItems()) {
        const auto model = buttonModelOf(item);
        if (model && model->getAction() == action) {
            found.push_back(item);
        }
    }
    return found;
}

std::vector<JXMuteButton*> JXPScreen::getMuteButtonsWithAction(const std::string& action)
{
    std::vector<JXMuteButton*> buttons;
    for (fw::MenuItem* item : getButtonsWithAction(action)) {
        // An item of another class is left out, so the result can be shorter than the list of
        // matching buttons.
        if (auto* button = dynamic_cast<JXPObjectButton*>(item)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

void JXPScreen::setButtonTarget(const std::string& action, fw::Ref* target, fw::SEL_MenuHandler selector)
{
    // Several buttons may carry the same action, so the target is set on each of them and not just
    // on the first.
    for (fw::MenuItem* item : getButtonsWithAction(action)) {
        item->setTarget(target, selector);
    }
}

void JXPScreen::setButtonPressHandlers(const std::string& action, fw::Ref* target, fw::SEL_MenuHandler press,
                                       fw::SEL_MenuHandler release)
{
    for (fw::MenuItem* item : getButtonsWithAction(action)) {
        if (auto* button = dynamic_cast<JXPObjectButton*>(item)) {
            button->setPressHandlers(target, press, release);
        }
    }
}

void JXPScreen::hideAllObjects()
{
    // Hides the children and not the layer, so setObjectLayerVisible(true) does not bring them
    // back.
    for (fw::Node* child : m_objectLayer->getChildren()) {
        child->setVisible(false);
    }
}

void JXPScreen::setObjectLayerVisible(bool visible)
{
    if (m_objectLayer) {
        m_objectLayer->setVisible(visible);
    }
}

void JXPScreen::hideAds()
{
    // The key only labels the log line; the empty string keeps the %s argument valid while there
    // is no model.
    debugLog("[%s] hide ads", m_model ? m_model->getKey().c_str() : "");
    JXPAdController::getInstance().hideBanner();
}

void JXPScreen::onRestorePurchasesButton(fw::Ref* sender)
{
    (void)sender;
    JXPPurchaseBridge::getInstance().restorePurchases();
}


// The order is ascending model id, then address. It decides where moveHighlight starts when
// nothing is selected and which button it prefers on an exact tie.
std::vector<fw::MenuItem*> JXPScreen::getMenuItemsInMapOrder() const
{
    std::vector<fw::MenuItem*> items;
    for (const auto& [model, node] : m_objects) {
        if (auto* item = dynamic_cast<fw::MenuItem*>(node)) {
            items.push_back(item);
        }
    }
    return items;
}

void JXPScreen::moveHighlight(int direction)
{
    debugLog("hlight button: %d", direction);
    const std::vector<fw::MenuItem*> items = getMenuItemsInMapOrder();
    fw::MenuItem* current = firstSelected(items);
    // With nothing highlighted, the first item becomes the origin and the search still goes on, so
    // a single call can start the highlight and move it one step.
    if (!current && !items.empty()) {
        current = items.front();
        current->selected();
    }
    const fw::Vec2 origin = current ? current->getPosition() : fw::Vec2();

    // The nearest along the axis; the buttons met at the nearest distance so far are candidates.
    float best = kNoDistance;
    std::vector<fw::MenuItem*> candidates;
    fw::MenuItem* result = nullptr;
    for (fw::MenuItem* item : items) {
        if (item == current || item->isSelected()) {
            continue;
        }
        const AxisOffset offset = axisOffset(direction, origin, item->getPosition());
        // A button exactly 100 off the axis is still reached.
        if (offset.across > kMaxAcrossAxis || !liesInDirection(direction, offset.along)) {
            continue;
        }
        const float distance = std::fabs(offset.along);
        // Distances met as 80, 50, 50 put all three items on the list, because each was the
        // nearest when its turn came. The second pass therefore compares with best again, which
        // drops the 80; of the two at 50, one lying 10 across the axis beats one lying 30 across.
        if (distance < best) {
            best = distance;
            result = item;
        }
        if (distance == best) {
            candidates.push_back(item);
        }
    }
    debugLog("selected button pos: %f %f", origin.x, origin.y);

    // Among the nearest, the one nearest the axis; the earlier one on a tie.
    float bestAcross = kNoDistance;
    for (fw::MenuItem* candidate : candidates) {
        const fw::Vec2& position = candidate->getPosition();
        debugLog("checking buttons with same axis distance: %f %f", position.x, position.y);
        const AxisOffset offset = axisOffset(direction, origin, position);
        if (offset.across < bestAcross && std::fabs(offset.along) == best) {
            bestAcross = offset.across;
            result = candidate;
        }
    }
    // The old highlight goes only when a new button was found, so the last button in a direction
    // keeps it.
    if (current && result) {
        current->unselected();
    }
    if (result && !result->isSelected()) {
        result->selected();
    }
}

void JXPScreen::hilightDefaultButton()
{
    debugLog("JXPScreenUi -  hilightDefaultButton");
    fw::MenuItem* winner = nullptr;
    int deepest = 0;
    for (const auto& [model, node] : m_objects) {
        auto* item = dynamic_cast<fw::MenuItem*>(node);
        // The greatest "Z Depth" wins and, because of >=, the later item in map order on a tie:
        // depths 5, 9, 9 give the third. Starting from 0 leaves out buttons of negative depth. A
        // button selected before is not unselected.
        if (item && model && model->getZDepth() >= deepest) {
            deepest = model->getZDepth();
            winner = item;
        }
    }
    if (winner) {
        winner->selected();
    }
}

void JXPScreen::pressHighlightedButton()
{
    debugLog("press hilight button");
    // Without a selected button nothing is pressed; unlike moveHighlight, this does not choose
    // one.
    if (fw::MenuItem* item = firstSelected(getMenuItemsInMapOrder())) {
        debugLog("button activated");
        item->activate();
    }
}

void JXPScreen::showAds()
{
    // The saved remove-ads purchase, as the screen models read it.
    if (!m_model || JXAdsRemovedQuery::adsRemoved()) {
        return;
    }
    debugLog("[%s] banner: %s interstitial: %s", m_model->getKey().c_str(), m_model->getBannerAd().c_str(),
             m_model->getInterstitialAd().c_str());
    JXPAdController& ads = JXPAdController::getInstance();
    // The count is kept in the model, so it carries over to another screen object built on the
    // same model. With a frequency of 3 the banner appears on the third visit and the count starts
    // again.
    ++m_model->bannerVisitCount;
    if (m_model->bannerVisitCount >= m_model->getBannerAdFrequency() && m_model->isBannerAdEnabled()) {
        m_model->bannerVisitCount = 0;
        ads.showBanner();
    } else if (!m_model->isBannerAdEnabled()) {
        ads.hideBanner();
    }
    // The skip works once and comes after the banner step, so it affects the interstitial alone.
    // The skipped visit is not counted either.
    if (m_skipNextInterstitial) {
        m_skipNextInterstitial = false;
        return;
    }
    ++m_model->interstitialVisitCount;
    // While interstitials are disabled the count keeps growing, so one enabled later can be due on
    // the very next visit.
    if (m_model->interstitialVisitCount >= m_model->getInterstitialAdFrequency() &&
        m_model->isInterstitialAdEnabled()) {
        m_model->interstitialVisitCount = 0;
        ads.showInterstitial(nullptr);
    }
}

void JXPScreen::hideRemoveAdsButtons()
{
    hideAds();
    for (fw::Node* child : m_objectLayer->getChildren()) {
        if (child->getTag() != kButtonMenuTag) {
            // A screen found inside the layer does the same for its own buttons and overlays, so
            // nested ones are reached too.
            if (auto* overlay = dynamic_cast<JXPScreen*>(child)) {
                overlay->hideRemoveAdsButtons();
            }
            continue;
        }
        for (fw::Node* node : child->getChildren()) {
            const auto model = modelCastExact<JXModelObjectButtonPurchase>(JXObjectModelHolder::modelOf(node));
            auto* item = dynamic_cast<fw::MenuItem*>(node);
            if (item && model && model->getType() == "kPurchaseRemoveAds") {
                // Disabled too, as a screen built after the purchase has them: an enabled
                // purchase button shows itself again at its next update.
                item->setVisible(false);
                item->setEnabled(false);
            }
        }
    }
    // addOverlay puts overlays on the screen itself, beside the object layer.
    for (fw::Node* child : getChildren()) {
        if (auto* overlay = dynamic_cast<JXPScreen*>(child)) {
            overlay->hideRemoveAdsButtons();
        }
    }
}

// Tries the sources in turn, and the first with music ends the search: this screen's model, the
// game field it lies on, then the main menu's model. Without a model nothing is played.
void JXPScreen::playMusic()
{
    if (!m_model) {
        return;
    }
    // The start screen plays the music of the screen registered as the start screen.
    if (m_model->getKey() == "JXPScreenStart") {
        if (const std::shared_ptr<JXModelScreen> start = getScreenModel("JXPScreenStart")) {
            m_model->setMusic(start->getMusic());
        }
    }
    if (playScreenMusic(*m_model)) {
        return;
    }
    const auto* field = dynamic_cast<const JXPScreen*>(JXGameFieldAccess::of(getGameScreen()));
    // Without a game field the search ends here in silence; the main menu's music is the fallback
    // only for a screen that lies on a field which has none.
    if (!field || (field->getModel() && playScreenMusic(*field->getModel()))) {
        return;
    }
    for (const auto& screen : JXModelController::getInstance()->getModels<JXModelScreen>()) {
        if (screen->getKey() == "JXPScreenMainMenu") {
            playScreenMusic(*screen);
            return;
        }
    }
}

void JXPScreen::onPowerupButton(fw::Ref* sender)
{
    auto* button = dynamic_cast<JXPObjectButtonPowerup*>(sender);
    if (!button) {
        return;
    }
    // The game may let go of the button while it takes the power-up.
    button->retain();
    const auto model = modelCast<JXBaseModelObjectButtonPowerup>(button->getModel());
    // The running screen has to be a game field and a JXPScreen at once. Elsewhere game is null
    // and no power-up is given, but the refill below still starts.
    auto* game = dynamic_cast<JXPScreen*>(dynamic_cast<JXGameFieldAccess*>(getRunningScreen()));
    const std::shared_ptr<JXModelAssetPowerup> powerup = button->getPowerup();
    if (game && model && !powerup) {
        debugLog("[JXPScreen] power-up button %s names no power-up", model->getName().c_str());
    } else if (game && model) {
        JXPSettingsController* settings = JXPSettingsController::getInstance();
        const int count = settings->getInventoryCount(powerup);
        // Unlimited use leaves the inventory alone. Otherwise a press takes one from it: 3 becomes
        // 2, and at 0 nothing is given.
        if (model->isUnlimitedUse()) {
            game->addPowerupReward(powerup, model->isLayeringAboveCharacter());
        } else if (count > 0) {
            game->addPowerupReward(powerup, model->isLayeringAboveCharacter());
            settings->setInventoryCount(powerup, count - 1);
        }
    }
    button->startRefillIfTimed();
    button->release();
}

void JXPScreen::onPurchaseButton(fw::Ref* sender)
{
    auto* button = dynamic_cast<JXPObjectButtonPurchase*>(sender);
    const auto model = button ? modelCast<JXBaseModelObjectButtonPurchase>(button->getModel()) : nullptr;
    if (!model) {
        return;
    }
    const std::string method = model->getPurchaseMethod();
    if (method == "kInAppPurchase") {
        const std::string productId = model->getStoreIdentifier();
        // Without a product id there is nothing to ask the store for, so the press ends here and
        // nothing is delivered.
        if (productId.empty()) {
            return;
        }
        JXPPurchaseBridge& bridge = JXPPurchaseBridge::getInstance();
        // The handler is set before the purchase starts, so that a result arriving at once already
        // finds it.
        bridge.setHandler(button, &JXPObjectButtonPurchase::onPurchaseCompleted);
        bridge.purchase(productId, nullptr);
    } else if (method == "kRewardedVideos") {
        // A video may end after the button is gone.
        fw::WeakRef<JXPObjectButtonPurchase> weakButton(button);
        JXPAdController::getInstance().showRewardedVideo([weakButton](bool, bool rewarded) {
            // Delivery needs both a button that still exists and a reward; a video that ends
            // unrewarded delivers nothing.
            if (JXPObjectButtonPurchase* target = weakButton.get(); target && rewarded) {
                target->deliverPurchase();
            }
        });
    } else {
        // Any other method, an empty one included, goes straight to deliverPurchase with no store
        // or video in between.
        button->deliverPurchase();
    }
}

void JXPScreen::addPowerupReward(const std::shared_ptr<JXModelAssetPowerup>& powerup, bool aboveCharacter)
{
    (void)aboveCharacter;  // where the game field places the power-up
    // Only a coin power-up is handled here; a null one or another type leaves the scores unchanged
    // and saves nothing.
    if (!powerup || powerup->getPowerupType() != "kPowerupCoin") {
        return;
    }
    const int coins = powerup->getRewardCoins();
    const int points = powerup->getRewardPoints();
    // Bound by reference, so the reward changes the record itself and not a copy. When no game
    // field is current, the global record stands in for the world's.
    JXPScoreRecord& world = JXScreenNavigatorAccess::currentGameField() ? JXPScoreTable::getCurrentRecord()
                                                                          : JXPScoreTable::getRecord("");
    JXPScoreTable::changeWorldAndGlobal(world, [coins, points](JXPScoreRecord& record) { record.addReward(coins, points); });
    JXPSettingsController::getInstance()->save();
}

// Null is a normal answer: hidden models and those without a widget have no entry, and the walks
// over the model's objects rely on it to skip them.
fw::Node* JXPScreen::getObject(const std::shared_ptr<JXModelObject>& model) const
{
    const auto found = model ? m_objects.find(model) : m_objects.end();
    return found == m_objects.end() ? nullptr : found->second;
}

JXPScreen* findParentScreen(const fw::Node* node)
{
    // The walk starts at the parent, so a screen passed in is never its own result. The nearest
    // screen wins: for a widget on an overlay that is the overlay, not the screen below.
    for (fw::Node* ancestor = node ? node->getParent() : nullptr; ancestor; ancestor = ancestor->getParent()) {
        if (auto* screen = dynamic_cast<JXPScreen*>(ancestor)) {
            return screen;
        }
    }
    return nullptr;
}
