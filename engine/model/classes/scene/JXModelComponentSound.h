#pragma once
// A sound an entity plays while "Enable" (spelled so in the data) is on, at "Volume" 0 to 1,
// looped or once, overlapping its earlier playbacks or not.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeSound;
class JXModelSound;
template <class Model> class JXAttributeRow;

class JXModelComponentSound : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentSound, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentSound)

public:
    static std::shared_ptr<JXModelComponentSound> create()
    {
        return makeModel<JXModelComponentSound>("Sound");
    }

    // Empty when "Sound" refers to no sound model.
    std::shared_ptr<JXModelSound> getSound() const;
    float getVolume() const;
    bool isLooped() const;
    bool isOverlapping() const;

protected:
    explicit JXModelComponentSound(const std::string& name);
    JXModelComponentSound(const JXModelComponentSound& source);

private:
    static const JXAttributeRow<JXModelComponentSound> kAttributes[];

    JXAttributeSound* m_sound = nullptr;
    JXAttributeBool* m_enable = nullptr;
    JXAttributeBool* m_looped = nullptr;
    JXAttributeBool* m_overlapping = nullptr;
    JXAttributeFloat* m_volume = nullptr;
};
