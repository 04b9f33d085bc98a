/*
 * Splits a control text into kind, name and parameter, and turns these into callbacks on the input
 * controller. Connecting retains the controller only when something was registered, and
 * disconnecting undoes both, so the two belong in pairs. Matching a node uses only the name and
 * the type of the node's model.
 */
#include "JXControlDesignation.h"

#include "JXModelObjectButtonControl.h"
#include "JXModelObjectButtonSwitch.h"
#include "JXModelObjectSwipeControl.h"
#include "JXObjectModelHolder.h"

#include <vector>

namespace {

const std::string kButtonKind = "kButton";
const std::string kSwitchKind = "kSwitch";
const std::string kSwipeKind = "kSwipe";

// Yields at least one field, so the constructor may read the first without a check. An empty text
// gives one empty field, and a dash at the end gives an empty last field.
std::vector<std::string> splitAtDashes(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = text.find('-', start);
        fields.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) {
            return fields;
        }
        start = dash + 1;
    }
}

}  // namespace

JXControlDesignation::JXControlDesignation(const std::string& text)
{
    const std::vector<std::string> fields = splitAtDashes(text);
    kind = fields[0];
    if (fields.size() > 1) {
        name = fields[1];
    }
    // For "kSwipe-2" both name and parameter become "2", which registers action 15.
    parameter = fields.size() > 2 ? fields[2] : name;
}

bool JXControlDesignation::registerCallbacks(JXInputControllerAccess& controller, JXComponent* component,
                                             const JXInputControllerAccess::ActionCallback& pressed,
                                             const JXInputControllerAccess::ActionCallback& released) const
{
    if (kind == kButtonKind || kind == kSwitchKind) {
        // Only the exact text "0" is straight. A two-field "kButton-jump" has the parameter "jump"
        // and so gets the swapped order.
        const bool straight = parameter == "0";
        controller.addActionCallback(kPressedAction, component, straight ? pressed : released, 0);
        controller.addActionCallback(kReleasedAction, component, straight ? released : pressed, 0);
        return true;
    }
    // The range check keeps the sum below within actions 13 to 16. Only the first character
    // counts, so "2x" acts like "2".
    if (kind == kSwipeKind && !parameter.empty() && parameter[0] >= '0' && parameter[0] <= '3') {
        controller.addActionCallback(kFirstSwipeAction + (parameter[0] - '0'), component, pressed, 0);
        return true;
    }
    return false;
}

JXInputControllerAccess* JXControlDesignation::connect(JXComponent* component,
                                                       const JXInputControllerAccess::ActionCallback& pressed,
                                                       const JXInputControllerAccess::ActionCallback& released) const
{
    JXInputControllerAccess* controller = JXInputControllerAccess::getInstance();
    if (!controller || !registerCallbacks(*controller, component, pressed, released)) {
        return nullptr;
    }
    // Balanced by the release in disconnect. Nothing is retained on the failed path above, so a
    // null result needs no cleanup.
    controller->retain();
    return controller;
}

void JXControlDesignation::disconnect(JXInputControllerAccess*& controller, JXComponent* component)
{
    if (controller) {
        // The callbacks come off before the release, which may drop the last reference. Clearing
        // the caller's pointer makes a second call do nothing.
        controller->removeActionCallbacks(component);
        controller->release();
        controller = nullptr;
    }
}

bool JXControlDesignation::matches(const fw::Node* node) const
{
    const std::shared_ptr<JXModel> model = JXObjectModelHolder::modelOf(node);
    if (!model) {
        return false;
    }
    const bool control = modelCastExact<JXModelObjectButtonControl>(model) ||
                         modelCastExact<JXModelObjectButtonSwitch>(model) ||
                         modelCastExact<JXModelObjectSwipeControl>(model);
    return control && model->getName() == name;
}
