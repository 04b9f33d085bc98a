#pragma once
// The on/off switch of the 2D game field's input controller. Its state outlives the screen in the
// switch-state table (by model), and it toggles as the touch goes down: off sends engine action
// 12, on sends 11, through the input controller with the switch as sender. A new switch is on
// unless the table already holds its model. Its press and release handlers, interval, script
// handler and menu callback never run.
#include "JXPObjectButton.h"

class JXPObjectButtonSwitch : public JXPObjectButton {
public:
    static constexpr int kActionOn = 11;
    static constexpr int kActionOff = 12;

    // With these images and no menu callback; on. Autoreleased.
    static JXPObjectButtonSwitch* create(fw::Node* normal, fw::Node* selected, fw::Node* disabled);

    // The button's model, then the state stored for it when there is one.
    void setModel(const std::shared_ptr<JXModelObjectButton>& model) override;
    // Shows the pressed look; while enabled plays the "Click Sound"; flips the state, tells the
    // input controller and stores the state.
    void selected() override;
    // Shows the normal look; while enabled plays the "Release Sound".
    void unselected() override;
    // Nothing: the switch acted when it was pressed.
    void activate() override;

    bool isOn() const { return m_state; }

protected:
    JXPObjectButtonSwitch() = default;

private:
    bool m_state = true;
};
