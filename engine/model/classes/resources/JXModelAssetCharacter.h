#pragma once
// The character asset (see JXBaseModelAssetCharacter).
#include "JXBaseModelAssetCharacter.h"

#include <memory>

class JXModelAssetCharacter : public JXBaseModelAssetCharacter {
    JX_MODEL_IDENTITY(JXModelAssetCharacter, JXBaseModelAssetCharacter)
    JX_MODEL_CLONE(JXModelAssetCharacter)

public:
    static std::shared_ptr<JXModelAssetCharacter> create()
    {
        return std::shared_ptr<JXModelAssetCharacter>(new JXModelAssetCharacter(""));
    }

protected:
    explicit JXModelAssetCharacter(const std::string& name) : JXBaseModelAssetCharacter(name) {}
    JXModelAssetCharacter(const JXModelAssetCharacter& source) : JXBaseModelAssetCharacter(source) {}
};
