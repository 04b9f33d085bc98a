#pragma once
// The button that grants a power-up from the player's inventory. It shows how many uses are left
// (without "Unlimited Use"), a countdown to the next time-based refill (with a "Refill Timeout"),
// and disables itself while the inventory is empty. A tap reaches the screen's power-up handler,
// which applies the power-up and calls startRefillIfTimed; with "Force Action on Press" the tap
// acts when the touch goes down instead of when it comes up.
//
// With a "Visibility Threshold" above 0 and a game field running, the button shows only once the
// current run's distance reaches that percentage of the best distance. Main thread only.
#include "JXPObjectButton.h"

#include <memory>

class JXBaseModelObjectButtonPowerup;
class JXModelAssetPowerup;

namespace fw {
class LabelBMFont;
}  // namespace fw

class JXPObjectButtonPowerup : public JXPObjectButton {
public:
    // Points between the count label and the timer label above it.
    static constexpr float kTimerLabelRise = 30.0f;

    // A button with these images and an empty menu callback. Autoreleased.
    static JXPObjectButtonPowerup* create(fw::Node* normal, fw::Node* selected, fw::Node* disabled);

    void update(float dt) override;
    void selected() override;
    void activate() override;
    // Makes the labels, finds the power-up of "Powerup Selection" and starts a refill when one is due.
    void setModel(const std::shared_ptr<JXModelObjectButton>& model) override;

    // Starts a refill when the model has a "Refill Timeout"; the settings refuse one while a refill
    // is pending or the inventory is full.
    void startRefillIfTimed();

    // Empty when "Powerup Selection" names no power-up.
    const std::shared_ptr<JXModelAssetPowerup>& getPowerup() const { return m_powerup; }
    // Null without the label (no font, or "Unlimited Use" for the count, no timeout for the timer).
    fw::LabelBMFont* getCountLabel() const { return m_countLabel; }
    fw::LabelBMFont* getTimerLabel() const { return m_timerLabel; }

private:
    JXPObjectButtonPowerup() = default;

    // The power-up button model, or null when the model is of another kind.
    std::shared_ptr<JXBaseModelObjectButtonPowerup> powerupModel() const;
    // A label of the store's first font, centred on its bottom edge at rise points above the
    // count's place, added as a child; null without a font.
    fw::LabelBMFont* addLabel(const JXBaseModelObjectButtonPowerup& model, float rise);
    // The steps of update after the button's own.
    bool applyVisibilityThreshold(const JXBaseModelObjectButtonPowerup& model);
    void applyInventory(const JXBaseModelObjectButtonPowerup& model);

    std::shared_ptr<JXModelAssetPowerup> m_powerup;
    fw::LabelBMFont* m_countLabel = nullptr;  // a child
    fw::LabelBMFont* m_timerLabel = nullptr;  // a child
};
