/*
 * Builds a UI screen from the current screen key, wires its buttons to handlers and carries out
 * what those handlers ask for. Creation runs through init, which makes the camera and sun first,
 * then the objects, then looks buttons up by action name, so the lookups find finished buttons.
 * Handlers that leave the screen pass a callback to the close animation, and the pop, restart or
 * opening happens there, not at the tap. The per-frame update moves newly created entities into
 * the update list and drops removed ones. Services, the 3D runtime, the navigator and the screen
 * stack are reached through installed access objects, and most uses check for null first.
 */
#include "JXPScreenUi.h"

#include "JXAllModelClasses.h"
#include "JXCharacterSelectorAccess.h"
#include "JXDebugLog.h"
#include "JXGameFieldAccess.h"
#include "JXGraphicsUtils.h"
#include "JXInputControllerAccess.h"
#include "JXLoadingFinisher.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelAssetUnitActorUi.h"
#include "JXModelCamera.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelGeneralSettings.h"
#include "JXModelLightSun.h"
#include "JXModelObjectButton.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelScreen.h"
#include "JXPCheckpointTable.h"
#include "JXPLockStateTable.h"
#include "JXPObjectButton.h"
#include "JXPObjectManipulator.h"
#include "JXPScreenNavigator.h"
#include "JXPScoreTable.h"
#include "JXPSettingsController.h"
#include "JXPSwitchStateTable.h"
#include "JXScene3DAccess.h"
#include "JXScreenFlowLink.h"
#include "JXScreenNavigatorAccess.h"
#include "JXScreenOpener.h"
#include "JXScreenStackAccess.h"
#include "JXServices.h"
#include "JXTiltControlAccess.h"
#include "app/Director.h"
#include "gl/GLView.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kScreenUiRunModePause = 0;
constexpr int kScreenUiRunModeResume = 1;

fw::Size winSize() { return fw::Director::getInstance()->getWinSize(); }

// Gives an empty pointer for a null sender or one that is not a JXPObjectButton, because
// dynamic_cast turns both into null. Callers can therefore pass the result of a failed button
// lookup straight in.
std::shared_ptr<JXModelObjectButton> screenUiButtonModelOf(fw::Ref* sender)
{
    const auto* button = dynamic_cast<const JXPObjectButton*>(sender);
    return button ? button->getModel() : nullptr;
}

// The first asset of exact class T in store order whose "Name" is the name.
template <class T>
std::shared_ptr<JXModelAsset> findAssetByName(const std::string& name)
{
    // When several assets share a name the first one wins, so the order of the store decides which
    // is used.
    for (const std::shared_ptr<T>& asset : JXModelController::getInstance()->getModels<T>()) {
        if (asset->getName() == name) {
            return asset;
        }
    }
    return nullptr;
}

}  // namespace

JXPScreenUi::JXPScreenUi(const std::shared_ptr<JXBaseModelScreen>& model)
{
    // The model given here may be null, as it is from create(); later code therefore tests
    // getModel() before reading a key or name from it.
    setModel(model);
    createJsObject("Ui");
}

fw::Node* JXPScreenUi::getExtraLayer() const { return m_uiCameraNode; }

JXPScreenUi::~JXPScreenUi()
{
    // The camera reference was taken with retain() in createUiCamera. It is null when no 3D maker
    // was there, or when init never ran, so the release has to be conditional.
    unscheduleUpdate();
    if (m_uiCameraNode) {
        m_uiCameraNode->release();
    }
}

// Two-step creation: the virtual init cannot do its work from the constructor, so a failed init is
// answered by deleting the object here. That also runs the destructor, which gives back a camera
// made before the failure.
JXPScreenUi* JXPScreenUi::create()
{
    auto* screen = new JXPScreenUi(nullptr);
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    // From here the autorelease pool holds the only reference taken by new; the caller must add
    // the screen to a parent or retain it to keep it.
    screen->autorelease();
    return screen;
}

