/*
 * Runs a draggable strip of character icons, with buttons that unlock the character in its centre.
 * The model is turned once into labels, icon entries, buttons and sounds; after that touches
 * change the target offset, the velocity and the current index, and each update eases the strip
 * after them, places the icons and sets the controls. Icon visibility is not worked out per frame:
 * refreshEntries brings it up to date with the current index and the unlock flags. Every purchase
 * method that succeeds ends in unlockAndSelect, which saves the progress.
 */
#include "JXPObjectCharacterSelector.h"

#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXDebugLog.h"
#include "JXGraphicsUtils.h"
#include "JXModelAnimation.h"
#include "JXModelAssetCharacter.h"
#include "JXModelComponentCharacterIcon.h"
#include "JXModelController.h"
#include "JXModelFont.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObject.h"
#include "JXModelObjectCharacterSelector.h"
#include "JXModelSpriteContainer.h"
#include "JXPAdController.h"
#include "JXAnimationNode.h"
#include "JXPPurchaseBridge.h"
#include "JXPScoreTable.h"
#include "JXPSettingsController.h"
#include "JXServices.h"
#include "JXSound.h"
#include "JXTouchArea.h"
#include "JXTruncate.h"
#include "input/Touch.h"
#include "label/LabelBMFont.h"
#include "menu/Menu.h"
#include "menu/MenuItemSprite.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The tints multiply the picture's colours: 128 of 255 gives about half brightness while pressed,
// 60 about a quarter when disabled.
const fw::Color3B kCharacterSelectorPressedTint(128, 128, 128);
const fw::Color3B kCharacterSelectorDisabledTint(60, 60, 60);
// A drag moves the strip 1.2 times as far as the finger; a fling starts at most this fast.
constexpr float kDragFactor = 1.2f;
constexpr float kMaxVelocity = 50.0f;
// A fling goes on while faster than this (points per frame) and loses 6 % per frame, 30 % more
// at either end of the strip.
constexpr float kMovingSpeed = 2.0f;
// Between the ends a fling at 50 drops below 2 after 53 frames. With an end character current each
// frame keeps 0.94 x 0.7 = 0.658 of the speed, so the same fling stops after 8.
constexpr float kFlingDecay = 0.94f;
constexpr float kEndDecay = 0.7f;

// Reads an attribute stored either as a string list or as a plain string. With neither the result
// is empty, which as a purchase method matches no branch of tryUnlock.
std::string characterSelectorTextOf(const JXModel& model, const char* name)
{
    if (const auto* list = model.getAttribute<JXAttributeStringList>(name)) {
        return list->getValue();
    }
    if (const auto* text = model.getAttribute<JXAttributeString>(name)) {
        return text->getValue();
    }
    return {};
}

std::string characterSelectorPurchaseMethodOf(const JXModelAssetCharacter& character) { return characterSelectorTextOf(character, "Purchase Method"); }

bool showsPrice(const JXModelAssetCharacter& character)
{
    return character.getPrice() != 0.0f && characterSelectorPurchaseMethodOf(character) == "kInGameCurrency";
}

fw::Sprite* characterSelectorTinted(fw::Sprite* sprite, const fw::Color3B& tint)
{
    if (sprite) {
        sprite->setColor(tint);
    }
    return sprite;
}

// Anchor and position are zero so that a button's position in the menu is also its position in the
// selector's space.
fw::Menu* createButtonMenu()
{
    fw::Menu* menu = fw::Menu::create(true);
    menu->setAnchorPoint(fw::Vec2(0.0f, 0.0f));
    menu->setPosition(fw::Vec2(0.0f, 0.0f));
    return menu;
}

bool hasFrames(const std::shared_ptr<JXModelAnimation>& animation)
{
    return animation && !animation->getObjects().empty();
}

}  // namespace

// Both indices start at the saved selection, so the first followSavedSelection sees no change.
JXPObjectCharacterSelector::JXPObjectCharacterSelector()
    : m_currentIndex(JXPSettingsController::getInstance()->getSelectedCharacter())
    , m_selectedIndex(m_currentIndex)
{
}

