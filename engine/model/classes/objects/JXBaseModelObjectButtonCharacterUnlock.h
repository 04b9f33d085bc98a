#pragma once
// Generated half of the character-unlock button: the character it unlocks ("Character", the id of
// a character asset as decimal text) and whether it shows only while that character is in play.
#include "JXModelObjectButton.h"

#include <string>

class JXAttributeBool;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectButtonCharacterUnlock : public JXModelObjectButton {
public:
    const std::string& getCharacter() const;
    bool isShowWhenSelected() const;

protected:
    explicit JXBaseModelObjectButtonCharacterUnlock(const std::string& name);
    JXBaseModelObjectButtonCharacterUnlock(const JXBaseModelObjectButtonCharacterUnlock& source);

private:
    static const JXAttributeRow<JXBaseModelObjectButtonCharacterUnlock> kAttributes[];

    JXAttributeStringList* m_character = nullptr;
    JXAttributeBool* m_showWhenSelected = nullptr;
};
