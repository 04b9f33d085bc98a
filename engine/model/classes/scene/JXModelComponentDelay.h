#pragma once
// A logic-graph node that passes a signal from "In" on to "Out" after "Delay" seconds; "Reset"
// cancels a pending one.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelComponentDelay : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentDelay, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentDelay)

public:
    static std::shared_ptr<JXModelComponentDelay> create()
    {
        return makeModel<JXModelComponentDelay>("Delay");
    }

    // "Delay", seconds.
    float getDelay() const;
    // Ports; null in a copy whose source lost the attribute.
    JXAttributeBool* getReset() const { return m_reset; }
    JXAttributeBool* getIn() const { return m_in; }
    JXAttributeBool* getOut() const { return m_out; }

protected:
    explicit JXModelComponentDelay(const std::string& name);
    JXModelComponentDelay(const JXModelComponentDelay& source);

private:
    static const JXAttributeRow<JXModelComponentDelay> kAttributes[];

    // Held in this order; created in the table's.
    JXAttributeFloat* m_delay = nullptr;
    JXAttributeBool* m_reset = nullptr;
    JXAttributeBool* m_in = nullptr;
    JXAttributeBool* m_out = nullptr;
};