JXPObjectCharacterSelector* JXPObjectCharacterSelector::create(const std::shared_ptr<JXModelObjectCharacterSelector>& model)
{
    if (!model) {
        return nullptr;
    }
    auto* selector = new JXPObjectCharacterSelector();
    selector->init();
    selector->autorelease();
    selector->setModel(model);
    // Must follow setModel, whose closing update also sets the position and would overwrite this
    // one.
    selector->setPosition(model->getRandomizedPosition());
    selector->setRotation(model->getRandomizedRotation());
    return selector;
}

JXPObjectCharacterSelector::~JXPObjectCharacterSelector()
{
    // Only a selector that registered itself clears the handler; the bridge must not call back
    // into a deleted one.
    if (m_purchaseHandlerSet) {
        JXPPurchaseBridge::getInstance().clearHandler(this);
    }
}

// ---- Building ----

void JXPObjectCharacterSelector::setModel(const std::shared_ptr<JXModelObjectCharacterSelector>& model)
{
    m_model = model;
    // Registered even without a model, which is why the touch handlers test m_model themselves.
    registerTouchListener(1);
    if (!m_model) {
        return;
    }
    // This has to come before the entries and showCharacterInfo: both work from this copy, and
    // entry i belongs to character i for as long as the selector lives.
    m_characters = getCharacterList();
    createLabels();
    createEntries();
    showCharacterInfo(m_currentIndex);
    createSuggestionButton();
    createUnlockButton();
    createSounds();
    refreshEntries();
    updateSuggestion(0.0f);
    // Places the icons and hides unneeded controls before the first real frame. The offset starts
    // at 0, so the strip glides to the saved character: with a spread of 100 and index 2 this call
    // leaves it at -15.
    update(0.0f);
}

void JXPObjectCharacterSelector::createLabels()
{
    const std::shared_ptr<JXModelFont> font = JXModelController::getInstance()->getFont(m_model->getLabelFontId());
    if (!font) {
        return;
    }
    // The spacing pushes the two labels apart around the icons: a spacing of 10 puts the price at
    // y = -40 and the name at y = 30. The price label does not depend on the model's label
    // visibility; the name label does.
    const float spacing = m_model->getLabelVerticalSpacing();
    m_priceLabel = font->createLabel();
    if (m_priceLabel) {
        m_priceLabel->setAlignment(fw::TextHAlignment::CENTER);
        m_priceLabel->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
        m_priceLabel->setScale(0.9f);
        m_priceLabel->setPosition(fw::Vec2(0.0f, -30.0f - spacing));
        addChild(m_priceLabel);
    }
    if (!m_model->isLabelVisible()) {
        return;
    }
    m_nameLabel = font->createLabel();
    if (m_nameLabel) {
        m_nameLabel->setAlignment(fw::TextHAlignment::CENTER);
        m_nameLabel->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
        m_nameLabel->setScale(1.0f);
        m_nameLabel->setPosition(fw::Vec2(0.0f, spacing + 20.0f));
        addChild(m_nameLabel);
    }
}

// One entry per character; the default animation stands in for a missing regular icon.
void JXPObjectCharacterSelector::createEntries()
{
    m_entries.clear();
    for (const std::shared_ptr<JXModelAssetCharacter>& character : m_characters) {
        Entry entry;
        if (const auto icon = character->getFirstComponent<JXModelComponentCharacterIcon>()) {
            entry.regular = createIconNode(icon->getRegularIcon());
            entry.selected = createIconNode(icon->getSelectedIcon());
            entry.locked = createIconNode(icon->getLockedIcon());
        }
        if (!entry.regular) {
            entry.regular = createIconNode(character->getDefaultAnimation());
        }
        // Added even when all three icons are null, to keep entry and character positions equal.
        m_entries.push_back(entry);
    }
}

JXAnimationNode* JXPObjectCharacterSelector::createIconNode(const std::shared_ptr<JXModelAnimation>& animation)
{
    if (!hasFrames(animation)) {
        return nullptr;
    }
    JXAnimationNode* node = JXAnimationNode::create(animation, this, false);
    if (!node) {
        return nullptr;
    }
    node->setOpacity(m_model->getOpacity(0.0f, 0));
    node->setChildrenOwner(nullptr);
    addChild(node, getLocalZOrder());
    return node;
}

