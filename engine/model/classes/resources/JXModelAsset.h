#pragma once
// Base of every asset kind (character, obstacle, power-up, unit actor, actor): a compound with a
// collision outline ("Collision Shape") and a collision group ("Collision Group", a decimal text
// kept parsed as an integer), and the model that shows the asset on screen.
#include "JXModelCompound.h"
#include "base/Size.h"
#include "base/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>

class JXAttributeShape;
class JXAttributeStringList;
class JXModelPolygon;
class JXModelSpriteContainer;
template <class Model> class JXAttributeRow;

class JXModelAsset : public JXModelCompound {
    JX_MODEL_IDENTITY(JXModelAsset, JXModelCompound)
    JX_MODEL_CLONE(JXModelAsset)

public:
    static std::shared_ptr<JXModelAsset> create() { return makeModel<JXModelAsset>(""); }

    // The model's keys, then the collision group parsed again.
    void unpack(const JXMessagePackMap& map) override;
    // Observers and store first; a change of "Collision Group" parses it again.
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

    // The sprite container that shows the asset; empty for a plain asset.
    virtual std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const { return nullptr; }

    std::shared_ptr<JXModelPolygon> getCollisionShape() const;
    std::int32_t getCollisionGroupIndex() const { return m_collisionGroupIndex; }
    // False without a polygon or with one without points; else whether a physics shape can be
    // built from the outline at that scale.
    bool hasValidCollisionShape(float scaleX, float scaleY) const;
    // Makes sure the asset has a collision polygon (a new registered one, reported as a value
    // change of "Collision Shape") and appends the rectangle's corners to it.
    void addCollisionRectangle(const fw::Size& size, const fw::Vec2& offset);
    // The rectangle of the container's first frame around the container's offset.
    void addCollisionRectangleFromContainer(const std::shared_ptr<JXModelSpriteContainer>& container);

protected:
    explicit JXModelAsset(const std::string& name);
    // The collision group number is copied, not parsed again.
    JXModelAsset(const JXModelAsset& source);

private:
    static const JXAttributeRow<JXModelAsset> kAttributes[];

    void parseCollisionGroup();

    JXAttributeShape* m_collisionShape = nullptr;
    JXAttributeStringList* m_collisionGroup = nullptr;
    std::int32_t m_collisionGroupIndex = 0;
};
