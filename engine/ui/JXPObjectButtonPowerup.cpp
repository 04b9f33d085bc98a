/*
 * Ties one button to the inventory count of one power-up. setModel finds the power-up, builds the
 * labels and runs one update; from then on update reads the count and the refill time from the
 * settings again, so the button keeps no copy of either. Visibility is settled first, and a button
 * hidden by its threshold skips the inventory step. A tap acts in selected or in activate,
 * depending on the model, and not in both.
 */
#include "JXPObjectButtonPowerup.h"

#include "JXModelAssetPowerup.h"
#include "JXModelController.h"
#include "JXModelFont.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXPScoreTable.h"
#include "JXPScreenUi.h"
#include "JXPSettingsController.h"
#include "JXScreenNavigatorAccess.h"
#include "JXTruncate.h"
#include "label/LabelBMFont.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The navigator's UI screen holds its buttons disabled.
bool uiButtonsDisabled()
{
    // The cast gives null when there is no UI screen or one of another kind; the buttons then
    // count as not disabled.
    const auto* screen = dynamic_cast<const JXPScreenUi*>(JXScreenNavigatorAccess::currentUiScreen());
    return screen && !screen->areButtonsEnabled();
}

std::string countText(int count) { return std::to_string(count); }

// Seconds as hours, minutes and seconds, "01:02:05".
std::string countdownText(int seconds)
{
    // 3725 seconds give 3725 / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5. Hours do not wrap into
    // days: 90000 seconds read "25:00:00".
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

std::uint32_t idOf(const JXModelAssetPowerup& powerup) { return static_cast<std::uint32_t>(powerup.getId()); }

}  // namespace

JXPObjectButtonPowerup* JXPObjectButtonPowerup::create(fw::Node* normal, fw::Node* selected, fw::Node* disabled)
{
    auto* button = new JXPObjectButtonPowerup();
    button->initWithNormalSprite(normal, selected, disabled, fw::ccMenuCallback());
    button->autorelease();
    return button;
}

std::shared_ptr<JXBaseModelObjectButtonPowerup> JXPObjectButtonPowerup::powerupModel() const
{
    return modelCast<JXBaseModelObjectButtonPowerup>(getModel());
}

void JXPObjectButtonPowerup::selected()
{
    JXPObjectButton::selected();
    const auto model = powerupModel();
    if (model && model->isForceActionOnPress()) {
        // The call names the base class because this class's own activate returns at once in this
        // mode.
        JXPObjectButton::activate();
    }
}

void JXPObjectButtonPowerup::activate()
{
    const auto model = powerupModel();
    if (model && model->isForceActionOnPress()) {
        return;  // it acted on the press
    }
    JXPObjectButton::activate();
}

void JXPObjectButtonPowerup::setModel(const std::shared_ptr<JXModelObjectButton>& model)
{
    // The base goes first, because powerupModel reads the model back through getModel.
    JXPObjectButton::setModel(model);
    const auto powerupButton = powerupModel();
    if (!powerupButton) {
        return;
    }
    // With unlimited use m_countLabel stays null, and later code tests that pointer instead of
    // asking the model again.
    if (!powerupButton->isUnlimitedUse()) {
        m_countLabel = addLabel(*powerupButton, 0.0f);
    }
    m_powerup = JXModelController::getInstance()->getModel<JXModelAssetPowerup>(powerupButton->getPowerupSelection());
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    if (m_powerup && m_countLabel) {
        m_countLabel->setString(countText(settings->getInventoryCount(m_powerup)));
    }
    if (powerupButton->getRefillTimeout() > 0.0f) {
        m_timerLabel = addLabel(*powerupButton, kTimerLabelRise);
        // The refill does not depend on the timer label, so it also starts when no font was found.
        // With a maximum of 5, a count of 3 starts it and a count of 5 does not.
        if (m_powerup && static_cast<float>(settings->getInventoryCount(m_powerup)) < powerupButton->getMaxRefill()) {
            settings->startRefill(idOf(*m_powerup), truncateTo<int>(powerupButton->getRefillTimeout()),
                                  truncateTo<int>(powerupButton->getMaxRefill()));
        }
    }
    // Sets visibility, the enabled state and the timer text now, so the button does not wait for
    // its first frame to be right.
    update(0.0f);
}

