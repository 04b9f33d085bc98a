/*
 * Turns a button model into a live widget and drives it every frame. createFromModel applies the
 * interval rule, picks the widget class by the model's exact type, builds images unless that class
 * makes its own, then hands over the model and its placement at time 0. From then on update
 * advances one clock, m_elapsedTime, which the autohide, transform, opacity and touch emulation
 * steps read. Keys and the emulated press go through the same selected, unselected and activate as
 * a touch, so sounds and handlers follow one path whatever pressed the button.
 */
#include "JXPObjectButton.h"

#include "JXGraphicsUtils.h"
#include "JXInputControllerAccess.h"
#include "JXModelObjectButton.h"
#include "JXModelObjectButtonCharacterUnlock.h"
#include "JXModelObjectButtonFacebook.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXModelObjectButtonPurchase.h"
#include "JXModelObjectButtonRevokeConsent.h"
#include "JXModelObjectButtonSwitch.h"
#include "JXModelObjectButtonUrl.h"
#include "JXModelObjectLockButton.h"
#include "JXOneShotSound.h"
#include "JXPObjectButtonFacebook.h"
#include "JXPObjectButtonLock.h"
#include "JXPObjectButtonPowerup.h"
#include "JXPObjectButtonPurchase.h"
#include "JXPObjectButtonRevokeConsent.h"
#include "JXPObjectButtonSwitch.h"
#include "JXPObjectButtonUnlockCharacter.h"
#include "JXPObjectButtonUrl.h"
#include "JXPScreen.h"
#include "JXModelSound.h"
#include "JXModelSpriteContainer.h"
#include "JXObjectModelHolder.h"
#include "JXTruncate.h"
#include "actions/FadeTo.h"

#include <algorithm>

namespace {

constexpr float kAutohideFadeSeconds = 2.0f;
constexpr float kSelectedImageSpeed = 0.2f;
const fw::Color3B kButtonPressedTint(128, 128, 128);
const fw::Color3B kButtonDisabledTint(60, 60, 60);
// The buttons' click and release sounds play as effects of this kind.
constexpr int kButtonSoundKind = 0;

fw::Sprite* tinted(fw::Sprite* sprite, const fw::Color3B& tint)
{
    // A null sprite passes straight through, so callers can wrap getSprite directly even when the
    // container yields no picture.
    if (sprite) {
        sprite->setColor(tint);
    }
    return sprite;
}

// The power-up and purchase buttons call their screen's handler from the start; the screen sets
// the callbacks of the other kinds itself. The kinds are told apart by exact class.
void installKindHandler(JXPObjectButton& button, const JXModelObjectButton& model, fw::Ref* screen)
{
    // A screen of another class, or none, leaves the button without a handler from here.
    auto* target = dynamic_cast<JXPScreen*>(screen);
    if (!target) {
        return;
    }
    if (model.typeId() == JXModelObjectButtonPowerup::staticTypeId()) {
        button.setTarget(target, menu_selector(JXPScreen::onPowerupButton));
    } else if (model.typeId() == JXModelObjectButtonPurchase::staticTypeId()) {
        button.setTarget(target, menu_selector(JXPScreen::onPurchaseButton));
    }
}

// The kinds that build their own images when their model is set: new, not yet autoreleased;
// null for the other kinds.
JXPObjectButton* createSelfImagedKind(const JXModelObjectButton& model)
{
    if (model.typeId() == JXModelObjectButtonCharacterUnlock::staticTypeId()) {
        return new JXPObjectButtonUnlockCharacter();
    }
    if (model.typeId() == JXModelObjectLockButton::staticTypeId()) {
        return new JXPObjectButtonLock();
    }
    return nullptr;
}

// The widget of the model's kind (by exact class) with the factory's images. Autoreleased.
JXPObjectButton* createImagedKind(const JXModelObjectButton& model, fw::Node* normal, fw::Node* selected,
                                  fw::Node* disabled)
{
    // The comparison is exact, so a model of a class not listed here, even one derived from a
    // listed class, gets the plain button at the end.
    const auto type = model.typeId();
    if (type == JXModelObjectButtonUrl::staticTypeId()) {
        return JXPObjectButtonUrl::create(normal, selected, disabled);
    }
    if (type == JXModelObjectButtonFacebook::staticTypeId()) {
        return JXPObjectButtonFacebook::create(normal, selected, disabled);
    }
    if (type == JXModelObjectButtonRevokeConsent::staticTypeId()) {
        return JXPObjectButtonRevokeConsent::create(normal, selected, disabled);
    }
    if (type == JXModelObjectButtonSwitch::staticTypeId()) {
        return JXPObjectButtonSwitch::create(normal, selected, disabled);
    }
    if (type == JXModelObjectButtonPowerup::staticTypeId()) {
        return JXPObjectButtonPowerup::create(normal, selected, disabled);
    }
    if (type == JXModelObjectButtonPurchase::staticTypeId()) {
        return JXPObjectButtonPurchase::create(normal, selected, disabled);
    }
    return JXPObjectButton::create(normal, selected, disabled);
}

}  // namespace