fw::Scene* JXPScreenUi::createScene(bool loading)
{
    JXPScreenUi* screen = create();
    if (!screen) {
        return nullptr;
    }
    // Comes after create(), so the splash picture is added after the screen's own objects. With
    // loading false this changes nothing, since the flag starts false.
    screen->setLoadingScreen(loading);
    // A root scene like the screen stack's, so that a window resized while the screen shows gets
    // the screen drawn, and its taps met, at the new size rather than stretched from the old one.
    JXScene3DAccess* scene3d = JXScene3DAccess::getInstalled();
    fw::Scene* scene = scene3d ? scene3d->createRootScene() : fw::Scene::create();
    if (!scene) {
        // Nothing leaks on this path: the screen is already autoreleased and goes with the pool.
        return nullptr;
    }
    if (scene3d) {
        scene->scheduleUpdate();
    }
    // Everything on the screen has camera mask 4: without its camera in the scene it would draw
    // nothing and take no tap.
    if (fw::Node* camera = screen->getExtraLayer()) {
        // The camera becomes a sibling of the screen, not its child. It is null without a 3D
        // maker, and then the scene holds just the screen.
        scene->addChild(camera);
    }
    // The arguments after the node are the z order and the tag. The navigator finds the UI screen
    // in a scene by tag 0, so this tag must not change on its own.
    scene->addChild(screen, 0, 0);
    return scene;
}

bool JXPScreenUi::init()
{
    // Takes the model away from the tilt control before the new screen builds its objects.
    if (JXPObjectManipulator* tiltControl = JXTiltControlAccess::getInstance()) {
        tiltControl->setModel(nullptr);
    }
    // The camera step also sets this screen's camera mask, and it runs before any object exists.
    createUiCamera();
    createUiSun();
    const JXScreenNavigatorAccess* navigator = JXScreenNavigatorAccess::getInstalled();
    // Without an installed navigator the key is empty, and createObjects has to decide whether
    // that is enough for a screen.
    const std::string key = navigator ? navigator->getCurrentScreenKey() : std::string();
    // The order matters: if the objects cannot be created, the base init is skipped and create()
    // deletes the screen. Everything below relies on both having succeeded, because it searches
    // the buttons they made.
    if (!createObjects(key, true) || !JXPScreen::init()) {
        return false;
    }
    placeDummySprite();
    scheduleUpdate();
    setBuiltInHandlers();
    setCustomButton();
    if (JXInputControllerAccess* controller = JXInputControllerAccess::getInstance()) {
        setButtonPressHandlers("kInputControllerActionButton", controller,
                               menu_selector(JXInputControllerAccess::onActionButtonPressed),
                               menu_selector(JXInputControllerAccess::onActionButtonReleased));
    }
    bindActionButtons();
    setWindowModeButtons();
    // Kept because update sets this button's visibility each frame, and a lookup by action name
    // every time would be wasteful. It stays null on a screen without such a button.
    m_gameServicesButton = getButtonWithAction("kGameServices");
    const std::string screenKey = getModel() ? getModel()->getKey() : std::string();
    // A screen without a model gives an empty key and starts no music here, and neither does the
    // start screen. The comparison is by text, as screenKey is a std::string.
    if (!screenKey.empty() && screenKey != JXPScreenStart) {
        playMusic();
    }
    if (fw::MenuItem* unlock = getButtonWithAction("kUnlockCharacter")) {
        unlock->setTarget(this, menu_selector(JXPScreenUi::onUnlockCharacterButton));
        // Sets the first visibility from the coins and locks as they are now; later changes show
        // only after another call.
        refreshUnlockCharacterButton();
    }
    if (JXServices::getInstance().shouldHighlightDefaultButton()) {
        hilightDefaultButton();
    }
    if (JXInputControllerAccess* controller = JXInputControllerAccess::getInstance()) {
        controller->setEnabled(true);
    }
    return true;
}

