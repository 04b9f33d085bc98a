#include "JXComponentKeyButton.h"

#include "JXAttributeKey.h"
#include "JXAttributeTable.h"
#include "JXCompound.h"

namespace {

std::map<int, int> makeEditorKeyTable()
{
    std::map<int, int> table = {
        {0x20, 59}, {0x27, 67}, {0x2B, 71}, {0x2C, 72}, {0x2D, 73}, {0x2E, 74}, {0x2F, 75},
        {0x3A, 86}, {0x3B, 87}, {0x3D, 89},
        {0x5B, 119}, {0x5C, 120}, {0x5D, 121}, {0x5F, 122}, {0x7B, 150}, {0x7D, 152},
        // Escape, Tab, Backspace, Enter, Insert, Delete, Pause, Print.
        {0x01000000, 6}, {0x01000001, 8}, {0x01000003, 7}, {0x01000005, 164},
        {0x01000006, 20}, {0x01000007, 23}, {0x01000008, 1}, {0x01000009, 3},
        // Home, End, Left, Up, Right, Down, Page Up, Page Down.
        {0x01000010, 21}, {0x01000011, 24}, {0x01000012, 26}, {0x01000013, 28},
        {0x01000014, 27}, {0x01000015, 29}, {0x01000016, 22}, {0x01000017, 25},
        // Caps Lock, Num Lock, Scroll Lock, Menu.
        {0x01000024, 11}, {0x01000025, 30}, {0x01000026, 2}, {0x01000055, 18},
    };
    for (int digit = 0; digit < 10; ++digit) {
        table.emplace(0x30 + digit, 76 + digit);
    }
    for (int letter = 0; letter < 26; ++letter) {
        table.emplace(0x41 + letter, 124 + letter);
    }
    for (int function = 0; function < 12; ++function) {
        table.emplace(0x01000030 + function, 47 + function);
    }
    return table;
}

}  // namespace

const std::map<int, int> editorKeyToKeyCode = makeEditorKeyTable();

JXComponentKeyButton::JXComponentKeyButton()
{
    registerKeyListener(1);
}

JXComponentKeyButton::~JXComponentKeyButton() = default;

int JXComponentKeyButton::buttonKeyCode() const
{
    const auto found = editorKeyToKeyCode.find(attributeValue(getAttributeAs<JXAttributeKey>("Button")));
    return found != editorKeyToKeyCode.end() ? found->second : -1;
}

void JXComponentKeyButton::send(const char* output, bool value)
{
    if (JXCompound* compound = getCompound()) {
        compound->emitSignalBool(this, getAttribute(output), value);
    }
}

void JXComponentKeyButton::keyPressed(int keyCode, fw::Event*)
{
    // Nothing can be sent while the world is paused: the screen passes on the keys pressed and
    // let go meanwhile once it resumes.
    if (isScenePaused()) {
        return;
    }
    pressedKeys.insert(keyCode);
    if (keyCode == buttonKeyCode()) {
        send("Pressed", true);
    }
}

void JXComponentKeyButton::keyReleased(int keyCode, fw::Event*)
{
    if (isScenePaused()) {
        return;
    }
    const bool pressSeen = pressedKeys.erase(keyCode) != 0;
    if (pressSeen && keyCode == buttonKeyCode()) {
        send("Pressed", false);
        send("Released", true);
    }
}