void JXPObjectCharacterSelector::createSuggestionButton()
{
    const std::shared_ptr<JXModelAnimation> animation = m_model->getUnlockSuggestion();
    if (!hasFrames(animation)) {
        return;
    }
    m_suggestionButton = createFrameButton(*animation, [this](fw::Ref*) { onSuggestionButton(); });
    if (m_suggestionButton) {
        // The pulse multiplies this remembered scale each frame; scaling the current value instead
        // would let the size drift.
        m_suggestionBaseScale = fw::Vec2(m_suggestionButton->getScaleX(), m_suggestionButton->getScaleY());
    }
}

void JXPObjectCharacterSelector::createUnlockButton()
{
    const std::shared_ptr<JXModelAnimation> animation = m_model->getUnlockButton();
    if (!animation) {
        return;
    }
    // One frame gives a button with tinted looks. Any other count, zero included, takes the path
    // with a played animation. Both callbacks read the current index when tapped, not when built.
    if (animation->getObjects().size() == 1) {
        m_unlockButton = createFrameButton(*animation, [this](fw::Ref*) { tryUnlock(m_currentIndex); });
    } else {
        createUnlockButtonOverAnimation(animation);
    }
}

fw::MenuItemSprite* JXPObjectCharacterSelector::createFrameButton(const JXModelAnimation& animation,
                                                                  std::function<void(fw::Ref*)> callback)
{
    const std::shared_ptr<JXModelObject> frame = animation.getObjectAt(0);
    const std::shared_ptr<JXModelSpriteContainer> container = frame ? frame->getDisplayModel() : nullptr;
    if (!container) {
        return nullptr;
    }
    // A container without frames or pictures logs its own line and gives no sprite.
    fw::Sprite* normal = container->getSprite(1.0f, animation.getLoop());
    if (!normal) {
        return nullptr;
    }
    // Each look needs a sprite of its own because the tint is set on the sprite itself. A missing
    // one is passed on as null.
    fw::Sprite* selected = characterSelectorTinted(container->getSprite(1.0f, animation.getLoop()), kCharacterSelectorPressedTint);
    fw::Sprite* disabled = characterSelectorTinted(container->getSprite(1.0f, animation.getLoop()), kCharacterSelectorDisabledTint);
    fw::Menu* menu = createButtonMenu();
    addChild(menu);
    fw::MenuItemSprite* button = fw::MenuItemSprite::create(normal, selected, disabled, std::move(callback));
    menu->addChild(button);
    button->setPosition(frame->getPosition(0.0f, 0));
    button->setRotation(frame->getRotation(0.0f, 0));
    const fw::Vec2 scale = frame->getScale(0.0f, 0);
    button->setScaleX(scale.x);
    button->setScaleY(scale.y);
    return button;
}

// The animation plays as it is; an invisible button over it takes the taps, sized and placed by
// its frontmost object (greatest "Z Depth", the first of equals).
void JXPObjectCharacterSelector::createUnlockButtonOverAnimation(const std::shared_ptr<JXModelAnimation>& animation)
{
    m_unlockButtonAnimation = JXAnimationNode::create(animation, nullptr, true);
    if (!m_unlockButtonAnimation) {
        return;
    }
    addChild(m_unlockButtonAnimation);
    const fw::Rect box = m_unlockButtonAnimation->getBoundingBox();
    // Fully transparent pictures that only give the menu item something to show; its size is
    // replaced below by that of the front object.
    fw::Sprite* normal = createSolidColorSprite(box.size, fw::Color4B(0, 0, 0, 0));
    fw::Sprite* selected = createSolidColorSprite(box.size, fw::Color4B(0, 0, 0, 0));
    // Without them the animation stays on screen but takes no taps.
    if (!normal || !selected) {
        return;
    }
    fw::Menu* menu = createButtonMenu();
    menu->setPosition(box.origin);
    addChild(menu);
    m_unlockButton = fw::MenuItemSprite::create(normal, selected, nullptr, [this](fw::Ref*) { tryUnlock(m_currentIndex); });
    menu->addChild(m_unlockButton);
    std::shared_ptr<JXModelObject> front;
    for (const std::shared_ptr<JXModelObject>& object : animation->getObjects()) {
        if (object && (!front || object->getZDepth() > front->getZDepth())) {
            front = object;
        }
    }
    if (front) {
        m_unlockButton->setContentSize(front->getContentSize(0.0f));
        // The menu stands at the box's origin, so that origin is taken off again. With the origin
        // at (-40, -20) and the object at (10, 5) the button gets (50, 25) in the menu, which is
        // (10, 5) in the selector.
        m_unlockButton->setPosition(front->getPosition(0.0f, 0) - box.origin);
    }
}