// An orthographic camera over the window, shifted so that the design area sits centred in it.
void JXPScreenUi::createUiCamera()
{
    // Without a 3D maker no camera is made, the camera members stay null and the camera mask is
    // left as it was.
    JXScene3DAccess* scene3d = JXScene3DAccess::getMaker();
    if (!scene3d) {
        return;
    }
    const fw::Size window = winSize();
    const fw::Size design = JXModelGeneralSettings::getInstance()->getDesignSize();
    // Half of the space left around the design area. With a window of 1280x720 and a design of
    // 960x640 the offsets are 160 and 40, so the view spans x -160 to 1120 and y -40 to 680, and
    // its middle is the design centre (480, 320). A window narrower than the design gives a
    // negative offset: at width 800 x runs from 80 to 880, cutting 80 units off each side.
    const float offsetX = (window.width - design.width) * 0.5f;
    const float offsetY = (window.height - design.height) * 0.5f;
    auto model = JXModelCamera::create();
    model->setPosition(fw::Vec3(0, 0, 0));
    model->setRotation(fw::Vec3(0, 0, 0));
    m_uiCamera = scene3d->createCamera(model);
    m_uiCameraNode = scene3d->nodeOf(m_uiCamera);
    // The screen keeps its own reference because the camera has no parent until createScene adds
    // it, and getExtraLayer must stay valid in between. The destructor releases it.
    m_uiCameraNode->retain();
    fw::Camera* camera = scene3d->getCamera(m_uiCamera);
    camera->setPosition3D(fw::Vec3(0, 0, 0));
    camera->setRotation3D(fw::Vec3(0, 0, 0));
    camera->initOrthographic(-offsetX, window.width - offsetX, -offsetY, window.height - offsetY, -1000.0f, 1000.0f);
    // This flag must match kUiCameraMask: a node is drawn by a camera when its mask contains the
    // camera's flag. Changing one without the other would leave the screen blank.
    camera->setCameraFlag(fw::CameraFlag::USER2);
    camera->setDepth(100);
    // The recursive form reaches just the children that exist now. Nodes added later need the mask
    // set themselves, as placeDummySprite and createAssetEntity do.
    setCameraMask(kUiCameraMask, true);
}

void JXPScreenUi::createUiSun()
{
    JXScene3DAccess* scene3d = JXScene3DAccess::getMaker();
    if (!scene3d) {
        return;
    }
    auto model = JXModelLightSun::create();
    model->setName("Sun");
    model->setPosition(fw::Vec3(0, 10, 0));
    model->setRotation(fw::Vec3(-62, 0, 0));
    m_uiSun = scene3d->createSun(model, 2, this);
}

// An invisible sprite at depth -10 in the middle of the window.
void JXPScreenUi::placeDummySprite()
{
    const fw::Size window = winSize();
    fw::Sprite* dummy = fw::Sprite::createWithTexture(createDummyTexture());
    dummy->setPosition3D(fw::Vec3(window.width * 0.5f, window.height * 0.5f, -10.0f));
    dummy->setOpacity(0);
    // At opacity 0 it shows nothing; it is kept out of the draw so that an empty loading screen
    // makes no GL draw at all.
    dummy->setVisible(false);
    dummy->setCameraMask(kUiCameraMask, true);
    addChild(dummy);
}

void JXPScreenUi::setBuiltInHandlers()
{
    // Actions that need nothing beyond a handler belong in this table. Custom, fullscreen,
    // windowed and unlock buttons are bound elsewhere because their visibility also depends on
    // state. The table is static, so it is built once and shared by all screens, while the target
    // is passed per screen below.
    static const std::pair<const char*, fw::SEL_MenuHandler> handlers[] = {
        {"kPauseButton", menu_selector(JXPScreenUi::onPauseButton)},
        {"kRestartButton", menu_selector(JXPScreenUi::onRestartButton)},
        {"kRestartCheckpointButton", menu_selector(JXPScreenUi::onRestartCheckpointButton)},
        {"kBackButton", menu_selector(JXPScreenUi::onBackButton)},
        {"kBackToButton", menu_selector(JXPScreenUi::onBackToButton)},
        {"kResetButton", menu_selector(JXPScreenUi::onResetButton)},
        {"kReviewButton", menu_selector(JXPScreenUi::onReviewButton)},
        {"kShareButton", menu_selector(JXPScreenUi::onShareButton)},
        {"kExitButton", menu_selector(JXPScreenUi::onExitButton)},
    };
    for (const auto& [action, handler] : handlers) {
        setButtonTarget(action, this, handler);
    }
}

