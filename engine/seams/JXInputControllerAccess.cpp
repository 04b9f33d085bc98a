/*
 * Keeps two independent pieces of process-wide state: the function that yields the controller, and
 * the lists of buttons by key. The registry therefore works before a controller function is
 * installed.
 */
#include "JXInputControllerAccess.h"

#include <algorithm>
#include <map>

namespace {

JXInputControllerAccess::CurrentControllerFunction g_currentController = nullptr;

// The pointers are not owned: a button must be unregistered from each of its keys before it is
// destroyed, or keyButtonsOf hands out a dangling pointer.
std::map<int, std::vector<JXPObjectButton*>>& keyButtons()
{
    static std::map<int, std::vector<JXPObjectButton*>> registry;
    return registry;
}

}  // namespace

void JXInputControllerAccess::install(CurrentControllerFunction current) { g_currentController = current; }

JXInputControllerAccess* JXInputControllerAccess::getInstance()
{
    return g_currentController ? g_currentController() : nullptr;
}

void JXInputControllerAccess::registerKeyButton(int qtKey, JXPObjectButton* button)
{
    keyButtons()[qtKey].push_back(button);
}

void JXInputControllerAccess::unregisterKeyButton(int qtKey, JXPObjectButton* button)
{
    const auto found = keyButtons().find(qtKey);
    if (found == keyButtons().end()) {
        return;
    }
    std::vector<JXPObjectButton*>& buttons = found->second;
    // With A, B, A registered, removing A leaves B alone. An emptied list stays in the map and
    // counts as 0.
    buttons.erase(std::remove(buttons.begin(), buttons.end(), button), buttons.end());
}

std::size_t JXInputControllerAccess::countKeyButtons(int qtKey)
{
    const auto found = keyButtons().find(qtKey);
    return found == keyButtons().end() ? 0 : found->second.size();
}

std::vector<JXPObjectButton*> JXInputControllerAccess::keyButtonsOf(int qtKey)
{
    const auto found = keyButtons().find(qtKey);
    return found == keyButtons().end() ? std::vector<JXPObjectButton*>() : found->second;
}
