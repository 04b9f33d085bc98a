#pragma once
// Logic-graph node that fires "Timeout" once its time has run out; the time may vary at random
// around "Timer" (seconds) by the attribute's variance.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelComponentTimer : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentTimer, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentTimer)

public:
    static std::shared_ptr<JXModelComponentTimer> create()
    {
        return makeModel<JXModelComponentTimer>("Timer");
    }

    // "Timer" plus or minus its variance, one draw of the process-wide rand() per call.
    float getRandomizedTimer() const;

protected:
    explicit JXModelComponentTimer(const std::string& name);
    JXModelComponentTimer(const JXModelComponentTimer& source);

private:
    static const JXAttributeRow<JXModelComponentTimer> kAttributes[];

    JXAttributeBool* m_timeout = nullptr;
    JXAttributeFloat* m_timer = nullptr;
    JXAttributeFloat* m_time = nullptr;
};
