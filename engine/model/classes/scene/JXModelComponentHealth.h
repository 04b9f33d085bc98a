#pragma once
// Health of an asset or a character: hit points, lives and what plays when damage is taken. The
// runtime health component, the 2D game field and the end of loading read it.
#include "JXModelComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class JXAttributeAnimation;
class JXAttributeFloat;
class JXAttributeSound;
template <class Model> class JXAttributeRow;

class JXModelComponentHealth : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentHealth, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentHealth)

public:
    static std::shared_ptr<JXModelComponentHealth> create()
    {
        return makeModel<JXModelComponentHealth>("Health");
    }

    // "Health" and "Lives" truncated toward zero.
    int getHealth() const;
    int getLives() const;
    // "Death Delay", seconds.
    float getDeathDelay() const;
    // Null in a copy whose source lost the attribute.
    JXAttributeAnimation* getTakingDamageAnimation() const { return m_takingDamageAnimation; }
    JXAttributeSound* getTakingDamageSound() const { return m_takingDamageSound; }

    // Lives left in the running game: not an attribute (never saved, never reported). The end of
    // loading and the 2D game field set it from getLives; a game over takes one.
    std::int32_t livesLeft = 1;

protected:
    explicit JXModelComponentHealth(const std::string& name);
    // The copy starts with one life left, whatever the source has used up.
    JXModelComponentHealth(const JXModelComponentHealth& source);

private:
    static const JXAttributeRow<JXModelComponentHealth> kAttributes[];

    JXAttributeAnimation* m_takingDamageAnimation = nullptr;
    JXAttributeSound* m_takingDamageSound = nullptr;
    JXAttributeFloat* m_deathDelay = nullptr;
    JXAttributeFloat* m_health = nullptr;
    JXAttributeFloat* m_lives = nullptr;
};
