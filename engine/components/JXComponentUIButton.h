#pragma once
// Reports presses of one control button of a UI screen, or of the whole screen, as "Pressed"
// (true at the press; false at the release) and "Released" (true at the release, after "Pressed"
// false), while enabled. "UI Buttons" chooses the source in initWithModel: "kNone" nothing;
// "kScreen" every touch, through a touch listener of priority 1 (a touch that begins while
// disabled is not claimed, so its end is not heard either); any other text is a control button's
// designation, heard through the input controller's actions 11 (press) and 12 (release) of every
// control: only a node whose model holder holds exactly a JXModelObjectButtonControl named with
// the designation's part after its first "-" (up to the end of that line; the whole text without a
// "-") counts. Switch buttons send the same actions and are ignored that way.
//
// `enabled` starts false; initWithModel takes the stored "Enabled" when that port has no links,
// and later "Enabled" signals set it. Nothing remembers a press: a release that arrives while
// enabled is reported, one that arrives while disabled is not. The input-controller callbacks go
// with the component. Without a compound (a 2D owner) nothing is sent. Main thread only.
#include "JXComponent.h"
#include "JXPObjectTouchHandler.h"

#include <string>

class JXInputControllerAccess;

class JXComponentUIButton : public JXComponent, public JXPObjectTouchHandler {
public:
    static constexpr int kControlPressedAction = 11;
    static constexpr int kControlReleasedAction = 12;

    JXComponentUIButton();
    // Removes its callbacks from the input controller it registered them with.
    ~JXComponentUIButton() override;

    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // The input-controller callbacks of actions 11 and 12; node: the control that acted.
    void onControlPressed(fw::Node* node);
    void onControlReleased(fw::Node* node);

    bool isEnabled() const { return enabled; }

    // The control button name a designation names: the text after its first "-" up to the end of
    // that line; the whole text when it holds no "-".
    static std::string controlNameOf(const std::string& designation);

private:
    void registerControlCallbacks();
    // Enabled, and node is a control button named by "UI Buttons".
    bool isOwnControl(fw::Node* node) const;
    void send(const char* output, bool value);

    bool enabled = false;
    JXInputControllerAccess* controller = nullptr;  // retained while it holds this component's callbacks
};
