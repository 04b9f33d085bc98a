#pragma once
// Generated half of the power-up button: it grants the power-up named by "Powerup Selection" (the
// button's "Action" renamed; the power-up asset's id as decimal text) and shows the stored count
// of it, refilled over time up to "Max Refill".
#include "JXModelObjectButton.h"
#include "base/Vec2.h"

#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectButtonPowerup : public JXModelObjectButton {
public:
    // "Powerup Selection" read as a decimal integer; 0 when the text does not begin with a number.
    int getPowerupSelection() const;
    // The button acts on the press instead of the release.
    bool isForceActionOnPress() const;
    const std::string& getLayering() const;
    // "Layering" is "kAboveCharacter".
    bool isLayeringAboveCharacter() const;
    float getVisibilityThreshold() const;
    // Offset, scale and vertical spacing (below the button's centre) of the count and timer labels.
    fw::Vec2 getLabelOffset() const;
    float getLabelScale() const;
    float getLabelVerticalSpacing() const;
    // Applying the power-up does not use up the stored count.
    bool isUnlimitedUse() const;
    // Ceiling of the stored count.
    float getMaxRefill() const;
    // Interval of the time-based refill.
    float getRefillTimeout() const;
    // A starting game field raises the stored count to "Max Refill".
    bool isRefillAtStart() const;

protected:
    explicit JXBaseModelObjectButtonPowerup(const std::string& name);
    JXBaseModelObjectButtonPowerup(const JXBaseModelObjectButtonPowerup& source);

private:
    static const JXAttributeRow<JXBaseModelObjectButtonPowerup> kAttributes[];

    JXAttributeBool* m_forceActionOnPress = nullptr;
    JXAttributeStringList* m_layering = nullptr;
    JXAttributeFloat* m_visibilityThreshold = nullptr;
    JXAttributePoint* m_labelOffset = nullptr;
    JXAttributeFloat* m_labelScale = nullptr;
    JXAttributeFloat* m_labelVerticalSpacing = nullptr;
    JXAttributeBool* m_unlimitedUse = nullptr;
    JXAttributeFloat* m_maxRefill = nullptr;
    JXAttributeFloat* m_refillTimeout = nullptr;
    JXAttributeBool* m_refillAtStart = nullptr;
};
