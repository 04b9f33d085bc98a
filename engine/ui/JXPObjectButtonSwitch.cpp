/*
 * Flips an on/off state on each press and shares it through a table keyed by the model's address.
 * setModel and selected take the stored value over m_state, and selected writes the new one back.
 */
#include "JXPObjectButtonSwitch.h"

#include "JXInputControllerAccess.h"
#include "JXModelObjectButton.h"
#include "JXPSwitchStateTable.h"

JXPObjectButtonSwitch* JXPObjectButtonSwitch::create(fw::Node* normal, fw::Node* selected, fw::Node* disabled)
{
    auto* button = new JXPObjectButtonSwitch();
    button->initWithNormalSprite(normal, selected, disabled, fw::ccMenuCallback());
    button->autorelease();
    return button;
}

void JXPObjectButtonSwitch::setModel(const std::shared_ptr<JXModelObjectButton>& model)
{
    JXPObjectButton::setModel(model);
    const JXPSwitchStateTable::Table& table = JXPSwitchStateTable::get();
    if (const auto stored = table.find(model.get()); stored != table.end()) {
        m_state = stored->second;
    }
}

void JXPObjectButtonSwitch::selected()
{
    // Calls the menu item directly, passing over JXPObjectButton's own press handling.
    fw::MenuItemSprite::selected();
    JXPSwitchStateTable::Table& table = JXPSwitchStateTable::get();
    const JXModel* key = getModel().get();
    // Read again before the flip, since another switch with the same model may have changed it. A
    // stored true becomes false, sends kActionOff and is stored as false.
    if (const auto stored = table.find(key); stored != table.end()) {
        m_state = stored->second;
    }
    if (isEnabled() && getModel()) {
        playSound(getModel()->getClickSound());
    }
    m_state = !m_state;
    if (JXInputControllerAccess* controller = JXInputControllerAccess::getInstance()) {
        controller->notifyAction(this, m_state ? kActionOn : kActionOff, 0);
    }
    if (key) {
        table[key] = m_state;
    }
}

void JXPObjectButtonSwitch::unselected()
{
    fw::MenuItemSprite::unselected();
    if (isEnabled() && getModel()) {
        playSound(getModel()->getReleaseSound());
    }
}

void JXPObjectButtonSwitch::activate() {}
