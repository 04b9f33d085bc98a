#pragma once
// The forward speed of a 2D game field that moves on by itself: where it starts, its limit and
// how fast it grows; a game screen that holds one reads its values instead of its own.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelComponentForcedMovement : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentForcedMovement, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentForcedMovement)

public:
    static std::shared_ptr<JXModelComponentForcedMovement> create()
    {
        return makeModel<JXModelComponentForcedMovement>("Forced Movement");
    }

    // "Froce Min": the key is spelled so in every saved game.
    float getForceMin() const;
    float getForceMax() const;
    float getForceIncrease() const;

protected:
    explicit JXModelComponentForcedMovement(const std::string& name);
    JXModelComponentForcedMovement(const JXModelComponentForcedMovement& source);

private:
    static const JXAttributeRow<JXModelComponentForcedMovement> kAttributes[];

    JXAttributeFloat* m_forceMin = nullptr;
    JXAttributeFloat* m_forceMax = nullptr;
    JXAttributeFloat* m_forceIncrease = nullptr;
};
