#pragma once
// Reference to an animation model (TAnimation) with the animation's loop flag. Copies refer to a
// deep clone of the target, so that a copied model owns its own animation. TAnimation answers
// getLoop() with its "Loop" value.
//
// The sprite-container record (getSpriteContainer, setSpriteContainer) joins with the sprite
// models.
#include "JXBaseAttributeModel.h"

template <class TAnimation>
class JXBaseAttributeAnimation : public JXBaseAttributeModel<TAnimation> {
public:
    JXBaseAttributeAnimation(std::string_view name, JXModel* owner, int kind = 0)
        : JXBaseAttributeModel<TAnimation>(name, owner, kind)
    {
    }
    JXBaseAttributeAnimation(std::string_view name, JXModel* owner, const JXBaseAttributeAnimation& source)
        : JXBaseAttributeModel<TAnimation>(name, owner, source)
        , m_loop(source.m_loop)
    {
        this->cloneTarget();
    }

    bool getLoop() const { return m_loop; }

    // After the reference is restored, the loop flag follows the target's "Loop".
    void unpackConnections(const JXMessagePackMap& map) override
    {
        JXBaseAttributeModel<TAnimation>::unpackConnections(map);
        if (const auto& target = this->getValue()) {
            m_loop = target->getLoop();
        }
    }

private:
    bool m_loop = true;
};
