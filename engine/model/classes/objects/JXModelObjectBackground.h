/*
 * Describes one background layer: an image, a speed, a tiling offset and a rotation flag, each
 * kept in an attribute and read through a getter. The image also serves as the layer's display
 * model.
 */
#pragma once
// A sprite layer of a 2D game field, scrolled by the field at its own speed.
#include "JXModelObject.h"

#include <memory>
#include <string>

// Declarations are enough because only pointers are stored; code that reads the attributes needs
// their full headers.
class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeSprite;
template <class Model> class JXAttributeRow;

class JXModelObjectBackground : public JXModelObject {
    JX_MODEL_IDENTITY(JXModelObjectBackground, JXModelObject)
    JX_MODEL_CLONE(JXModelObjectBackground)

public:
    static std::shared_ptr<JXModelObjectBackground> create()
    {
        return makeModel<JXModelObjectBackground>("Untitled");
    }

    std::shared_ptr<JXModelSpriteContainer> getImage() const;
    float getSpeed() const;
    float getTilingOffset() const;
    bool isFixedRotation() const;

    // The container held by "Image".
    std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const override { return getImage(); }

protected:
    explicit JXModelObjectBackground(const std::string& name);
    JXModelObjectBackground(const JXModelObjectBackground& source);

private:
    static const JXAttributeRow<JXModelObjectBackground> kAttributes[];

    // These start null and are set in the constructors. They aren't copied between layers, as a
    // copied address would point to the source's attribute.
    JXAttributeSprite* m_image = nullptr;
    JXAttributeFloat* m_speed = nullptr;
    JXAttributeFloat* m_tilingOffset = nullptr;
    JXAttributeBool* m_fixedRotation = nullptr;
};
