/*
 * Holds a shared reference to a sprite container and also registers this attribute with that
 * container, so the pointer and the registration have to change together. Every replacement goes
 * through release and then registers again. Saving is split in two: pack and unpack carry the
 * flag, while the connection methods carry the container's id.
 */
#include "JXAttributeSprite.h"

#include "JXKeyNames.h"
#include "JXMessagePackMap.h"
#include "JXModelController.h"
#include "JXModelSpriteContainer.h"

JXAttributeSprite::JXAttributeSprite(std::string_view name, JXModel* owner, int kind)
    : JXAttribute(name, owner, kind)
{
}

JXAttributeSprite::JXAttributeSprite(std::string_view name, JXModel* owner, const JXAttributeSprite& source)
    : JXAttribute(name, owner, source)
    , m_container(source.m_container)
    , m_excludedFromAtlasState(source.m_excludedFromAtlasState)
{
    // Copying the pointer does not tell the container about this attribute, so the copy registers
    // itself; its destructor later removes that registration.
    if (m_container) {
        m_container->addReferencingAttribute(this);
        m_container->setExcludedFromAtlas(m_excludedFromAtlasState);
    }
}

JXAttributeSprite::~JXAttributeSprite()
{
    release();
}

void JXAttributeSprite::release()
{
    // The attribute is unregistered while the pointer still keeps the container alive. A second
    // call finds the pointer empty and does nothing.
    if (m_container) {
        m_container->removeReferencingAttribute(this);
        m_container.reset();
    }
}

void JXAttributeSprite::collectKeys() const
{
    JXAttribute::collectKeys();
    JXMessagePackMap::collectKey("excludedFromAtlasState");
    // Same condition as in packConnections, so the key is announced only when it will be written.
    if (m_container) {
        JXMessagePackMap::collectKey("value");
    }
}

void JXAttributeSprite::pack(JXMessagePackMap& map) const
{
    JXAttribute::pack(map);
    map.putBool("excludedFromAtlasState", m_excludedFromAtlasState);
}

void JXAttributeSprite::unpack(const JXMessagePackMap& map)
{
    static constinit const JXKey kExcludedFromAtlasState{"excludedFromAtlasState"};
    JXAttribute::unpack(map);
    map.getBool(kExcludedFromAtlasState, m_excludedFromAtlasState);
}

void JXAttributeSprite::packConnections(JXMessagePackMap& map) const
{
    JXAttribute::packConnections(map);
    if (m_container) {
        map.putUInt("value", static_cast<std::uint32_t>(m_container->getId()));
    }
}

void JXAttributeSprite::unpackConnections(const JXMessagePackMap& map)
{
    JXAttribute::unpackConnections(map);
    std::uint32_t id = 0;
    if (!map.getUInt(jxkeys::kValue, id)) {
        return;
    }
    auto container = JXModelController::getInstance()->getModel<JXModelSpriteContainer>(static_cast<std::int32_t>(id));
    if (container) {
        // Must come before setValue, which pushes the flag into the container; otherwise the flag
        // from the first pass would overwrite the container's own.
        m_excludedFromAtlasState = container->isExcludedFromAtlas();
        setValue(container, true);
    }
}

void JXAttributeSprite::setValue(const std::shared_ptr<JXModelSpriteContainer>& container, bool silent)
{
    // Held first: the old container may be the new one, and the caller's pointer may be ours.
    std::shared_ptr<JXModelSpriteContainer> next = container;
    release();
    m_container = std::move(next);
    if (m_container) {
        m_container->addReferencingAttribute(this);
        m_container->setExcludedFromAtlas(m_excludedFromAtlasState);
    }
    if (!silent) {
        valueChanged(kChangeValue);
    }
}

void JXAttributeSprite::setExcludedFromAtlasState(bool excluded)
{
    // The flag is kept even without a container, and setValue applies it to the next one.
    m_excludedFromAtlasState = excluded;
    if (m_container) {
        m_container->setExcludedFromAtlas(excluded);
    }
}
