#pragma once
// When a unit on the 2D game field wakes up and falls asleep again, and at which distances
// (scene points) from the character.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeFloat;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelComponentWakeup : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentWakeup, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentWakeup)

public:
    static std::shared_ptr<JXModelComponentWakeup> create()
    {
        return makeModel<JXModelComponentWakeup>("Wake Up");
    }

    // "Wake Up" and "Sleep": the choices as texts, empty by default.
    std::string getWakeUp() const;
    float getWakeupDistance() const;
    std::string getSleep() const;
    float getSleepDistance() const;

protected:
    explicit JXModelComponentWakeup(const std::string& name);
    JXModelComponentWakeup(const JXModelComponentWakeup& source);

private:
    static const JXAttributeRow<JXModelComponentWakeup> kAttributes[];

    JXAttributeStringList* m_wakeUp = nullptr;
    JXAttributeFloat* m_wakeupDistance = nullptr;
    JXAttributeStringList* m_sleep = nullptr;
    JXAttributeFloat* m_sleepDistance = nullptr;
};
