#pragma once
// A slide of the owner on an event: the outline it takes meanwhile, its animation and its sound.
// Unlike the jump and the move it starts without a collision polygon of its own.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeAnimation;
class JXAttributeShape;
class JXAttributeSound;
class JXAttributeStringList;
class JXModelSound;
template <class Model> class JXAttributeRow;

class JXModelComponentSlide : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentSlide, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentSlide)

public:
    static std::shared_ptr<JXModelComponentSlide> create()
    {
        return makeModel<JXModelComponentSlide>("Slide");
    }

    // The sound model of "Slide Sound"; empty when none.
    std::shared_ptr<JXModelSound> getSlideSound() const;
    // Null in a copy whose source lost the attribute.
    JXAttributeShape* getCollisionShapeAttribute() const { return m_collisionShape; }

protected:
    explicit JXModelComponentSlide(const std::string& name);
    JXModelComponentSlide(const JXModelComponentSlide& source);

private:
    static const JXAttributeRow<JXModelComponentSlide> kAttributes[];

    JXAttributeShape* m_collisionShape = nullptr;
    JXAttributeAnimation* m_animation = nullptr;
    JXAttributeStringList* m_event = nullptr;
    JXAttributeSound* m_slideSound = nullptr;
};