void JXPObjectCharacterSelector::createSounds()
{
    if (const auto sound = m_model->getUnlockYes()) {
        m_unlockYes = std::make_unique<JXSound>(sound, 0);
    }
    if (const auto sound = m_model->getUnlockNo()) {
        m_unlockNo = std::make_unique<JXSound>(sound, 0);
    }
}

// ---- Touches ----

bool JXPObjectCharacterSelector::onTouchBegan(fw::Touch* touch, fw::Event* event)
{
    (void)event;
    if (!isVisible()) {
        return false;
    }
    // Cleared before the area test, so a touch anywhere stops a running fling while the selector
    // is visible. It also guarantees that a plain tap ends with no velocity.
    m_velocity = 0.0f;
    return touch && m_model && isInTouchArea(*this, *m_model, *touch);
}

void JXPObjectCharacterSelector::onTouchMoved(fw::Touch* touch, fw::Event* event)
{
    (void)event;
    if (!isVisible() || !touch || !m_model) {
        return;
    }
    const bool inside = isInTouchArea(*this, *m_model, *touch);
    // A drag can only start inside the area, but once started it goes on outside it.
    if (inside) {
        m_dragging = true;
    }
    if (!inside && !m_dragging) {
        return;
    }
    // Only the target moves here; update lets the strip follow. A finger step of 10 adds 12 to the
    // target and sets the velocity to 12, while a step of 60 adds the full 72 but leaves the
    // velocity at 50.
    const float d = (touch->getLocation() - touch->getPreviousLocation()).x * kDragFactor;
    m_targetOffset += d;
    m_velocity = std::clamp(d, -kMaxVelocity, kMaxVelocity);
    refreshEntries();
}

// A tap (a touch that never dragged) moves by the number of spreads it lies from the centre,
// rounded half away from zero.
void JXPObjectCharacterSelector::onTouchEnded(fw::Touch* touch, fw::Event* event)
{
    (void)event;
    if (!isVisible()) {
        return;
    }
    if (!m_dragging && touch && m_model) {
        const float spread = m_model->getSpread();
        const float x = convertToNodeSpace(touch->getLocation()).x;
        // Adding half a spread away from zero before truncating does the rounding. With a spread
        // of 100, x = 130 gives 180 / 100 and so 1 step, x = 160 gives 2, and x = -40 gives -0.9
        // and so 0.
        const float b = x > 0.0f ? x + spread / 2.0f : x - spread / 2.0f;
        const float steps = std::trunc(b / spread);
        // A strip without spacing gives no step count (the quotient is not finite).
        if (std::isfinite(steps) && std::fabs(steps) <= static_cast<float>(m_entries.size())) {
            // The conversion to int is reached only with a finite count no larger than the list,
            // so it cannot overflow. A tap beyond either end of the strip changes nothing.
            const int index = m_currentIndex + static_cast<int>(steps);
            if (index >= 0 && index < static_cast<int>(m_entries.size())) {
                m_currentIndex = index;
                showCharacterInfo(index);
            }
        }
    }
    // The velocity of the last move is kept: with the drag flag gone, the next update carries it
    // on as a fling.
    m_dragging = false;
    refreshEntries();
}

// ---- Per frame ----

void JXPObjectCharacterSelector::update(float dt)
{
    if (!m_model) {
        return;
    }
    m_elapsed += dt;
    advanceWebLink();
    followSavedSelection();
    // Taken once before moveStrip slows the fling, so that moving and placing agree within the
    // frame.
    const bool moving = std::fabs(m_velocity) > kMovingSpeed;
    moveStrip(moving);
    // The strip covers a quarter of the way to its target each frame: from 0 towards 100 it goes
    // to 25, then 43.75.
    m_offset = 0.25f * m_targetOffset + 0.75f * m_offset;
    placeEntries(dt, moving);
    showUnlockControls();
    updateSuggestion(dt);
    setPosition(m_model->getPosition(m_elapsed, m_animationState));
}

void JXPObjectCharacterSelector::advanceWebLink()
{
    if (!m_webLinkPending) {
        return;
    }
    // Counted in updates: a countdown of 10 grants on the tenth one after the request.
    --m_webLinkCountdown;
    if (m_webLinkCountdown <= 0) {
        m_webLinkPending = false;
        unlockCurrentByReward();
        refreshEntries();
    }
}

