/*
 * Shows a label model's text node and replays the model on it. create hangs the node under
 * kTextTag, the tag by which the later methods find it. update advances the elapsed time, starts
 * the autohide fade, applies colour, transform and opacity, and then rewrites the text if the
 * action supplies one. scoreValue and scoreText produce the score text from the table and need no
 * widget.
 */
#include "JXPObjectText.h"

#include "JXModelController.h"
#include "JXModelObjectLabel.h"
#include "JXPScoreTable.h"
#include "actions/FadeTo.h"
#include "label/LabelBMFont.h"

#include "JXPObjectImage.h"
#include "JXTruncate.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace {

// The group of a record that "Score Type" names, as a number.
template <class Pick>
double pickGroup(const JXPScoreRecord& record, const std::string& scoreType, Pick pick)
{
    if (scoreType == "kScoreDistance") {
        return static_cast<double>(pick(record.distance));
    }
    if (scoreType == "kScorePoints") {
        return static_cast<double>(pick(record.points));
    }
    // Any other score type, an empty one included, reads the coins.
    return static_cast<double>(pick(record.coins));
}

}  // namespace

double scoreValue(const JXModelObjectLabel& model)
{
    const std::string& world = model.getWorld();
    const std::string& scoreType = model.getScoreType();
    const std::string& amount = model.getAmount();
    // An empty world is the global record, as "kGlobal" is.
    const bool global = world == "kGlobal" || world.empty();
    const JXPScoreRecord record = world == "kCurrentWorld" ? JXPScoreTable::getCurrentRecord()
                                  : global                 ? JXPScoreTable::getRecord("")
                                                           : JXPScoreTable::getRecord(world);
    // Best and total come from the chosen record even when it is the global one; only the
    // remaining amount goes on to the summing branch.
    if (amount == "kScoreBest") {
        return pickGroup(record, scoreType, [](const auto& group) { return group.best; });
    }
    if (amount == "kScoreTotal") {
        return pickGroup(record, scoreType, [](const auto& group) { return group.total; });
    }
    if (global) {
        // The current play of the whole game: the sum over the named worlds.
        if (scoreType == "kScoreDistance") {
            return JXPScoreTable::sumDistance();
        }
        return scoreType == "kScorePoints" ? JXPScoreTable::sumPoints() : JXPScoreTable::sumCoins();
    }
    return pickGroup(record, scoreType, [](const auto& group) { return group.value; });
}

std::string scoreText(double value)
{
    std::ostringstream text;
    // Without std::fixed a large score such as 1234567 would be written with an exponent.
    text << std::fixed << std::setprecision(0) << value;
    return text.str();
}

JXPObjectText::JXPObjectText(const std::shared_ptr<JXModelObjectLabel>& model)
    : JXPObject(model)
    , m_labelModel(model)
{
}

JXPObjectText* JXPObjectText::create(const std::shared_ptr<JXModelObjectLabel>& model)
{
    if (!model) {
        return nullptr;
    }
    auto* text = new JXPObjectText(model);
    text->init();
    text->autorelease();
    text->setType(kTextKindBits);
    if (fw::LabelBMFont* label = model->createLabel()) {
        text->addChild(label, model->getZDepth(), kTextTag);
    }
    text->createJsObject("Label");
    return text;
}

// The cast of a null child is null too, so a missing node and a node of another type both read as
// no label.
fw::LabelBMFont* JXPObjectText::getLabel() const { return dynamic_cast<fw::LabelBMFont*>(getChildByTag(kTextTag)); }

void JXPObjectText::setText(const std::string& text)
{
    if (fw::LabelBMFont* label = getLabel()) {
        label->setString(text);
    }
}

void JXPObjectText::setGlobalZOrder(float globalZOrder)
{
    fw::Node::setGlobalZOrder(globalZOrder);
    // The order is handed to the label's present children; one added later keeps its own until the
    // next call.
    if (fw::Node* label = getChildByTag(kTextTag)) {
        for (fw::Node* child : label->getChildren()) {
            child->setGlobalZOrder(globalZOrder);
        }
    }
}

void JXPObjectText::setPositionOffset(const fw::Vec2& offset)
{
    // The old offset is taken out before the new one goes in, so calls do not add up: at x 100
    // with offset 20, a new offset of 50 gives 130.
    setPosition(getPosition() - m_positionOffset + offset);
    m_positionOffset = offset;
}

fw::Rect JXPObjectText::getBoundingBox() const { return childrenBoundingBox(*this); }

void JXPObjectText::update(float dt)
{
    m_elapsed += dt;
    const float autohide = m_labelModel->getAutohide();
    // An autohide of 0 or less never fades. m_autohidden latches, so the fade starts once, and
    // resetTimer does not bring the text back because it only zeroes the elapsed time.
    if (autohide > 0.0f && isVisible() && !m_autohidden && m_elapsed >= autohide) {
        for (fw::Node* child : getChildren()) {
            child->runAction(fw::FadeTo::create(kAutohideFade, 0));
        }
        m_autohidden = true;
    }
    fw::LabelBMFont* label = getLabel();
    if (label) {
        applyModel(*label);
    }
    std::string text;
    // For these two actions a text given through setText lasts only until the next update.
    if (label && currentText(text)) {
        label->setString(text);
    }
}

void JXPObjectText::applyModel(fw::LabelBMFont& label)
{
    label.setColor(m_color);
    setRotation(m_labelModel->getRotation(m_elapsed, m_animationState));
    const fw::Vec2 scale = m_labelModel->getScale(m_elapsed, m_animationState);
    setScaleX(scale.x);
    setScaleY(scale.y);
    // The model's place overwrites the position, so the offset has to be added again here or it
    // would be lost.
    setPosition(m_positionOffset + (m_labelModel->isStickToEdge()
                                        ? m_labelModel->getAnchoredPosition(m_elapsed, m_animationState)
                                        : m_labelModel->getPosition(m_elapsed, m_animationState)));
    // Once the fade has begun the opacity belongs to the FadeTo action; writing the model's value
    // would undo it every frame.
    if (!m_autohidden) {
        // Clamped first, so the byte conversion gets 0 to 255: model opacity 0.5 with object
        // opacity 0.5 hands it 63.75.
        const float opacity =
            std::clamp(m_labelModel->getOpacity(m_elapsed, m_animationState) * getObjectOpacity(), 0.0f, 1.0f);
        label.setOpacity(truncateTo<std::uint8_t>(opacity * 255.0f));
    }
}

bool JXPObjectText::currentText(std::string& text) const
{
    const std::string& action = m_labelModel->getAction();
    if (action == "kScoreVector") {
        text = scoreText(scoreValue(*m_labelModel));
        return true;
    }
    if (action == "kLoadingCounter") {
        text = std::to_string(static_cast<unsigned>(JXModelController::getInstance()->getLoadingProgress()));
        return true;
    }
    return false;
}
