#pragma once
// Reference to an animation model. Copies refer to a deep clone of the target; the attribute also
// records the sprite container it last built its animation from.
#include "JXBaseAttributeAnimation.h"
#include "JXModelAnimation.h"

#include <memory>
#include <string>

class JXModelSpriteContainer;

class JXAttributeAnimation : public JXBaseAttributeAnimation<JXModelAnimation> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeAnimation)

public:
    JXAttributeAnimation(std::string_view name, JXModel* owner, int kind = 0)
        : JXBaseAttributeAnimation<JXModelAnimation>(name, owner, kind)
    {
    }
    // The copy's container record stays empty.
    JXAttributeAnimation(std::string_view name, JXModel* owner, const JXAttributeAnimation& source)
        : JXBaseAttributeAnimation<JXModelAnimation>(name, owner, source)
    {
    }

    virtual std::shared_ptr<JXModelSpriteContainer> getSpriteContainer() const { return m_spriteContainer; }
    // Rebuilds the referenced animation to show the container: its objects are removed (or a new
    // registered animation with "Duration" 3 is made when there is none), then one image object
    // showing the container becomes its child and "Duration" becomes frames / 30 s. Reports.
    void setSpriteContainer(const std::shared_ptr<JXModelSpriteContainer>& container);

private:
    std::shared_ptr<JXModelSpriteContainer> m_spriteContainer;
};