JXPObjectButton::Images JXPObjectButton::makeImages(const JXModelObjectButton& model)
{
    Images images;
    const std::shared_ptr<JXModelSpriteContainer> image = model.getDisplayModel();
    // A container without frames, or whose picture is missing, makes no sprite (it logs why):
    // the button then counts as one without an image.
    if (image) {
        images.normal = image->getSprite(1.0f, true);
    }
    if (!images.normal) {
        // The transparent square gives the item an area that can be touched. The early return
        // leaves the other two looks null, even if the model has a selected image.
        images.normal = createSolidColorSprite(fw::Size(100.0f, 100.0f), fw::Color4B(0, 0, 0, 0));
        return images;
    }
    // The choice rests on whether the model has a selected image, not on whether that image yields
    // a sprite; the tinted copy is made only when there is no such image.
    if (const std::shared_ptr<JXModelSpriteContainer> selected = model.getImageSelected()) {
        images.selected = selected->getSprite(kSelectedImageSpeed, true);
    } else {
        images.selected = tinted(image->getSprite(1.0f, true), kButtonPressedTint);
    }
    // Each look is a sprite of its own, because a tint colours the whole sprite and a node can
    // have only one parent.
    images.disabled = tinted(image->getSprite(1.0f, true), kButtonDisabledTint);
    return images;
}

JXPObjectButton* JXPObjectButton::createFromModel(const std::shared_ptr<JXModelObjectButton>& model, fw::Ref* screen)
{
    if (!model) {
        return nullptr;
    }
    // The count comes before the question and is taken even when the answer is no, so a call that
    // returns null still counts.
    model->countInterval();
    if (!model->isShownThisTime()) {
        return nullptr;
    }
    JXPObjectButton* button = createSelfImagedKind(*model);
    if (button) {
        // The helper returned a fresh object with one reference. Autoreleasing it here gives both
        // branches the same ownership, since the create functions autorelease theirs.
        button->autorelease();
    } else {
        const Images images = makeImages(*model);
        button = createImagedKind(*model, images.normal, images.selected, images.disabled);
    }
    installKindHandler(*button, *model, screen);
    // setModel is virtual: the kinds that make their own images build them during this call.
    button->setModel(model);
    // Placing the button at time 0 in state 0 puts it where it belongs before its first update
    // runs.
    button->setPosition(model->isStickToEdge() ? model->getAnchoredPosition(0.0f, 0) : model->getPosition(0.0f, 0));
    button->setRotation(model->getRotation(0.0f, 0));
    const fw::Vec2 scale = model->getScale(0.0f, 0);
    button->setScaleX(scale.x);
    button->setScaleY(scale.y);
    button->setAutohide(model->getAutohide());
    return button;
}

JXPObjectButton* JXPObjectButton::create(fw::Node* normal, fw::Node* selected, fw::Node* disabled)
{
    auto* button = new JXPObjectButton();
    button->initWithNormalSprite(normal, selected, disabled, fw::ccMenuCallback());
    button->autorelease();
    return button;
}

JXPObjectButton::JXPObjectButton() { createJsObject("Button"); }

JXPObjectButton::~JXPObjectButton()
{
    // The model is still held here, since members are destroyed only after the destructor body. A
    // key of -1 means that none was registered.
    if (m_model && m_model->getKeyboardKey() != -1) {
        JXInputControllerAccess::unregisterKeyButton(m_model->getKeyboardKey(), this);
    }
    // Balances the retain in startAutohide when the button goes before its fade has been seen to
    // end.
    if (m_pendingFade) {
        m_pendingFade->release();
    }
    destroyJsObject();
}

