#pragma once
// Generated half of the image object: a sprite container placed on a screen; also the base of
// every button.
#include "JXModelObject.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeSprite;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectImage : public JXModelObject {
public:
    JXAttributeSprite* getImageAttribute() const { return m_image; }
    std::shared_ptr<JXModelSpriteContainer> getImage() const;
    float getAutohide() const;
    bool isStickToEdge() const;
    bool isAdditiveBlending() const;
    // Not silent: the container is stored and reported.
    void setImage(const std::shared_ptr<JXModelSpriteContainer>& image);
    // A different value is stored and reported with change kind 0.
    void setStickToEdge(bool stickToEdge);

    // The container held by "Image".
    std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const override;
    // A new object name is given to the shown container too, so that both keep one name.
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

protected:
    explicit JXBaseModelObjectImage(const std::string& name);
    JXBaseModelObjectImage(const JXBaseModelObjectImage& source);

    // For kinds that rename "Image": their copies bind it again under the new name.
    void bindImage(JXAttributeSprite* image) { m_image = image; }

private:
    static const JXAttributeRow<JXBaseModelObjectImage> kAttributes[];

    JXAttributeSprite* m_image = nullptr;
    JXAttributeFloat* m_autohide = nullptr;
    JXAttributeBool* m_stickToEdge = nullptr;
    JXAttributeBool* m_additiveBlending = nullptr;
};
