#pragma once
// The unit actor as user interfaces show it: it holds its own sprite container, which is neither
// a child of the asset nor saved with it.
#include "JXModelAssetUnitActor.h"

#include <memory>

class JXModelAssetUnitActorUi : public JXModelAssetUnitActor {
    JX_MODEL_IDENTITY(JXModelAssetUnitActorUi, JXModelAssetUnitActor)
    JX_MODEL_CLONE(JXModelAssetUnitActorUi)

public:
    static std::shared_ptr<JXModelAssetUnitActorUi> create()
    {
        return makeModel<JXModelAssetUnitActorUi>("");
    }

    std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const override { return m_displayContainer; }

protected:
    // A new container with one new sprite as its only frame; neither is registered.
    explicit JXModelAssetUnitActorUi(const std::string& name);
    // A deep clone of the source's container, registered when the source's container is.
    JXModelAssetUnitActorUi(const JXModelAssetUnitActorUi& source);

private:
    std::shared_ptr<JXModelSpriteContainer> m_displayContainer;
};