void JXPObjectCharacterSelector::followSavedSelection()
{
    const int saved = JXPSettingsController::getInstance()->getSelectedCharacter();
    // Compared with the selected index and not the current one; otherwise browsing to a locked
    // character, which is never saved as the selection, would be pulled back every frame. Code
    // here that saves a selection therefore sets m_selectedIndex too.
    if (saved != m_selectedIndex) {
        m_currentIndex = m_selectedIndex = saved;
        refreshEntries();
    }
}

// A fling goes on and slows down; at rest the target pulls the current character to x = 0.
void JXPObjectCharacterSelector::moveStrip(bool moving)
{
    // During a drag onTouchMoved alone moves the target.
    if (m_dragging) {
        return;
    }
    if (moving) {
        m_velocity *= kFlingDecay;
        m_targetOffset += m_velocity;
        if (m_currentIndex == 0 || m_currentIndex == static_cast<int>(m_entries.size()) - 1) {
            m_velocity *= kEndDecay;
        }
    } else {
        // Together with the easing in update this gives offset = 0.925 x offset - 0.075 x spread x
        // index, so 7.5 % of the remaining way is covered each frame and the strip rests at
        // -spread x index. With a spread of 100 and index 2 it goes 0, -15, -28.875 and on towards
        // -200.
        m_targetOffset = 0.7f * m_offset - 0.3f * m_model->getSpread() * static_cast<float>(m_currentIndex);
    }
}

// While the strip moves, the entry passing the centre window becomes the current one.
void JXPObjectCharacterSelector::placeEntries(float dt, bool moving)
{
    const float spread = m_model->getSpread();
    const float opacity = m_model->getOpacity(m_elapsed, m_animationState);
    // The window is open at both ends and no wider than one spread, so at most one entry lies in
    // it. With a spread of 100, entries at exactly -50 and 50 are both outside and the current
    // character stays.
    const float h = std::trunc(spread * 0.5f);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const float x = m_offset + spread * static_cast<float>(i);
        // Hidden icons are moved and advanced as well, so a change of visibility shows the new
        // icon in the right place.
        for (JXAnimationNode* icon : {m_entries[i].regular, m_entries[i].selected, m_entries[i].locked}) {
            if (icon) {
                icon->setOpacity(opacity);
                icon->setPosition(fw::Vec2(x, 0.0f));
                icon->update(dt);
            }
        }
        // Not done while the strip merely settles: after a tap two entries away the one in between
        // passes the centre and must not become current.
        if (-h < x && x < h && (m_dragging || moving)) {
            m_currentIndex = static_cast<int>(i);
            showCharacterInfo(m_currentIndex);
            refreshEntries();
        }
    }
}

// The price shows only for in-game currency; outside the list everything hides.
void JXPObjectCharacterSelector::showUnlockControls()
{
    const JXModelAssetCharacter* character = characterAt(m_currentIndex);
    // Tests the character first, because isUnlocked is also false outside the list. The price test
    // below relies on this before it dereferences the pointer.
    const bool locked = character && !isUnlocked(m_currentIndex);
    if (m_priceLabel) {
        m_priceLabel->setVisible(locked && showsPrice(*character));
    }
    if (m_unlockButton) {
        m_unlockButton->setVisible(locked);
    }
    if (m_unlockButtonAnimation) {
        m_unlockButtonAnimation->setVisible(locked);
    }
}

// ---- Characters ----

void JXPObjectCharacterSelector::setCurrentIndex(int index)
{
    // The index is not checked here: outside the list showCharacterInfo returns early and
    // showUnlockControls hides the controls.
    m_currentIndex = index;
    showCharacterInfo(index);
}

void JXPObjectCharacterSelector::showCharacterInfo(int index)
{
    const JXModelAssetCharacter* character = characterAt(index);
    if (!character) {
        return;
    }
    if (m_priceLabel) {
        // This looks at the price and method only; showUnlockControls also hides the label for an
        // unlocked character on the next update.
        m_priceLabel->setVisible(showsPrice(*character));
        char text[32];
        std::snprintf(text, sizeof(text), "%d", truncateTo<int>(character->getPrice()));
        m_priceLabel->setString(text);
    }
    if (m_nameLabel) {
        m_nameLabel->setString(character->getName());
    }
    // A locked character can be looked at without touching the saved selection. Both values change
    // together so that followSavedSelection does not take this for an outside change.
    if (isUnlocked(index)) {
        JXPSettingsController::getInstance()->setSelectedCharacter(index);
        m_selectedIndex = index;
    }
}