void JXPScreenUi::setCustomButton()
{
    fw::MenuItem* custom = getButtonWithAction("kCustom");
    const std::shared_ptr<JXModelObjectButton> model = screenUiButtonModelOf(custom);
    // A model here also proves that custom is not null, so the lines below use it without another
    // check.
    if (!model) {
        return;
    }
    if (JXServices::getInstance().isCustomActionAvailable(model->getName())) {
        custom->setTarget(this, menu_selector(JXPScreenUi::onCustomButton));
    } else {
        // An action the services do not offer under this model name hides the button, so the
        // player cannot tap something that does nothing.
        custom->setVisible(false);
    }
}

void JXPScreenUi::bindActionButtons()
{
    JXInputControllerAccess* controller = JXInputControllerAccess::getInstance();
    if (!controller) {
        return;
    }
    for (fw::MenuItem* item : getButtonsWithAction("kInputControllerActionButton")) {
        // Press and release handlers exist on JXPObjectButton, so menu items of other classes are
        // passed over.
        auto* button = dynamic_cast<JXPObjectButton*>(item);
        if (!button) {
            continue;
        }
        debugLog("---------- register button with ID: %d", button->getModel()->getId());
        button->setPressHandlers(controller, menu_selector(JXInputControllerAccess::onActionButtonPressed),
                                 menu_selector(JXInputControllerAccess::onActionButtonReleased));
    }
}

void JXPScreenUi::setWindowModeButtons()
{
    // Just one of the two buttons shows: in fullscreen the windowed button, in a window the
    // fullscreen one. Both pointers may be null and are kept for switchWindowMode.
    const bool fullscreen = JXPSettingsController::getInstance()->isFullscreen();
    m_fullscreenButton = getButtonWithAction("kFullscreen");
    if (m_fullscreenButton) {
        m_fullscreenButton->setTarget(this, menu_selector(JXPScreenUi::onFullscreenButton));
        m_fullscreenButton->setVisible(!fullscreen);
    }
    m_windowedButton = getButtonWithAction("kWindowed");
    if (m_windowedButton) {
        m_windowedButton->setTarget(this, menu_selector(JXPScreenUi::onWindowedButton));
        m_windowedButton->setVisible(fullscreen);
    }
}

void JXPScreenUi::update(float dt)
{
    JXPScreen::update(dt);
    if (m_gameServicesButton) {
        m_gameServicesButton->setVisible(JXServices::getInstance().isGameServicesEnabled());
    }
    // createAssetEntity queues its nodes here rather than adding them at once. They join after the
    // base update has run, so they get their first update in the next frame, and the list is not
    // changed by a script while it is being walked.
    for (fw::Node* node : m_pendingObjects) {
        appendToUpdateList(node);
    }
    m_pendingObjects.clear();
    removeRemovedEntities();
    if (m_loadingScreen) {
        if (JXLoadingFinisher* finisher = JXLoadingFinisher::getInstalled()) {
            finisher->finishLoading();
        }
    }
}

void JXPScreenUi::removeRemovedEntities()
{
    for (const auto& [model, node] : getObjectEntries()) {
        // Only proxies of exactly this class can stand for an asset entity; other objects are
        // skipped before the 3D runtime is asked.
        if (!modelCastExact<JXModelObjectEntityProxy>(model)) {
            continue;
        }
        JXScene3DAccess* scene3d = JXScene3DAccess::getInstalled();
        const JXEntityAssetCc* entity = scene3d ? scene3d->asAssetEntity(node) : nullptr;
        // A non-null entity implies that scene3d is set, since it was obtained through it. The
        // object is then removed by its proxy model, the key under which insertObject registered
        // it.
        if (entity && scene3d->isRemoved(entity)) {
            removeObject(scene3d->getProxyModel(entity));
        }
    }
}

