#pragma once
// Generated half of the character selector: the strip of selectable characters a UI screen shows,
// with its labels (font id as decimal text in "Label Name"), the look and sounds of unlocking and
// the spacing of the strip. Read by the character-selector widget.
#include "JXModelObject.h"

#include <memory>
#include <string>

class JXAttributeAnimation;
class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeSound;
class JXAttributeStringList;
class JXModelAnimation;
class JXModelSound;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectCharacterSelector : public JXModelObject {
public:
    // Whether the widget shows its second label.
    bool isLabelVisible() const;
    // Scene points between the labels and the strip.
    float getLabelVerticalSpacing() const;
    const std::string& getLabelName() const;
    // "Label Name" read as a decimal integer; 0 when it does not begin with a number.
    int getLabelFontId() const;
    std::shared_ptr<JXModelAnimation> getUnlockButton() const;
    std::shared_ptr<JXModelSound> getUnlockYes() const;
    std::shared_ptr<JXModelSound> getUnlockNo() const;
    std::shared_ptr<JXModelAnimation> getUnlockSuggestion() const;
    // Spacing of the characters of the strip.
    float getSpread() const;

protected:
    explicit JXBaseModelObjectCharacterSelector(const std::string& name);
    JXBaseModelObjectCharacterSelector(const JXBaseModelObjectCharacterSelector& source);

private:
    static const JXAttributeRow<JXBaseModelObjectCharacterSelector> kAttributes[];

    JXAttributeBool* m_labelVisibility = nullptr;
    JXAttributeFloat* m_labelVerticalSpacing = nullptr;
    JXAttributeStringList* m_labelName = nullptr;
    JXAttributeAnimation* m_unlockButton = nullptr;
    JXAttributeSound* m_unlockYes = nullptr;
    JXAttributeSound* m_unlockNo = nullptr;
    JXAttributeAnimation* m_unlockSuggestion = nullptr;
    JXAttributeFloat* m_spread = nullptr;
};
