#pragma once
// Reports one keyboard key as "Pressed" (true on its press, false on its release) and "Released"
// (true on its release, after "Pressed" false), a release only of a press the component saw: a key
// held before it existed (pressed on the screen before) is let go silently. Keys held through a
// restart of its 3D screen are pressed into the new component by the new screen ("Pressed" true).
// While the screen is paused no key counts (no signal could go out): the screen lets go of a key
// let go then as it resumes, and presses a key pressed then and still held at its first update
// after the resume. The key is the model's "Button", an editor key id
// (Qt's numbering), looked up in editorKeyToKeyCode at every event: an id outside the table makes
// the component inert. The keyboard listener is registered at construction with priority 1.
// Without a compound (a 2D owner) nothing is sent. Main thread only.
#include "JXComponent.h"
#include "JXPObjectKeyHandler.h"

#include <map>
#include <set>

// Editor key id -> framework key code, for the 84 keys a key button may name: printable keys
// under the id of their upper-case character (letters give the framework's lower-case letter
// codes 124 to 149), the others under 0x01000000 + n. Complete before main; never changed.
extern const std::map<int, int> editorKeyToKeyCode;

class JXComponentKeyButton : public JXComponent, public JXPObjectKeyHandler {
public:
    JXComponentKeyButton();
    ~JXComponentKeyButton() override;

    void keyPressed(int keyCode, fw::Event* event) override;
    void keyReleased(int keyCode, fw::Event* event) override;

private:
    // The framework code of the model's "Button"; -1 when the id is not in the table.
    int buttonKeyCode() const;
    void send(const char* output, bool value);

    std::set<int> pressedKeys;  // the framework codes of the keys whose press this component saw
};
