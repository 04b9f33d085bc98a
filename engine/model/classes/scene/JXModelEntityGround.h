#pragma once
// The ground of a 3D scene: its kind ("Ground Type": "kNoGround" shows nothing and builds no body,
// "kNoTexture" draws without texture, any other text draws "Texture"), its colour (components 0 to
// 255), the texture's repetition and offset, and its half extents "Width" and "Length" in model
// units (0 to 300; both 0 make an endless plane). The ground's runtime reads the values through
// the getters and the attributes by name when they change.
#include "JXModelEntity.h"

#include "base/Color.h"
#include "base/Vec2.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeColor;
class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeSprite;
class JXAttributeStringList;
class JXModelSpriteContainer;
template <class Model> class JXAttributeRow;

class JXModelEntityGround : public JXModelEntity {
    JX_MODEL_IDENTITY(JXModelEntityGround, JXModelEntity)
    JX_MODEL_CLONE(JXModelEntityGround)

public:
    static std::shared_ptr<JXModelEntityGround> create()
    {
        return makeModel<JXModelEntityGround>("Ground");
    }

    std::string getGroundType() const;
    std::shared_ptr<JXModelSpriteContainer> getTexture() const;
    fw::Color4F getColor() const;
    fw::Vec2 getTextureScale() const;
    fw::Vec2 getTextureOffset() const;
    bool isInfinite() const;
    float getLength() const;
    float getWidth() const;

protected:
    explicit JXModelEntityGround(const std::string& name);
    JXModelEntityGround(const JXModelEntityGround& source);

private:
    static const JXAttributeRow<JXModelEntityGround> kAttributes[];

    JXAttributeStringList* m_groundType = nullptr;
    JXAttributePoint* m_textureOffset = nullptr;
    JXAttributePoint* m_textureScale = nullptr;
    JXAttributeSprite* m_texture = nullptr;
    JXAttributeColor* m_color = nullptr;
    JXAttributeBool* m_infinite = nullptr;
    JXAttributeFloat* m_length = nullptr;
    JXAttributeFloat* m_width = nullptr;
    JXAttributeFloat* m_lengthHidden = nullptr;
    JXAttributeFloat* m_widthHidden = nullptr;
};