void JXPObjectButton::update(float dt)
{
    if (!m_model) {
        return;
    }
    // The clock moves first, so all the steps below see the same time within one frame.
    m_elapsedTime += dt;
    startAutohide();
    finishAutohide();
    applyModelTransform();
    applyModelOpacity();
    emulateTouch();
    // The base setter is named explicitly because this class's own setVisible only records a wish.
    // A button shows when it is wanted and its model is not hidden.
    fw::MenuItemSprite::setVisible(m_wantedVisible && !m_model->isHidden());
}

void JXPObjectButton::startAutohide()
{
    // The fade starts at most once, as m_autohidden is never set back. With a delay of 5 it begins
    // in the first update whose clock reaches 5, and the children are gone about two seconds
    // later. A button that is hidden at that moment waits until it is visible again.
    if (m_autohideDelay <= 0.0f || !isVisible() || m_autohidden || m_elapsedTime < m_autohideDelay) {
        return;
    }
    fw::Action* lastFade = nullptr;
    // The children fade separately but start together with equal lengths, so watching the last one
    // is enough to know when all are done.
    for (fw::Node* child : getChildren()) {
        lastFade = child->runAction(fw::FadeOut::create(kAutohideFadeSeconds));
    }
    if (lastFade) {
        // The action would otherwise be freed once it has finished, and finishAutohide could no
        // longer ask whether it is done.
        lastFade->retain();
        m_pendingFade = lastFade;
    }
    m_autohidden = true;
}

void JXPObjectButton::finishAutohide()
{
    // The button can still be pressed while it fades and is disabled only afterwards. If it is
    // already disabled when the fade ends, the fade stays held until the button is enabled again,
    // and the next update then disables it.
    if (!m_pendingFade || !m_pendingFade->isDone() || !isEnabled()) {
        return;
    }
    fw::MenuItemSprite::setEnabled(false);
    m_pendingFade->release();
    m_pendingFade = nullptr;
}

void JXPObjectButton::applyModelTransform()
{
    const fw::Vec2 position = m_model->isStickToEdge() ? m_model->getAnchoredPosition(m_elapsedTime, m_animationState)
                                                       : m_model->getPosition(m_elapsedTime, m_animationState);
    // The comparison is with the value last taken from the model, not with the node. A position
    // set on the node by other code therefore stays until the model's own value changes; rotation
    // and scale work the same way.
    if (position != m_appliedPosition) {
        setPosition(position);
        m_appliedPosition = position;
    }
    const float rotation = m_model->getRotation(m_elapsedTime, m_animationState);
    if (rotation != m_appliedRotation) {
        setRotation(rotation);
        m_appliedRotation = rotation;
    }
    const fw::Vec2 scale = m_model->getScale(m_elapsedTime, m_animationState);
    if (scale != m_appliedScale) {
        setScaleX(scale.x);
        setScaleY(scale.y);
        m_appliedScale = scale;
    }
}

void JXPObjectButton::applyModelOpacity()
{
    // Once the autohide fade began, it owns the children's opacity.
    if (m_autohidden) {
        return;
    }
    // Clamping first keeps the product within a byte: 0.5 gives 127.5 before the cut, while an
    // unclamped 1.2 would give 306.
    const float opacity = std::clamp(m_model->getOpacity(m_elapsedTime, m_animationState), 0.0f, 1.0f);
    const auto byte = truncateTo<std::uint8_t>(opacity * 255.0f);
    for (fw::Node* child : getChildren()) {
        // Children that are not sprites keep their opacity.
        if (auto* sprite = dynamic_cast<fw::Sprite*>(child)) {
            sprite->setOpacity(byte);
        }
    }
}

void JXPObjectButton::emulateTouch()
{
    const bool pressed = m_model->isTouchEmulationActive(m_elapsedTime, m_animationState);
    // Only a change since the last frame acts. For a curve reading off, on, on, off, selected runs
    // once in the second frame, and unselected and activate run in the fourth.
    if (pressed && !m_emulatedPress && isEnabled()) {
        selected();
    } else if (!pressed && m_emulatedPress && isEnabled()) {
        unselected();
        activate();
    }
    // Recorded even while the button is disabled, so enabling it in the middle of an emulated
    // press does not cause a late selected.
    m_emulatedPress = pressed;
}

