#pragma once
// What the UI screen's unlock-character button needs of the character-selector widget: showing a
// character and trying to unlock it, both by position in the character list. The widget
// implements it; the screen finds it among the children of its object layer.
class JXCharacterSelectorAccess {
public:
    virtual ~JXCharacterSelectorAccess() = default;
    virtual void setCurrentIndex(int index) = 0;
    virtual void tryUnlock(int index) = 0;
};