fw::LabelBMFont* JXPObjectButtonPowerup::addLabel(const JXBaseModelObjectButtonPowerup& model, float rise)
{
    const auto font = JXModelController::getInstance()->getFirstModel<JXModelFont>();
    fw::LabelBMFont* label = font ? font->createLabel() : nullptr;
    if (!label) {
        return nullptr;
    }
    label->setAnchorPoint(fw::Vec2(0.5f, 0.0f));
    label->setAlignment(fw::TextHAlignment::CENTER);
    label->setScale(model.getLabelScale());
    const fw::Size& size = getContentSize();
    const fw::Vec2 offset = model.getLabelOffset();
    // For a 100 by 80 button with offset (0, 5) and spacing 10, the count label sits at x = 50 and
    // y = 5 + 0 + 40 - 10 = 35. The timer label, with a rise of 30, sits at y = 65.
    label->setPosition(fw::Vec2(size.width * 0.5f + offset.x,
                                offset.y + rise + size.height * 0.5f - model.getLabelVerticalSpacing()));
    addChild(label);
    return label;
}

void JXPObjectButtonPowerup::update(float dt)
{
    JXPObjectButton::update(dt);
    const auto model = powerupModel();
    // The threshold is tested before m_powerup, so visibility is kept up even for a button without
    // a power-up. While the button is hidden, its texts and enabled state stay as they were.
    if (!model || !applyVisibilityThreshold(*model) || !m_powerup) {
        return;
    }
    applyInventory(*model);
}

// False when the button hides this frame: a game field runs and the current run has not yet come
// the threshold's percentage of the best distance.
bool JXPObjectButtonPowerup::applyVisibilityThreshold(const JXBaseModelObjectButtonPowerup& model)
{
    const float threshold = model.getVisibilityThreshold();
    if (threshold > 0.0f && JXScreenNavigatorAccess::currentGameField()) {
        const JXPScoreRecord& record = JXPScoreTable::getCurrentRecord();
        // With a threshold of 50 and a best distance of 400 the limit is 200: a distance of 199
        // hides the button and 200 shows it. With a best distance of 0 the limit is 0, so the
        // button shows from the start.
        if (!(record.distance.value >= threshold / 100.0f * record.distance.best)) {
            setVisible(false);
            return false;
        }
    }
    setVisible(true);
    return true;
}

void JXPObjectButtonPowerup::applyInventory(const JXBaseModelObjectButtonPowerup& model)
{
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    const int count = settings->getInventoryCount(m_powerup);
    // An empty inventory disables the button whatever the screen says. With stock left, or
    // unlimited use, it is enabled only if the screen has not disabled its buttons; otherwise its
    // state is left alone.
    if (count <= 0 && !model.isUnlimitedUse()) {
        setEnabled(false);
    } else if (!uiButtonsDisabled()) {
        setEnabled(true);
    }
    if (m_countLabel) {
        m_countLabel->setString(countText(count));
    }
    if (!m_timerLabel) {
        return;
    }
    if (model.getMaxRefill() > static_cast<float>(count)) {
        // Reading the id through m_powerup relies on update having returned already when there is
        // no power-up.
        m_timerLabel->setString(countdownText(settings->getRefillSecondsLeft(idOf(*m_powerup))));
        m_timerLabel->setVisible(true);
    } else {
        m_timerLabel->setVisible(false);
    }
}

void JXPObjectButtonPowerup::startRefillIfTimed()
{
    const auto model = powerupModel();
    // The power-up must have been found by setModel, since its id names the refill to the
    // settings.
    if (!model || !m_powerup || !(model->getRefillTimeout() > 0.0f)) {
        return;
    }
    JXPSettingsController::getInstance()->startRefill(idOf(*m_powerup), truncateTo<int>(model->getRefillTimeout()),
                                                      truncateTo<int>(model->getMaxRefill()));
}
