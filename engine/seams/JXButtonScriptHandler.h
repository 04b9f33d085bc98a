#pragma once
// What a script gave a button as its "onClick": the value and the global of the script that gave
// it, the value called there with no arguments when the button is activated. The result and any
// failure are ignored (a throwing handler is reported by the script runtime, and the button goes
// on). The button owns whichever it is given and deletes it with itself. Main thread only.
//
// Implemented by the script class "Button" (JXScriptButton, script), which gives one to the button
// whose "onClick" a script sets; nothing is installed.
class JXButtonScriptHandler {
public:
    virtual ~JXButtonScriptHandler() = default;
    virtual void call() = 0;
};
