#include "JXModelObjectGroup.h"

#include "JXModelObjectAssetCharacter.h"

namespace {
bool isCharacterObject(const std::shared_ptr<JXModel>& child)
{
    return modelCastExact<JXModelObjectAssetCharacter>(child) != nullptr;
}
}  // namespace

void JXModelObjectGroup::childAdded(const std::shared_ptr<JXModel>& child)
{
    JXBaseModelObjectGroup::childAdded(child);
    if (isCharacterObject(child)) {
        ++m_characterCount;
    }
}

void JXModelObjectGroup::childRemoved(const std::shared_ptr<JXModel>& child)
{
    JXBaseModelObjectGroup::childRemoved(child);
    if (isCharacterObject(child)) {
        --m_characterCount;
    }
}

void JXModelObjectGroup::childrenCleared(int value)
{
    JXBaseModelObjectGroup::childrenCleared(value);
    m_characterCount = 0;
}