void JXPScreenUi::setLoadingScreen(bool loading)
{
    // Repeating the current state does nothing, so a second call with true adds no second splash.
    // Passing false just clears the flag, which stops update from calling the finisher.
    if (loading == m_loadingScreen) {
        return;
    }
    m_loadingScreen = loading;
    if (!loading) {
        return;
    }
    fw::Sprite* splash = fw::Sprite::create(kSplashImage);
    // A missing picture is not fatal: the flag is already set, so loading still finishes from
    // update.
    if (!splash) {
        return;
    }
    const fw::GLView* view = fw::Director::getInstance()->getOpenGLView();
    debugLog("scale X: %f Y: %f", static_cast<double>(view->getScaleX()), static_cast<double>(view->getScaleY()));
    const fw::Size window = winSize();
    splash->setPosition(fw::Vec2(window.width * 0.5f, window.height * 0.5f));
    const fw::Size frame = view->getFrameSize();
    const fw::Size image = splash->getContentSize();
    // Picks the scale that covers the whole frame and lets the picture overflow on the other axis.
    // A 1920x1080 frame is wider in proportion than a 1024x768 image (1.78 against 1.33), so the
    // scale is 1920/1024 = 1.875 and the image becomes 1440 high, with 360 pixels outside the
    // frame.
    const float scale = frame.width / frame.height > image.width / image.height ? frame.width / image.width
                                                                                  : frame.height / image.height;
    // The scale above is in frame pixels, but the node lives in view units, so the view's own
    // factor is divided out. With 1.875 and a view scale of 1.5 the sprite gets 1.25.
    splash->setScale(scale / view->getScaleX());
    addChild(splash);
}

void JXPScreenUi::onEnter()
{
    JXPScreen::onEnter();
    JXServices::getInstance().screenOnEnter(getModel() ? getModel()->getName() : std::string());
}

void JXPScreenUi::onExit()
{
    JXPScreen::onExit();
    if (m_exitAnnounced) {
        JXServices::getInstance().screenOnExit(getModel() ? getModel()->getName() : std::string());
    }
}

void JXPScreenUi::setButtonsEnabled(bool enabled)
{
    m_buttonsEnabled = enabled;
    if (JXInputControllerAccess* controller = JXInputControllerAccess::getInstance()) {
        controller->setEnabled(enabled);
    }
    // Buttons sit two levels down: the object layer holds menus marked with kButtonMenuTag, and
    // those hold the buttons. Buttons added after this call do not take on the state by
    // themselves.
    for (fw::Node* menu : getObjectLayer()->getChildren()) {
        if (menu->getTag() != kButtonMenuTag) {
            continue;
        }
        for (fw::Node* child : menu->getChildren()) {
            if (auto* button = dynamic_cast<JXPObjectButton*>(child)) {
                button->setEnabled(enabled);
            }
        }
    }
}

void JXPScreenUi::performButtonAction(const std::shared_ptr<JXModelObjectButton>& model)
{
    // A null model, a port without a link or no installed opener each end in no action.
    const std::shared_ptr<JXModel> target = model ? followFirstLink(model->getLinkPort()) : nullptr;
    JXScreenOpener* opener = JXScreenOpener::getInstalled();
    if (target && opener) {
        opener->openScreen(target);
    }
}

void JXPScreenUi::onGameServicesButton(fw::Ref* sender) { JXPScreen::onGameServicesButton(sender); }

void JXPScreenUi::keyBackClicked()
{
    debugLog("[JXPScreenUi] keyBackClicked");
    goBack();
}

void JXPScreenUi::goBack()
{
    // A second tap or back key during the close animation is dropped, so one visit cannot pop two
    // screens.
    if (getAnimationState() == kStateClosing) {
        return;
    }
    closeWithAnimation([] {
        if (JXScreenStackAccess* stack = JXScreenStackAccess::getInstalled()) {
            stack->popScreen();
        }
    });
}

void JXPScreenUi::reshow()
{
    setObjectLayerVisible(true);
    resetObjects();
    playMusic();
}

