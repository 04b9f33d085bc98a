#pragma once
// The character asset (see JXBaseModelAssetCharacter).
#include "JXBaseModelAssetCharacter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class JXModelAssetCharacter : public JXBaseModelAssetCharacter {
    JX_MODEL_IDENTITY(JXModelAssetCharacter, JXBaseModelAssetCharacter)
    JX_MODEL_CLONE(JXModelAssetCharacter)

public:
    static std::shared_ptr<JXModelAssetCharacter> create()
    {
        return makeModel<JXModelAssetCharacter>("");
    }

protected:
    explicit JXModelAssetCharacter(const std::string& name) : JXBaseModelAssetCharacter(name) {}
    JXModelAssetCharacter(const JXModelAssetCharacter& source) : JXBaseModelAssetCharacter(source) {}
};

// The character list: the store's models of exact class JXModelAssetCharacter, in store order.
// The selected character is a position in it; the saved unlock flags are keyed by model id.
std::vector<std::shared_ptr<JXModelAssetCharacter>> getCharacterList();
// The model id of the character at that position of the list; none outside it.
std::optional<std::uint32_t> getCharacterIdAt(int position);
