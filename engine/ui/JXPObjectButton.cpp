#include "JXPObjectButton.h"

#include "JXGameFieldStandIns.h"
#include "JXModelObjectButton.h"
#include "JXObjectModelHolder.h"

namespace {

// The touch area of a button until its images are made from the model: an invisible
// 100 x 100 node.
fw::Node* createPlainTouchArea()
{
    fw::Node* area = fw::Node::create();
    area->setContentSize(fw::Size(100.0f, 100.0f));
    return area;
}

}  // namespace

JXPObjectButton* JXPObjectButton::createFromModel(const std::shared_ptr<JXModelObjectButton>& model, fw::Ref* screen)
{
    (void)screen;
    if (!model) {
        return nullptr;
    }
    model->countInterval();
    if (!model->isShownThisTime()) {
        return nullptr;
    }
    auto* button = new JXPObjectButton();
    button->initWithNormalSprite(createPlainTouchArea(), nullptr, nullptr, fw::ccMenuCallback());
    button->autorelease();
    button->setModel(model);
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

JXPObjectButton::~JXPObjectButton()
{
    if (m_model && m_model->getKeyboardKey() != -1) {
        JXPInputController::unregisterKeyButton(m_model->getKeyboardKey(), this);
    }
    destroyJsObject();
}

void JXPObjectButton::update(float dt)
{
    if (!m_model) {
        return;
    }
    m_elapsedTime += dt;
    fw::MenuItemSprite::setVisible(m_wantedVisible && !m_model->isHidden());
}

void JXPObjectButton::setVisible(bool visible) { m_wantedVisible = visible; }

void JXPObjectButton::selected()
{
    if (!isEnabled()) {
        return;
    }
    fw::MenuItemSprite::selected();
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
    if (m_releaseHandler) {
        m_releaseHandler(this);
    }
}

void JXPObjectButton::setModel(const std::shared_ptr<JXModelObjectButton>& model)
{
    m_model = model;
    if (!model) {
        return;
    }
    setUserObject(JXObjectModelHolder::create(model));
    if (model->getKeyboardKey() != -1) {
        JXPInputController::registerKeyButton(model->getKeyboardKey(), this);
    }
}

void JXPObjectButton::resetTimer() { m_elapsedTime = 0.0f; }

void JXPObjectButton::setAutohide(float seconds) { m_autohideDelay = seconds; }

void JXPObjectButton::setAnimationState(int state) { m_animationState = state; }

void JXPObjectButton::setPressHandlers(fw::Ref* target, fw::SEL_MenuHandler press, fw::SEL_MenuHandler release)
{
    m_pressHandler = nullptr;
    m_releaseHandler = nullptr;
    if (!target) {
        return;
    }
    if (press) {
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
    if (isEnabled()) {
        unselected();
        activate();
    }
}

void JXPObjectButton::setPressedCallback(PressedCallback callback)
{
    if (!callback) {
        setCallback(fw::ccMenuCallback());
        return;
    }
    setCallback([this, callback = std::move(callback)](fw::Ref*) { callback(this); });
}