void JXPScreenUi::openAfterClose(const std::shared_ptr<JXModel>& target, int runMode)
{
    if (getAnimationState() == kStateClosing) {
        return;
    }
    // The target is captured by value, so the shared pointer keeps the model alive until the
    // animation ends. The screen itself is not captured.
    closeWithAnimation([target, runMode] {
        JXScreenOpener* opener = JXScreenOpener::getInstalled();
        const std::shared_ptr<JXModel> opened = opener ? opener->openScreen(target) : nullptr;
        JXScreenScene3D* scene = JXScreenStackAccess::currentGameScreen3D();
        JXScene3DAccess* scene3d = JXScene3DAccess::getInstalled();
        // The run mode applies only if what was opened is exactly a JXModelScreen and a 3D game
        // screen is current. Opening any other kind of model, or failing to open one, leaves the
        // pause state alone.
        if (!modelCastExact<JXModelScreen>(opened) || !scene || !scene3d) {
            return;
        }
        if (runMode == kScreenUiRunModePause) {
            scene3d->setPause(scene, true);
        } else if (runMode == kScreenUiRunModeResume) {
            scene3d->setPause(scene, false);
        }
    });
}

std::vector<fw::Node*> JXPScreenUi::findObjectsByName(const std::string& name) const
{
    std::vector<fw::Node*> found;
    for (const auto& [model, node] : getObjectEntries()) {
        if (model->getName() == name) {
            found.push_back(node);
        }
    }
    return found;
}

JXEntityAssetCc* JXPScreenUi::createAssetEntity(const std::string& assetName, fw::Node* parent)
{
    std::shared_ptr<JXModelAsset> asset = findAssetByName<JXModelAssetUnitActor>(assetName);
    if (!asset) {
        asset = findAssetByName<JXModelAssetUnitActorUi>(assetName);
    }
    // The maker is requested only once an asset was found, so this single null check covers both a
    // missing asset and a missing 3D runtime.
    JXScene3DAccess* scene3d = asset ? JXScene3DAccess::getMaker() : nullptr;
    if (!scene3d) {
        return nullptr;
    }
    // Builds in memory the model pair that a placed object would have: a proxy with an entity
    // asset as its child, both pointing at the same asset. The proxy carries the name by which
    // findObjectsByName finds the entity.
    auto proxy = JXModelObjectEntityProxy::create();
    proxy->setName(assetName);
    auto entityAsset = JXModelEntityAsset::create();
    entityAsset->setAsset(asset);
    proxy->setAsset(asset);
    proxy->addChild(entityAsset);

    JXEntityAssetCc* entity = scene3d->createProxyEntity(proxy);
    fw::Node* node = scene3d->nodeOf(entity);
    // Copies the screen's mask to the whole entity, because the recursive call in createUiCamera
    // ran before this node existed.
    node->setCameraMask(getCameraMask(), true);
    scene3d->startEntity(entity);
    // Registering the node with its proxy lets removeRemovedEntities drop it once the 3D runtime
    // marks the entity as removed.
    insertObject(proxy, node);
    m_pendingObjects.push_back(node);
    (parent ? parent : getObjectLayer())->addChild(node, proxy->getZDepth());
    return entity;
}

JXCharacterSelectorAccess* JXPScreenUi::findCharacterSelector() const
{
    // Looks at direct children of the object layer only; a selector nested deeper is not found.
    // The cast goes sideways from the node to an access interface, so the class of the child need
    // not be known here.
    for (fw::Node* child : getObjectLayer()->getChildren()) {
        if (auto* selector = dynamic_cast<JXCharacterSelectorAccess*>(child)) {
            return selector;
        }
    }
    return nullptr;
}

// ---- Built-in handlers ----

void JXPScreenUi::onPauseButton(fw::Ref* sender)
{
    if (getAnimationState() == kStateClosing) {
        return;
    }
    // The model is read at the tap and held by the callback, which then does not depend on the
    // sender still existing. The callback does capture this, so the screen must live until the
    // animation ends.
    const std::shared_ptr<JXModelObjectButton> model = screenUiButtonModelOf(sender);
    closeWithAnimation([this, model] {
        JXScreenScene3D* scene = JXScreenStackAccess::currentGameScreen3D();
        JXScene3DAccess* scene3d = JXScene3DAccess::getInstalled();
        // Without a current 3D game screen the tap ends here, and the button's link is not
        // followed either.
        if (!scene || !scene3d) {
            return;
        }
        // The game is paused before the linked screen opens, so it does not run on beneath that
        // screen.
        scene3d->setPause(scene, true);
        performButtonAction(model);
    });
}

