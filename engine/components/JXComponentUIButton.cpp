/*
 * Chooses one input source from the model's designation and turns its presses and releases into
 * signals. Touches come through the listener interface, control buttons through callbacks on the
 * shared input controller. Those callbacks report every control, so each one is filtered by model
 * type and name before anything is sent. The controller is retained from registration to
 * destruction, so that the callbacks can be taken back from the same object.
 */
#include "JXComponentUIButton.h"

#include "JXAttributeBool.h"
#include "JXCompound.h"
#include "JXInputControllerAccess.h"
#include "JXModelComponentUIButton.h"
#include "JXModelObjectButtonControl.h"
#include "JXObjectModelHolder.h"

namespace {

const std::string kNoSource = "kNone";
const std::string kScreenSource = "kScreen";

std::string designationOf(const std::shared_ptr<JXModel>& model)
{
    const auto button = modelCast<JXModelComponentUIButton>(model);
    return button ? button->getUIButtons() : std::string();
}

}  // namespace

JXComponentUIButton::JXComponentUIButton() = default;

JXComponentUIButton::~JXComponentUIButton()
{
    if (controller) {
        // The callbacks capture this component, so they must go before it does, and while the
        // reference still keeps the controller alive.
        controller->removeActionCallbacks(this);
        controller->release();
        controller = nullptr;
    }
}

void JXComponentUIButton::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    // The port table is filled only when the compound attaches the component: read the model.
    if (const auto button = modelCast<JXModelComponentUIButton>(model)) {
        const JXBaseAttribute* enabledPort = button->getAttribute("Enabled");
        // A linked port leaves `enabled` false until its first signal, whatever value the model
        // stores.
        if (enabledPort && enabledPort->getLinks().empty()) {
            enabled = button->isEnabled();
        }
    }
    const std::string source = designationOf(model);
    if (source == kNoSource) {
        return;
    }
    if (source == kScreenSource) {
        registerTouchListener(1);
        return;
    }
    registerControlCallbacks();
}

void JXComponentUIButton::registerControlCallbacks()
{
    // A second initWithModel keeps the first registration; another one would report each press
    // twice and retain the controller again.
    if (controller) {
        return;
    }
    controller = JXInputControllerAccess::getInstance();
    if (!controller) {
        return;
    }
    controller->retain();
    // Passing this component as the owner is what lets the destructor remove both callbacks with
    // one call.
    controller->addActionCallback(
        kControlPressedAction, this, [this](fw::Node* node) { onControlPressed(node); }, 0);
    controller->addActionCallback(
        kControlReleasedAction, this, [this](fw::Node* node) { onControlReleased(node); }, 0);
}

void JXComponentUIButton::send(const char* output, bool value)
{
    if (JXCompound* compound = getCompound()) {
        compound->emitSignalBool(this, getAttribute(output), value);
    }
}

void JXComponentUIButton::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    if (isAttributeNamed(port, "Enabled")) {
        enabled = value;
    }
}

bool JXComponentUIButton::onTouchBegan(fw::Touch*, fw::Event*)
{
    // Refusing the touch also means that its end is not delivered here, so no release is sent
    // without a press.
    if (!enabled) {
        return false;
    }
    send("Pressed", true);
    return true;
}

void JXComponentUIButton::onTouchMoved(fw::Touch*, fw::Event*) {}

void JXComponentUIButton::onTouchEnded(fw::Touch*, fw::Event*)
{
    send("Pressed", false);
    send("Released", true);
}

std::string JXComponentUIButton::controlNameOf(const std::string& designation)
{
    // Only the first "-" separates: "A-B-C" gives "B-C".
    const std::size_t dash = designation.find('-');
    if (dash == std::string::npos) {
        return designation;
    }
    // For "3-Jump" followed by a line feed and more text, the dash is at 1 and the line end at 6,
    // so 4 characters from index 2 give "Jump". A line break before the dash is not considered.
    const std::size_t lineEnd = designation.find_first_of("\r\n", dash + 1);
    return designation.substr(dash + 1, lineEnd == std::string::npos ? std::string::npos : lineEnd - dash - 1);
}

bool JXComponentUIButton::isOwnControl(fw::Node* node) const
{
    if (!enabled || !node) {
        return false;
    }
    // The exact cast turns away models of derived classes too, not only unrelated ones.
    const auto control = modelCastExact<JXModelObjectButtonControl>(JXObjectModelHolder::modelOf(node));
    // The name is worked out from the current model at each event, so no copy has to be kept in
    // step.
    return control && control->getName() == controlNameOf(designationOf(getModel()));
}

void JXComponentUIButton::onControlPressed(fw::Node* node)
{
    if (isOwnControl(node)) {
        send("Pressed", true);
    }
}

void JXComponentUIButton::onControlReleased(fw::Node* node)
{
    if (isOwnControl(node)) {
        // "Pressed" falls before "Released" rises, the same order as for a touch, so listeners
        // need not tell the sources apart.
        send("Pressed", false);
        send("Released", true);
    }
}