void JXPObjectCharacterSelector::refreshEntries()
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        const int index = static_cast<int>(i);
        if (isUnlocked(index)) {
            // Without a selected icon the regular one stays visible even for the current
            // character.
            if (entry.selected) {
                const bool current = index == m_currentIndex;
                entry.selected->setVisible(current);
                if (entry.regular) entry.regular->setVisible(!current);
            } else if (entry.regular) {
                entry.regular->setVisible(true);
            }
            if (entry.locked) entry.locked->setVisible(false);
        } else {
            if (entry.selected) entry.selected->setVisible(false);
            // Without a locked icon the regular one stands in, so the character does not vanish
            // from the strip.
            if (entry.locked) {
                entry.locked->setVisible(true);
                if (entry.regular) entry.regular->setVisible(false);
            } else if (entry.regular) {
                entry.regular->setVisible(true);
            }
        }
    }
}

void JXPObjectCharacterSelector::updateSuggestion(float dt)
{
    // The used mark -2 passes neither this test nor the next, so no further suggestion is drawn in
    // this selector's life.
    if (m_suggestionIndex >= 0 && (!characterAt(m_suggestionIndex) || isUnlocked(m_suggestionIndex))) {
        m_suggestionIndex = -1;
    }
    if (m_suggestionIndex == -1) {
        const int coins = JXPScoreTable::getRecord("").coins.total;
        std::vector<int> candidates;
        for (std::size_t i = 0; i < m_characters.size(); ++i) {
            const JXModelAssetCharacter& character = *m_characters[i];
            const int index = static_cast<int>(i);
            // The price may equal the coins: with 250 coins, locked characters at 100 and 250
            // qualify and one at 400 does not. Once drawn, a suggestion stays until it is unlocked
            // or used, even if the coins are spent meanwhile.
            if (characterSelectorPurchaseMethodOf(character) == "kInGameCurrency" && !isUnlocked(index) &&
                character.getPrice() <= static_cast<float>(coins)) {
                candidates.push_back(index);
            }
        }
        // An empty list keeps -1, so the draw is tried again on the next update; it also keeps the
        // modulo from dividing by zero.
        if (!candidates.empty()) {
            m_suggestionIndex = candidates[static_cast<std::size_t>(std::rand()) % candidates.size()];
        }
    }
    if (!m_suggestionButton) {
        return;
    }
    if (m_suggestionIndex >= 0) {
        // The scale swings between 0.95 and 1.05 of the base, one pulse taking 2 pi / 3, about 2.1
        // seconds with dt in seconds.
        m_suggestionPhase += 3.0f * dt;
        const float s = 1.0f + std::sin(m_suggestionPhase) / 20.0f;
        m_suggestionButton->setVisible(true);
        m_suggestionButton->setScaleX(m_suggestionBaseScale.x * s);
        m_suggestionButton->setScaleY(m_suggestionBaseScale.y * s);
    } else {
        m_suggestionButton->setVisible(false);
    }
}

void JXPObjectCharacterSelector::onSuggestionButton()
{
    // The button shows only while the suggestion is a valid index. Making it current lets the
    // strip glide to the character.
    m_currentIndex = m_suggestionIndex;
    tryUnlock(m_currentIndex);
    // Set whether or not the unlock succeeded, so the offer is made once.
    m_suggestionIndex = -2;
    showCharacterInfo(m_currentIndex);
}