JXGameFieldAccess* JXPScreenUi::gameFieldToPlayAgain()
{
    const JXScreenNavigatorAccess* navigator = JXScreenNavigatorAccess::getInstalled();
    JXGameFieldAccess* field = JXGameFieldAccess::of(navigator ? navigator->getGameScreenNode() : nullptr);
    // The ads are handled only when the field is also a JXPScreen; a null field makes the cast
    // null and skips this.
    if (auto* screen = dynamic_cast<JXPScreen*>(field); screen && !screen->shouldShowBanner()) {
        hideAds();
    }
    return field;
}

void JXPScreenUi::onRestartButton(fw::Ref* sender)
{
    (void)sender;
    if (getAnimationState() == kStateClosing) {
        return;
    }
    closeWithAnimation([this] {
        JXScene3DAccess* scene3d = JXScene3DAccess::getInstalled();
        // The 3D restart and the 2D one below are tried independently, and whichever game is not
        // there is skipped. The 3D one is scheduled here, while the 2D field restarts within this
        // callback.
        if (JXScreenScene3D* scene = JXScreenStackAccess::currentGameScreen3D(); scene && scene3d) {
            scene3d->scheduleRestart(scene);
        }
        JXGameFieldAccess* field = gameFieldToPlayAgain();
        if (!field) {
            return;
        }
        // The scores go before the restart, so the new run does not begin with the old run's
        // points.
        field->resetSessionScores();
        field->restart(6);
    });
}

void JXPScreenUi::onRestartCheckpointButton(fw::Ref* sender)
{
    if (getAnimationState() == kStateClosing) {
        return;
    }
    const std::shared_ptr<JXModelObjectButton> model = screenUiButtonModelOf(sender);
    closeWithAnimation([this, model] {
        JXGameFieldAccess* field = gameFieldToPlayAgain();
        if (!field) {
            return;
        }
        // Emptied before the objects are reset, so that nothing reading the table during the reset
        // meets old switch states. Unlike a full restart, this path leaves the session scores
        // alone and does not touch the 3D scene.
        JXPSwitchStateTable::clear();
        if (auto* screen = dynamic_cast<JXPScreen*>(field)) {
            screen->resetObjects();
        }
        field->gameOver(false);
        field->popUi(model);
    });
}

void JXPScreenUi::onBackButton(fw::Ref* sender)
{
    (void)sender;
    goBack();
}

// The tap only plays the button's sounds and runs its script handler.
void JXPScreenUi::onBackToButton(fw::Ref* sender) { (void)sender; }

void JXPScreenUi::onResetButton(fw::Ref* sender)
{
    (void)sender;
    // Nothing is cleared yet; the message box reports the answer to onResetConfirmed, which does
    // the work.
    JXServices::getInstance().showMessage(JXModelGeneralSettings::getInstance()->getResetText(), this,
                                          &JXPScreenUi::onResetConfirmed);
}

void JXPScreenUi::onResetConfirmed(int ok)
{
    // Zero means the player declined, and any other value goes on to erase the stored progress.
    if (!ok) {
        return;
    }
    JXPScoreTable::clear();
    JXPCheckpointTable::clear();
    JXPLockStateTable::clear();
    // Must follow the clearing of the lock table, so listeners that read it find the new state.
    notifyLockStateListeners();
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    settings->reset(true);
    settings->save();
}

void JXPScreenUi::onReviewButton(fw::Ref* sender) { JXPScreen::onGameServicesButton(sender); }

void JXPScreenUi::onShareButton(fw::Ref* sender)
{
    (void)sender;
    debugLog("Share Button Action");
}

void JXPScreenUi::onExitButton(fw::Ref* sender)
{
    (void)sender;
    JXServices::getInstance().exitGame();
}

void JXPScreenUi::onCustomButton(fw::Ref* sender)
{
    if (const std::shared_ptr<JXModelObjectButton> model = screenUiButtonModelOf(sender)) {
        // The name passed is the same one setCustomButton checked for availability, so renaming
        // the button's model changes which action runs.
        JXServices::getInstance().performCustomAction(model->getName());
    }
}

