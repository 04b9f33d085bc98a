#pragma once
// What the UI screen's unlock-character button and the character-unlock button need of the
// character-selector widget: showing a character, which one it shows, and trying to unlock it,
// all by position in the character list. The widget implements it; the screen finds it among the
// children of its object layer.
class JXCharacterSelectorAccess {
public:
    virtual ~JXCharacterSelectorAccess() = default;
    virtual void setCurrentIndex(int index) = 0;
    // The position of the character shown now.
    virtual int getCurrentIndex() const = 0;
    virtual void tryUnlock(int index) = 0;
};