// The unlock state is not tested here: the unlock button is hidden for an unlocked character, and
// a suggestion names a locked one.
void JXPObjectCharacterSelector::tryUnlock(int index)
{
    const JXModelAssetCharacter* character = characterAt(index);
    if (!character) {
        return;
    }
    const std::string method = characterSelectorPurchaseMethodOf(*character);
    if (method == "kInGameCurrency") {
        unlockByCoins(index, *character);
    } else if (method == "kInAppPurchase") {
        const std::string& product = character->getStoreIdentifier();
        if (!product.empty()) {
            JXPPurchaseBridge& bridge = JXPPurchaseBridge::getInstance();
            // Registered before the purchase starts so that an early answer finds its handler; the
            // flag tells the destructor to take the registration back.
            bridge.setHandler(this, &JXPObjectCharacterSelector::onCharacterPurchased);
            m_purchaseHandlerSet = true;
            bridge.purchase(product, nullptr);
        }
    } else if (method == "kRewardedVideos") {
        // No ad network completes later on this platform: the completion runs before this returns.
        JXPAdController::getInstance().showRewardedVideo([this](bool, bool rewarded) {
            if (rewarded) {
                unlockCurrentByReward();
            }
        });
    } else if (method == "kWebLink") {
        const std::string link = characterSelectorTextOf(*character, "Web Link");
        if (!link.empty()) {
            JXServices::getInstance().openUrl(link);
        }
        m_webLinkPending = true;
        m_webLinkCountdown = kWebLinkFrames;
    }
    // Shows unlocks that already took effect above. A store answer or a web link arrives later and
    // refreshes the icons itself.
    refreshEntries();
}

void JXPObjectCharacterSelector::unlockByCoins(int index, const JXModelAssetCharacter& character)
{
    // Paying comes first, so a refusal leaves both the unlock flag and the selection as they were.
    if (!JXPScoreTable::payCoins(character.getPrice())) {
        playSound(m_unlockNo.get());
        debugLog("not enought coins to unlock");
        JXServices::getInstance().showMessage(JXModelGeneralSettings::getInstance()->getNotEnoughCurrencyText(),
                                              nullptr, std::function<void(int)>());
        return;
    }
    // The flag is set before unlockAndSelect because that call ends with the save, which has to
    // include it.
    JXPSettingsController::getInstance()->unlockCharacter(static_cast<std::uint32_t>(character.getId()));
    unlockAndSelect(index);
}

void JXPObjectCharacterSelector::onCharacterPurchased(const std::string& productId)
{
    debugLog("[JXPObjectButtonPurchase] purchase did complete: %s", productId.c_str());
    for (const std::shared_ptr<JXModelAssetCharacter>& character : m_characters) {
        // A product that belongs to no in-app-purchase character of the list unlocks nothing.
        if (characterSelectorPurchaseMethodOf(*character) != "kInAppPurchase" || character->getStoreIdentifier() != productId) {
            continue;
        }
        if (const JXModelAssetCharacter* current = characterAt(m_currentIndex)) {
            JXPSettingsController::getInstance()->unlockCharacter(static_cast<std::uint32_t>(current->getId()));
            unlockAndSelect(m_currentIndex);
        }
    }
    refreshEntries();
}

void JXPObjectCharacterSelector::unlockCurrentByReward()
{
    const JXModelAssetCharacter* character = characterAt(m_currentIndex);
    if (!character) {
        return;
    }
    JXPSettingsController::getInstance()->unlockCharacter(static_cast<std::uint32_t>(character->getId()));
    unlockAndSelect(m_currentIndex);
}

// Expects the character's unlock flag to be set already. The save comes last so that flag and
// selection are stored together.
void JXPObjectCharacterSelector::unlockAndSelect(int index)
{
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    settings->setSelectedCharacter(index);
    m_selectedIndex = index;
    playSound(m_unlockYes.get());
    settings->save();
}

const JXModelAssetCharacter* JXPObjectCharacterSelector::characterAt(int index) const
{
    // The sign is tested before the conversion to an unsigned type, since the suggestion marks -1
    // and -2 are not positions. The returned pointer is owned by m_characters.
    if (index < 0 || static_cast<std::size_t>(index) >= m_characters.size()) {
        return nullptr;
    }
    return m_characters[static_cast<std::size_t>(index)].get();
}

bool JXPObjectCharacterSelector::isUnlocked(int index) const
{
    // An index outside the list counts as not unlocked, so it can never become the saved selection
    // through showCharacterInfo.
    const JXModelAssetCharacter* character = characterAt(index);
    return character &&
           JXPSettingsController::getInstance()->isCharacterUnlocked(static_cast<std::uint32_t>(character->getId()));
}

void JXPObjectCharacterSelector::playSound(JXSound* sound)
{
    // The model may name no sound, in which case createSounds leaves the pointer null and the
    // unlock stays silent.
    if (sound) {
        sound->play(false, false);
    }
}
