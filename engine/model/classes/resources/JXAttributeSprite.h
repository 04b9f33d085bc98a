#pragma once
// Reference to a sprite container (exactly JXModelSpriteContainer), saved as the container's id in
// the connections pass, with the flag that keeps the container's images out of the atlases. The
// flag is passed on to the container whenever the attribute refers to one.
#include "JXAttribute.h"

#include <memory>
#include <string>

class JXModelSpriteContainer;

class JXAttributeSprite : public JXAttribute {
    JX_ATTRIBUTE_IDENTITY(JXAttributeSprite)

public:
    JXAttributeSprite(std::string_view name, JXModel* owner, int kind = 0);
    // Refers to the source's container (and passes the copied flag on to it).
    JXAttributeSprite(std::string_view name, JXModel* owner, const JXAttributeSprite& source);
    ~JXAttributeSprite() override;

    void collectKeys() const override;
    // Base keys, then "excludedFromAtlasState" (always).
    void pack(JXMessagePackMap& map) const override;
    // An absent "excludedFromAtlasState" leaves the flag; a non-boolean raises the type error.
    void unpack(const JXMessagePackMap& map) override;
    // Base links, then "value" (the container's id) while a container is referenced.
    void packConnections(JXMessagePackMap& map) const override;
    // Takes the container only when the id names exactly a sprite container; the container's
    // "Excluded From Atlas" then wins over the flag read in the first pass. Reports nothing.
    void unpackConnections(const JXMessagePackMap& map) override;

    std::shared_ptr<JXModelSpriteContainer> getValue() const { return m_container; }
    // Goes through every step even for the container already referenced, and reports again
    // (unless silent). An empty container is accepted.
    void setValue(const std::shared_ptr<JXModelSpriteContainer>& container, bool silent = false);

    bool getExcludedFromAtlasState() const { return m_excludedFromAtlasState; }
    void setExcludedFromAtlasState(bool excluded);

private:
    void release();

    std::shared_ptr<JXModelSpriteContainer> m_container;
    bool m_excludedFromAtlasState = false;
};
