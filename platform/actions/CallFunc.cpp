/*
 * Calls the stored function on each update, whatever the progress; an empty function is passed
 * over.
 */
#include "actions/CallFunc.h"

namespace fw {

CallFunc* CallFunc::create(const std::function<void()>& func) {
    auto* action = new CallFunc();
    action->_function = func;
    action->autorelease();
    return action;
}

void CallFunc::update(float t) {
    (void)t;
    if (_function) _function();
}

}  // namespace fw