// Takes effect in the next update, which joins the wish with the model's hidden state.
void JXPObjectButton::setVisible(bool visible) { m_wantedVisible = visible; }

void JXPObjectButton::selected()
{
    if (!isEnabled()) {
        return;
    }
    fw::MenuItemSprite::selected();
    if (m_model) {
        playOneShot(m_model->getClickSound(), kButtonSoundKind);
    }
    if (m_pressHandler) {
        m_pressHandler(this);
    }
}

void JXPObjectButton::unselected()
{
    if (!isEnabled()) {
        return;
    }
    fw::MenuItemSprite::unselected();
    // A touch that slides off also ends in unselected, so this handler running does not mean that
    // the button was activated.
    if (m_releaseHandler) {
        m_releaseHandler(this);
    }
}

void JXPObjectButton::activate()
{
    // The script handler may drop the last reference to this button (it can remove it).
    retain();
    if (m_model && isEnabled()) {
        playOneShot(m_model->getReleaseSound(), kButtonSoundKind);
    }
    // An interval other than 0 hides the button after use. The model records the use before any
    // handler runs.
    if (m_model && m_model->getInterval() != 0.0f) {
        m_model->markShown();
        setVisible(false);
    }
    if (m_scriptHandler) {
        m_scriptHandler->call();
    }
    // The menu callback comes last, after the script handler. Every path must reach the release
    // below, since an early return would keep the button alive for good.
    fw::MenuItemSprite::activate();
    release();
}

void JXPObjectButton::setScriptCallback(std::unique_ptr<JXButtonScriptHandler> handler)
{
    m_scriptHandler = std::move(handler);
}

void JXPObjectButton::setModel(const std::shared_ptr<JXModelObjectButton>& model)
{
    m_model = model;
    if (!model) {
        return;
    }
    setUserObject(JXObjectModelHolder::create(model));
    // The destructor asks the model for the key again to unregister it, so the key must not change
    // while the button holds the model.
    if (model->getKeyboardKey() != -1) {
        JXInputControllerAccess::registerKeyButton(model->getKeyboardKey(), this);
    }
}

void JXPObjectButton::resetTimer() { m_elapsedTime = 0.0f; }

void JXPObjectButton::setAutohide(float seconds) { m_autohideDelay = seconds; }

void JXPObjectButton::setAnimationState(int state) { m_animationState = state; }

void JXPObjectButton::setPressHandlers(fw::Ref* target, fw::SEL_MenuHandler press, fw::SEL_MenuHandler release)
{
    // Both handlers are cleared first, so a null target or a null member leaves none of the
    // earlier ones behind.
    m_pressHandler = nullptr;
    m_releaseHandler = nullptr;
    if (!target) {
        return;
    }
    if (press) {
        // The target is captured as a plain pointer and not retained, so it must outlive the
        // button or be cleared with a null target.
        m_pressHandler = [target, press](JXPObjectButton* button) { (target->*press)(button); };
    }
    if (release) {
        m_releaseHandler = [target, release](JXPObjectButton* button) { (target->*release)(button); };
    }
}

void JXPObjectButton::keyPress()
{
    if (isEnabled()) {
        selected();
    }
}

void JXPObjectButton::keyRelease()
{
    // This check matters because activate itself lets the interval hide and the script handler run
    // on a disabled button.
    if (isEnabled()) {
        unselected();
        activate();
    }
}

void JXPObjectButton::setPressedCallback(PressedCallback callback)
{
    // An empty callback must not be wrapped: the lambda below would look like a valid one and then
    // call nothing.
    if (!callback) {
        setCallback(fw::ccMenuCallback());
        return;
    }
    // Capturing this is enough, since the button itself stores the lambda.
    setCallback([this, callback = std::move(callback)](fw::Ref*) { callback(this); });
}

void JXPObjectButton::playSound(const std::shared_ptr<JXModelSound>& sound) { playOneShot(sound, kButtonSoundKind); }