void JXPScreenUi::onFullscreenButton(fw::Ref* sender)
{
    (void)sender;
    switchWindowMode(true);
}

void JXPScreenUi::onWindowedButton(fw::Ref* sender)
{
    (void)sender;
    switchWindowMode(false);
}

// Shows the button of the other mode, stores the choice and asks the shell to switch.
void JXPScreenUi::switchWindowMode(bool fullscreen)
{
    // Either button may be missing from the screen's layout; the setting is stored and the shell
    // told all the same.
    if (m_fullscreenButton) {
        m_fullscreenButton->setVisible(!fullscreen);
    }
    if (m_windowedButton) {
        m_windowedButton->setVisible(fullscreen);
    }
    JXPSettingsController::getInstance()->setFullscreen(fullscreen);
    JXServices::getInstance().sendFullscreenEvent(fullscreen);
}

// ---- Character unlock ----

std::vector<int> JXPScreenUi::unlockCandidates() const
{
    const int coins = JXPScoreTable::getRecord("").coins.total;
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    const std::vector<std::shared_ptr<JXModelAssetCharacter>> characters = getCharacterList();
    std::vector<int> candidates;
    for (std::size_t position = 0; position < characters.size(); ++position) {
        const auto& character = characters[position];
        // A price equal to the coins is affordable. With 100 coins and prices 50 (already
        // unlocked), 100 and 150, the result is {1}: it holds list positions, not character ids.
        if (!settings->isCharacterUnlocked(static_cast<std::uint32_t>(character->getId())) &&
            character->getPrice() <= static_cast<float>(coins)) {
            candidates.push_back(static_cast<int>(position));
        }
    }
    return candidates;
}

void JXPScreenUi::refreshUnlockCharacterButton()
{
    if (fw::MenuItem* button = getButtonWithAction("kUnlockCharacter")) {
        button->setVisible(!unlockCandidates().empty());
    }
}

void JXPScreenUi::onUnlockCharacterButton(fw::Ref* sender)
{
    (void)sender;
    // Worked out again at the tap, since the coins or locks may have changed after the button was
    // last refreshed.
    const std::vector<int> candidates = unlockCandidates();
    if (candidates.empty()) {
        JXServices::getInstance().showMessage(JXModelGeneralSettings::getInstance()->getNotEnoughCurrencyText(),
                                              nullptr, std::function<void(int)>());
        return;
    }
    // The empty case returned above, so the remainder is never taken by zero. With three
    // candidates and a random value of 17, 17 % 3 = 2 picks the third entry, whose value is the
    // character's list position.
    const int index = candidates[static_cast<std::size_t>(std::rand()) % candidates.size()];
    // With a selector on the screen the choice is shown and the unlocking is left to it; without
    // one, unlockCharacter pays and saves directly.
    if (JXCharacterSelectorAccess* selector = findCharacterSelector()) {
        selector->setCurrentIndex(index);
        selector->tryUnlock(index);
    } else {
        unlockCharacter(index);
    }
    // The purchase may have used up the coins or the last locked character, in which case the
    // button has to disappear.
    refreshUnlockCharacterButton();
}

// Pays the character's "Price" from the global coins and unlocks and selects it.
void JXPScreenUi::unlockCharacter(int index)
{
    const std::vector<std::shared_ptr<JXModelAssetCharacter>> characters = getCharacterList();
    const std::optional<std::uint32_t> id = getCharacterIdAt(index);
    // The order of the tests matters: an index without a character yields no id, and the list is
    // then neither indexed nor any coins taken. If the payment fails, nothing is unlocked.
    if (!id || !JXPScoreTable::payCoins(characters[static_cast<std::size_t>(index)]->getPrice())) {
        return;
    }
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    // Unlocking is recorded by character id, but the selection by list position, so the two values
    // must not be swapped. Saving comes last and covers both changes.
    settings->unlockCharacter(*id);
    settings->setSelectedCharacter(index);
    settings->save();
}
