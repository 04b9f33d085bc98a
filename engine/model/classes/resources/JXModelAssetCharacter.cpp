/*
 * Queries the model controller anew on each call and turns a list position into a model id; a
 * position stays meaningful only while the store's characters keep their order.
 */
#include "JXModelAssetCharacter.h"

#include "JXModelController.h"

std::vector<std::shared_ptr<JXModelAssetCharacter>> getCharacterList()
{
    return JXModelController::getInstance()->getModels<JXModelAssetCharacter>();
}

std::optional<std::uint32_t> getCharacterIdAt(int position)
{
    const std::vector<std::shared_ptr<JXModelAssetCharacter>> characters = getCharacterList();
    if (position < 0 || static_cast<std::size_t>(position) >= characters.size()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(characters[static_cast<std::size_t>(position)]->getId());
}
