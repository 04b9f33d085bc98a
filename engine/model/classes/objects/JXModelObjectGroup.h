#pragma once
// The group of a level section (see JXBaseModelObjectGroup), which counts its character children.
#include "JXBaseModelObjectGroup.h"

#include <cstdint>
#include <memory>
#include <string>

class JXModelObjectGroup : public JXBaseModelObjectGroup {
    JX_MODEL_IDENTITY(JXModelObjectGroup, JXBaseModelObjectGroup)
    JX_MODEL_CLONE(JXModelObjectGroup)

public:
    static std::shared_ptr<JXModelObjectGroup> create()
    {
        return makeModel<JXModelObjectGroup>("My Group Layer");
    }

    // After the compound's own handling, a child of exactly the class JXModelObjectAssetCharacter
    // counts one up or down; clearing the children sets the count to 0.
    void childAdded(const std::shared_ptr<JXModel>& child) override;
    void childRemoved(const std::shared_ptr<JXModel>& child) override;
    void childrenCleared(int value) override;

    // Children that are exactly character objects; not saved.
    std::int32_t getCharacterCount() const { return m_characterCount; }

protected:
    explicit JXModelObjectGroup(const std::string& name) : JXBaseModelObjectGroup(name) {}
    // The count starts at 0: it follows the children as they are copied in.
    JXModelObjectGroup(const JXModelObjectGroup& source) : JXBaseModelObjectGroup(source) {}

private:
    std::int32_t m_characterCount = 0;
};
