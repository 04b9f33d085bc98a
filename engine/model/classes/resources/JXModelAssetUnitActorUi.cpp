#include "JXModelAssetUnitActorUi.h"

#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"

JXModelAssetUnitActorUi::JXModelAssetUnitActorUi(const std::string& name)
    : JXModelAssetUnitActor(name)
    , m_displayContainer(JXModelSpriteContainer::create())
{
    m_displayContainer->addChild(JXModelSprite::create());
}

// The copy owns a container of its own; it joins the store when the source's container is there.
JXModelAssetUnitActorUi::JXModelAssetUnitActorUi(const JXModelAssetUnitActorUi& source)
    : JXModelAssetUnitActor(source)
{
    if (source.m_displayContainer) {
        m_displayContainer = modelCastExact<JXModelSpriteContainer>(source.m_displayContainer->clone(true, true));
    }
}
