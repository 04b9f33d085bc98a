#pragma once
// The icons of a character in the character selector: regular, locked and selected.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeAnimation;
class JXModelAnimation;
template <class Model> class JXAttributeRow;

class JXModelComponentCharacterIcon : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentCharacterIcon, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentCharacterIcon)

public:
    static std::shared_ptr<JXModelComponentCharacterIcon> create()
    {
        return makeModel<JXModelComponentCharacterIcon>("Character Icon");
    }

    // The animation models of "Regular Icon", "Locked Icon" and "Selected Icon"; empty when none.
    std::shared_ptr<JXModelAnimation> getRegularIcon() const;
    std::shared_ptr<JXModelAnimation> getLockedIcon() const;
    std::shared_ptr<JXModelAnimation> getSelectedIcon() const;

protected:
    explicit JXModelComponentCharacterIcon(const std::string& name);
    JXModelComponentCharacterIcon(const JXModelComponentCharacterIcon& source);

private:
    static const JXAttributeRow<JXModelComponentCharacterIcon> kAttributes[];

    JXAttributeAnimation* m_regularIcon = nullptr;
    JXAttributeAnimation* m_lockedIcon = nullptr;
    JXAttributeAnimation* m_selectedIcon = nullptr;
};
