#pragma once
// What a script gave a button as its "onClick": the value and the global of the script that gave
// it, the value called there with no arguments when the button is activated. The result and any failure are
// ignored (a throwing handler is reported by the script runtime, and the button goes on). The
// script class "Button" makes the SpiderMonkey implementation; the button owns whichever it is
// given and deletes it with itself. Main thread only.
class JXButtonScriptHandler {
public:
    virtual ~JXButtonScriptHandler() = default;
    virtual void call() = 0;
};
