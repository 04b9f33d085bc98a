#pragma once
// Generated half of the unlocker: an invisible placed object that unlocks something when a screen
// holding it builds its objects. "Unlock Type" is "kButtonUnlock" or "kCharacterUnlock" (any other
// text unlocks nothing); "Object" names what it unlocks: a button model's name, "kUnlockCurrent" or
// "kUnlockNext" for buttons, a character asset's name for characters. 60 x 60 in content, with no
// display model and no collision shape.
#include "JXModelObject.h"

#include <memory>
#include <string>

class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectUnlocker : public JXModelObject {
public:
    const std::string& getUnlockType() const;
    const std::string& getObject() const;

    fw::Size getContentSize(float time) const override;

protected:
    explicit JXBaseModelObjectUnlocker(const std::string& name);
    JXBaseModelObjectUnlocker(const JXBaseModelObjectUnlocker& source);

private:
    static const JXAttributeRow<JXBaseModelObjectUnlocker> kAttributes[];

    JXAttributeStringList* m_unlockType = nullptr;
    JXAttributeStringList* m_object = nullptr;
};
